#pragma once

#include "TamsoMac/Views/Shell/AuraSheetFrame.h"

class PlainButton;
class PlainLabel;

// Writing to the makers: a new message to their support address in the user's mail application, or
// the address copied to the clipboard, which the button confirms with "copied!" for 1.6 seconds.
class MacContactSheet final : public AuraSheetFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacContactSheet)

public:
    static constexpr std::chrono::milliseconds copiedDuration {1600};

    explicit MacContactSheet(QWidget *parent = nullptr);

    // "mailto:" + the address + "?subject=tamso%20for%20Linux".
    static QString mailLink(const QString &address);

    bool isCopied() const { return m_copied; }
    PlainButton *mailButton() const { return m_mailButton; }
    PlainButton *copyButton() const { return m_copyButton; }

private:
    void writeMail();
    void copyAddress();
    void setCopied(bool copied);

    bool m_copied = false;
    PlainButton *m_mailButton;
    PlainButton *m_copyButton;
    PlainLabel *m_copyLabel;
};
