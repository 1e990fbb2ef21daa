#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Models/MacFriendProfile.h"

class PlainLabel;
class QAbstractButton;
class QVBoxLayout;

// The linked account's friends as the friends mirror holds them: the count out of 50, the invite
// button, a banner while friend requests wait, one row per friend with photo, aura ring, name and
// nickname, and the reminder that friends are managed on the phone. Nothing changes here. It follows
// the mirror, the streak and the photo cache, and redraws on every change.
class MacFriendsView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacFriendsView)

public:
    static constexpr int maxColumnWidth = 560;

    explicit MacFriendsView(QWidget *parent = nullptr);
    ~MacFriendsView() override;

    // "2 incoming friend requests"; "1 incoming friend request".
    static QString bannerText(int count);
    // "12/50": the real count, never clamped.
    static QString countText(qsizetype count);
    // The first character of the display name, else of the nickname, upper-cased; none without either.
    static std::optional<QString> initialLetter(const MacFriendProfile &profile);
    // "@" and the nickname, lower-cased; none without a nickname.
    static std::optional<QString> nicknameLine(const MacFriendProfile &profile);

    bool showShareSheet() const { return m_shareSheet != nullptr; }
    void setShowShareSheet(bool show);
    Sheet *shareSheet() const { return m_shareSheet; }

    QAbstractButton *inviteButton() const { return m_inviteButton; }
    // The banner's text; none while hidden.
    std::optional<QString> shownBanner() const;
    // The count beside the subtitle; none before the list has loaded.
    std::optional<QString> shownCount() const;
    // What the list area shows now: "loading", "empty" or "list".
    QString contentState() const { return m_contentState; }
    // The rows now listed, in order: their uid.
    QStringList rowIds() const { return m_rowIds; }

private:
    void refresh();
    // A photo arrived: the rows that show it take it, nothing else is made again.
    void refreshPhotos();
    QWidget *buildRow(const MacFriendProfile &profile);

    QAbstractButton *m_inviteButton;
    PlainLabel *m_countLabel;
    QWidget *m_banner = nullptr;
    QVBoxLayout *m_bannerLayout;
    QWidget *m_content;
    QVBoxLayout *m_contentLayout;
    QString m_contentState;
    QStringList m_rowIds;
    QPointer<Sheet> m_shareSheet;
};
