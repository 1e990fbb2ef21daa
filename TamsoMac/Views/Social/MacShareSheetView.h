#pragma once

#include <QImage>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>

#include <chrono>
#include <optional>

#include "TamsoMac/Core/MacAccountManager.h"

class QAbstractButton;
class ActivitySpinner;
class TamsoAnimatedBackground;
class PlainLabel;

// The invite sheet of a linked user: the account's referral code (a click copies it), six quick-share
// buttons that open a service's share page with the invitation, the share button, and the invite
// milestones with the state of their rewards. It only reads the mirrored account and the streak, and
// follows both as they change. The desktop has no system share sheet: "share my code" copies the
// invitation and says so. Without a code nothing can be copied or shared.
class MacShareSheetView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacShareSheetView)

public:
    using MirroredAccount = MacAccountManager::MirroredAccount;

    // One reward for a number of invites; reward and description are already translated.
    struct Milestone
    {
        int id = 0;
        QString emoji;
        QString reward;
        QString description;
    };

    // One quick-share button: the icon's name in the bundle, the service's name and the address it opens.
    struct QuickShare
    {
        QString iconName;
        QString name;
        QString address;
    };

    static const QSize sheetSize;
    // How long the copied look of the code card and of the share button lasts after a copy.
    static constexpr std::chrono::milliseconds copiedLookDuration {2000};
    static constexpr qreal unavailableOpacity = 0.45;

    explicit MacShareSheetView(QWidget *parent = nullptr);

    // The account's code exactly as stored; empty without a mirror or a code.
    static QString referralCode(const std::optional<MirroredAccount> &mirror);
    // The product site's "/r/<code>", the code percent-encoded as one path segment.
    static QString referralLink(const QString &code);
    // The invitation: greeting (from "@nickname" when there is one), the pitch, the code and the link.
    static QString shareText(const std::optional<MirroredAccount> &mirror);
    // Every character but the ASCII letters and digits as percent escapes of its UTF-8 bytes.
    static QString percentEncoded(const QString &text);
    // The six services in their order, with their addresses for this link and text.
    static QList<QuickShare> quickShares(const QString &referralLink, const QString &shareText);
    static QList<Milestone> milestones();
    // Whether the account's claimed rewards hold the reward of the milestone with this id.
    static bool isClaimed(int milestoneId, const QSet<QString> &claimedRewards);
    static bool isReached(int milestoneId, qint64 inviteCount);
    // "3 invited"; "1 invite", "3 invites".
    static QString invitedText(qint64 inviteCount);
    static QString inviteCountText(int milestoneId);
    // The sheet's accent: the aura level's glow for the streak, the brand colour below one day.
    static QColor accent(qint64 streak);
    // A service icon from the bundle's "Images" folder, read once per process, misses included; null
    // when missing or unreadable.
    static QImage socialIcon(const QString &iconName);

    // Copies the code (nothing without one) and shows the copied look for a while.
    void copyCode();
    // Copies the invitation (nothing without a code) and says so for a while.
    void share();

    bool isCopied() const { return m_isCopied; }
    bool isShareCopied() const { return m_isShareCopied; }

    QAbstractButton *codeCard() const { return m_codeCard; }
    QAbstractButton *shareButton() const { return m_shareButton; }
    QList<QAbstractButton *> quickShareButtons() const { return m_quickShareButtons; }
    QAbstractButton *closeButton() const { return m_closeButton; }
    TamsoAnimatedBackground *background() const { return m_background; }
    QString shownCode() const;
    QString shownInvitedText() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildCodeCard();
    QWidget *buildQuickShare();
    QWidget *buildShareButton();
    QWidget *buildMilestones();
    void refresh();
    void setCopied(bool copied);
    void setShareCopied(bool copied);
    void openQuickShare(int index);

    TamsoAnimatedBackground *m_background = nullptr;
    QAbstractButton *m_closeButton = nullptr;
    QAbstractButton *m_codeCard = nullptr;
    PlainLabel *m_codeLabel = nullptr;
    ActivitySpinner *m_codeSpinner = nullptr;
    QWidget *m_copyMark = nullptr;
    QList<QAbstractButton *> m_quickShareButtons;
    QAbstractButton *m_shareButton = nullptr;
    QWidget *m_shareSymbol = nullptr;
    PlainLabel *m_shareLabel = nullptr;
    PlainLabel *m_invitedLabel = nullptr;
    QList<QWidget *> m_milestoneRows;
    bool m_isCopied = false;
    bool m_isShareCopied = false;
};
