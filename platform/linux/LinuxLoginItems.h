#pragma once

#include <QString>

#include "platform/LoginItems.h"

// Start at login as an XDG autostart entry that runs this executable: the desktop starts it at the
// next login; nothing is started now.
class LinuxLoginItems final : public LoginItems
{
public:
    // The entry is named after the label ("<label>.desktop" in the autostart folder).
    explicit LinuxLoginItems(QString label);

    std::optional<QString> registerApplication() override;
    std::optional<QString> unregisterApplication() override;

    QString entryPath() const;

private:
    QString m_label;
};
