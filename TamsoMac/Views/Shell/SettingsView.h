#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QComboBox;
class QVBoxLayout;
class Sheet;
class PlainLabel;
class ToggleSwitch;

// The settings page: five glass cards (general, preferences, account, legal, about) in one scrolling
// column. The four settings live in the user defaults and are written only when the user changes a
// control, each at once; the account card follows the account manager; the rows open the page's
// sheets over the window.
class SettingsView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsView)

public:
    enum class AccountCard { linked, unlinked, revoked };
    enum class SheetKind { trackedApps, contact, roadmap, about, pairing };

    static inline const QString launchAtLoginKey = QStringLiteral("launchAtLogin");
    static inline const QString showMenuBarIconKey = QStringLiteral("showMenuBarIcon");
    static inline const QString menuBarShowsMinutesKey = QStringLiteral("menuBarShowsMinutes");
    static inline const QString idleThresholdMinutesKey = QStringLiteral("idleThresholdMinutes");
    static constexpr int idleChoices[] = {1, 3, 5, 10};
    static constexpr int defaultIdleMinutes = 3;

    static const QSize trackedAppsSheetSize;
    static const QSize contactSheetSize;
    static const QSize roadmapSheetSize;
    static const QSize aboutSheetSize;

    explicit SettingsView(QWidget *parent = nullptr);
    ~SettingsView() override;

    // What the account card shows for the account manager's two published values.
    static AccountCard accountCard(const std::optional<QString> &linkedUid, bool linkRevoked);
    // A switch's setting as stored, or on while it has never been written.
    static bool switchSetting(const QString &key);
    // The stored idle threshold in minutes as written (any integer), else 3.
    static qint64 idleThresholdMinutes();
    // "version " and the running version.
    static QString versionLine();
    // The product web site's page at the path ("/terms"), opened in the browser; nothing for an
    // address that does not parse.
    static void openWebsitePage(const QString &path);

    ToggleSwitch *launchAtLoginSwitch() const { return m_launchSwitch; }
    ToggleSwitch *menuBarIconSwitch() const { return m_menuIconSwitch; }
    ToggleSwitch *minutesSwitch() const { return m_minutesSwitch; }
    QWidget *minutesRow() const { return m_minutesRow; }
    QComboBox *idlePicker() const { return m_idlePicker; }
    PlainLabel *idleSubtitle() const { return m_idleSubtitle; }
    PlainLabel *launchFailure() const { return m_launchFailure; }
    AccountCard shownAccountCard() const { return m_shownCard; }
    QAbstractButton *unlinkButton() const { return m_unlinkButton; }
    QAbstractButton *linkButton() const { return m_linkButton; }
    QWidget *storeQRRow() const { return m_storeQRRow; }
    QAbstractButton *checkForUpdatesButton() const { return m_checkButton; }
    QAbstractButton *rowButton(const QString &title) const;

    // Presents one of the page's sheets, unless it is already up or waiting.
    void showSheet(SheetKind kind);
    Sheet *sheet(SheetKind kind) const;

signals:
    // The "permissions" row: the permissions sheet belongs to the onboarding screens.
    void permissionsRequested();

private:
    QWidget *buildGeneral();
    QWidget *buildPreferences();
    QWidget *buildAccount();
    QWidget *buildLegal();
    QWidget *buildAbout();
    void refreshSettings();
    void refreshAccount();
    void launchAtLoginChanged(bool enabled);

    ToggleSwitch *m_launchSwitch = nullptr;
    ToggleSwitch *m_menuIconSwitch = nullptr;
    ToggleSwitch *m_minutesSwitch = nullptr;
    QWidget *m_minutesRow = nullptr;
    QComboBox *m_idlePicker = nullptr;
    PlainLabel *m_idleSubtitle = nullptr;
    PlainLabel *m_launchFailure = nullptr;

    QVBoxLayout *m_accountLayout = nullptr;
    QWidget *m_revokedHint = nullptr;
    QWidget *m_linkedRow = nullptr;
    QWidget *m_unlinkedRows = nullptr;
    QWidget *m_storeQRRow = nullptr;
    QAbstractButton *m_unlinkButton = nullptr;
    QAbstractButton *m_linkButton = nullptr;
    AccountCard m_shownCard = AccountCard::unlinked;

    QAbstractButton *m_checkButton = nullptr;
    QList<QAbstractButton *> m_rowButtons;
    QPointer<Sheet> m_sheets[5];
};
