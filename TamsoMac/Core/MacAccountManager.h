#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The link to the phone account. Every model reads the linked account through here; while no account
// is linked, linkedUid() is empty and there is no mirrored account document.
class MacAccountManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAccountManager)

public:
    MacAccountManager();
    static MacAccountManager *shared();

    std::optional<QString> linkedUid() const { return m_linkedUid; }

signals:
    void linkedUidChanged();

private:
    std::optional<QString> m_linkedUid;
};
