#include "platform/linux/AtspiMatchRule.h"

#include <QDBusMetaType>

QList<qint32> AtspiMatchRule::bitField(std::initializer_list<int> bits, int words)
{
    QList<quint32> field(words, 0);
    for (int bit : bits) {
        if (bit >= 0 && bit / 32 < words)
            field[bit / 32] |= quint32(1) << (bit % 32);
    }
    QList<qint32> result;
    for (quint32 word : field)
        result.append(static_cast<qint32>(word));
    return result;
}

void AtspiMatchRule::registerType()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<AtspiMatchRule>();
        return true;
    }();
    Q_UNUSED(registered);
}

QDBusArgument &operator<<(QDBusArgument &argument, const AtspiMatchRule &rule)
{
    argument.beginStructure();
    argument << rule.states << rule.stateMatch << rule.attributes << rule.attributeMatch << rule.roles << rule.roleMatch
             << rule.interfaces << rule.interfaceMatch << rule.invert;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, AtspiMatchRule &rule)
{
    argument.beginStructure();
    argument >> rule.states >> rule.stateMatch >> rule.attributes >> rule.attributeMatch >> rule.roles >> rule.roleMatch
        >> rule.interfaces >> rule.interfaceMatch >> rule.invert;
    argument.endStructure();
    return argument;
}
