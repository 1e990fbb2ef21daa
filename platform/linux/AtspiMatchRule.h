#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <initializer_list>

// A search request of the accessibility bus's Collection interface: which states, attributes, roles
// and interfaces an object must have. Sent as (aiia{ss}iaiiasib).
struct AtspiMatchRule
{
    // How one part of the rule is applied. An empty part stays under All: some bridges match nothing
    // for an empty part under any other kind.
    enum Match : qint32 { All = 1, Any = 2, None = 3 };

    QList<qint32> states;
    qint32 stateMatch = All;
    QMap<QString, QString> attributes;
    qint32 attributeMatch = All;
    QList<qint32> roles;
    qint32 roleMatch = All;
    QStringList interfaces;
    qint32 interfaceMatch = All;
    bool invert = false;

    // A set of state or role numbers as the protocol's bit field of 32-bit words.
    static QList<qint32> bitField(std::initializer_list<int> bits, int words);
    // Makes the type known to the D-Bus layer; called before the first rule is sent.
    static void registerType();
};

Q_DECLARE_METATYPE(AtspiMatchRule)

QDBusArgument &operator<<(QDBusArgument &argument, const AtspiMatchRule &rule);
const QDBusArgument &operator>>(const QDBusArgument &argument, AtspiMatchRule &rule);
