#include "TamsoMac/Views/Shell/SettingsView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/GlassSimple.h"
#include "TamsoMac/Components/PlainButton.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/RoundedPanel.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Components/ToggleSwitch.h"
#include "TamsoMac/Core/IdleDetector.h"
#include "TamsoMac/Core/LaunchAtLogin.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/MacUpdateManager.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/AppInfo.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Onboarding/MacOnboardingView.h"
#include "TamsoMac/Views/Shell/MacAboutSheet.h"
#include "TamsoMac/Views/Shell/MacContactSheet.h"
#include "TamsoMac/Views/Shell/MacRoadmapSheet.h"
#include "TamsoMac/Views/Shell/MacTrackedAppsSheet.h"
#include "TamsoMac/Views/Shell/MainWindow.h"
#include "TamsoMac/Views/Social/MacQRPairingView.h"
#include "platform/UserDefaults.h"

const QSize SettingsView::trackedAppsSheetSize(560, 620);
const QSize SettingsView::contactSheetSize(480, 460);
const QSize SettingsView::roadmapSheetSize(520, 600);
const QSize SettingsView::aboutSheetSize(560, 640);

namespace {

// The icon of a row: a symbol in the brand colour, centred in a column 24 points wide.
QWidget *rowIcon(const QString &symbol, int side, const QColor &color, Qt::Alignment alignment = Qt::AlignVCenter)
{
    auto *frame = new QWidget();
    frame->setFixedWidth(24);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SymbolView(symbol, side, color), 0, Qt::AlignHCenter | alignment);
    if (alignment & Qt::AlignTop)
        layout->addStretch(1);
    return frame;
}

// A title over a grey subtitle (left out when empty).
QWidget *titleColumn(const QString &title, const QString &subtitle, PlainLabel **subtitleLabel = nullptr)
{
    auto *column = new QWidget();
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(new PlainLabel(title, appFont("Outfit-Medium", 14), Qt::white, Qt::AlignLeft | Qt::AlignVCenter));
    if (!subtitle.isEmpty() || subtitleLabel) {
        auto *label = new PlainLabel(subtitle, appFont("Outfit-Regular", 11), GlassPainting::white(0.4),
                                     Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(label);
        if (subtitleLabel)
            *subtitleLabel = label;
    }
    return column;
}

// A row of the card: icon, texts, a flexible space and what stands at the trailing edge.
QWidget *cardRow(QWidget *icon, QWidget *texts, QWidget *trailing, int spacing = 8)
{
    auto *row = new QWidget();
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addWidget(icon);
    layout->addWidget(texts, 1);
    if (trailing)
        layout->addWidget(trailing, 0, Qt::AlignVCenter);
    return row;
}

// "unlink" and "check for updates": small grey capsules.
PlainButton *capsuleButton(const QString &text)
{
    auto *button = new PlainButton(new PlainLabel(text, appFont("Outfit-SemiBold", 12), GlassPainting::white(0.7),
                                                  Qt::AlignLeft | Qt::AlignVCenter));
    button->setContentMargins(QMargins(14, 7, 14, 7));
    button->setBackground([](QPainter *painter, const QRectF &box, bool pressed) {
        painter->fillPath(GlassPainting::capsule(box), GlassPainting::white(pressed ? 0.14 : 0.08));
    });
    button->setAccessibleName(text);
    return button;
}

// A titled glass card around the section's rows.
QWidget *settingsSection(const QString &title, QWidget *content)
{
    auto *section = new QWidget();
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(
        new PlainLabel(title, appFont("Outfit-SemiBold", 16), Qt::white, Qt::AlignLeft | Qt::AlignVCenter));
    layout->addWidget(new GlassSimple(16, Qt::white, 0.1, 0.85, 0.28, 0.1, 1.0, content));
    return section;
}

QVBoxLayout *cardLayout(QWidget *card)
{
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    return layout;
}

// A square image scaled without smoothing on white, with rounded corners.
class QRImageView final : public QWidget
{
public:
    QRImageView(const QImage &image, int side)
        : m_image(image)
    {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = GlassPainting::continuousRoundedRect(QRectF(rect()), 10);
        painter.fillPath(shape, Qt::white);
        painter.setClipPath(shape);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(rect()), m_image);
    }

private:
    QImage m_image;
};

const QString kScrollBarStyle = QStringLiteral(
    "QScrollBar:vertical { background: transparent; width: 8px; margin: 4px 2px 4px 0; }"
    "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 0.25); border-radius: 3px; min-height: 32px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }");

const QString kPickerStyle = QStringLiteral(
    "QComboBox { color: white; background: rgba(255, 255, 255, 0.1); border: 1px solid rgba(255, 255, 255, 0.16);"
    " border-radius: 6px; padding: 3px 8px; }"
    "QComboBox::drop-down { border: none; width: 18px; }"
    "QComboBox QAbstractItemView { color: white; background: #1d2233; selection-background-color: #3a4566;"
    " border: 1px solid rgba(255, 255, 255, 0.16); }");

} // namespace

SettingsView::SettingsView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingsView"));
    setAttribute(Qt::WA_TranslucentBackground);

    auto *column = new QWidget();
    column->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(24);
    layout->addWidget(settingsSection(tamsoText(QStringLiteral("general")), buildGeneral()));
    layout->addWidget(settingsSection(tamsoText(QStringLiteral("preferences")), buildPreferences()));
    layout->addWidget(settingsSection(tamsoText(QStringLiteral("account")), buildAccount()));
    layout->addWidget(settingsSection(tamsoText(QStringLiteral("legal")), buildLegal()));
    layout->addWidget(settingsSection(tamsoText(QStringLiteral("about")), buildAbout()));
    layout->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("SettingsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->verticalScrollBar()->setStyleSheet(kScrollBarStyle);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(column);
    // setWidget() turns the content's own backing on; the window's background shows through instead.
    column->setAutoFillBackground(false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    connect(UserDefaults::standard(), &UserDefaults::changed, this, [this](const QString &key) {
        if (key == launchAtLoginKey || key == showMenuBarIconKey || key == menuBarShowsMinutesKey
            || key == idleThresholdMinutesKey)
            refreshSettings();
    });
    MacAccountManager *account = MacAccountManager::shared();
    connect(account, &MacAccountManager::linkedUidChanged, this, &SettingsView::refreshAccount);
    connect(account, &MacAccountManager::linkRevokedChanged, this, &SettingsView::refreshAccount);
    refreshSettings();
    refreshAccount();
}

SettingsView::~SettingsView()
{
    // The sheets belong to the window's sheet host; a page swapped away takes its sheets along.
    for (const QPointer<Sheet> &sheet : m_sheets) {
        if (sheet)
            sheet->dismiss();
    }
}

SettingsView::AccountCard SettingsView::accountCard(const std::optional<QString> &linkedUid, bool linkRevoked)
{
    if (linkedUid)
        return AccountCard::linked;
    return linkRevoked ? AccountCard::revoked : AccountCard::unlinked;
}

bool SettingsView::switchSetting(const QString &key)
{
    return UserDefaults::standard()->boolValue(key, true);
}

qint64 SettingsView::idleThresholdMinutes()
{
    return IdleDetector::storedMinutes().value_or(defaultIdleMinutes);
}

QString SettingsView::versionLine()
{
    return tamsoText(QStringLiteral("version %@"), AppInfo::appVersion());
}

void SettingsView::openWebsitePage(const QString &path)
{
    AppInfo::openAddress(AppInfo::websiteAddress() + path);
}

QWidget *SettingsView::buildGeneral()
{
    auto *card = new QWidget();
    QVBoxLayout *layout = cardLayout(card);

    auto toggleRow = [](const QString &title, const QString &subtitle, const QString &icon, ToggleSwitch **out) {
        auto *toggle = new ToggleSwitch(AppColors::brandPrimary());
        toggle->setAccessibleName(title);
        *out = toggle;
        return cardRow(rowIcon(icon, 16, AppColors::brandPrimary()), titleColumn(title, subtitle), toggle);
    };

    auto *launch = new QWidget();
    auto *launchLayout = new QVBoxLayout(launch);
    launchLayout->setContentsMargins(0, 0, 0, 0);
    launchLayout->setSpacing(6);
    launchLayout->addWidget(toggleRow(tamsoText(QStringLiteral("launch at login")),
                                      tamsoText(QStringLiteral("start tamso when you log in to this computer")),
                                      QStringLiteral("power"), &m_launchSwitch));
    m_launchFailure = new PlainLabel(QString(), appFont("Outfit-Regular", 11), AppColors::systemYellow(),
                                     Qt::AlignLeft | Qt::AlignVCenter);
    m_launchFailure->setWordWrap(true);
    m_launchFailure->setContentsMargins(32, 0, 0, 0);
    m_launchFailure->hide();
    launchLayout->addWidget(m_launchFailure);
    layout->addWidget(launch);

    layout->addWidget(toggleRow(tamsoText(QStringLiteral("tray icon")),
                                tamsoText(QStringLiteral("show tamso in the panel's tray")),
                                QStringLiteral("menubar.rectangle"), &m_menuIconSwitch));
    m_minutesRow = toggleRow(tamsoText(QStringLiteral("minutes in the tray icon")),
                             tamsoText(QStringLiteral("live social time today drawn into the icon")),
                             QStringLiteral("timer"), &m_minutesSwitch);
    layout->addWidget(m_minutesRow);

    m_idlePicker = new QComboBox();
    m_idlePicker->setObjectName(QStringLiteral("IdlePicker"));
    m_idlePicker->setFixedWidth(100);
    m_idlePicker->setFont(appFont("Outfit-Medium", 13));
    m_idlePicker->setStyleSheet(kPickerStyle);
    m_idlePicker->setAccessibleName(tamsoText(QStringLiteral("idle threshold")));
    for (int minutes : idleChoices)
        m_idlePicker->addItem(tamsoText(QStringLiteral("%lld min"), minutes), minutes);
    layout->addWidget(cardRow(rowIcon(QStringLiteral("moon.zzz.fill"), 16, AppColors::brandPrimary()),
                              titleColumn(tamsoText(QStringLiteral("idle threshold")), QString(), &m_idleSubtitle),
                              m_idlePicker));

    // Only the user's own changes are written: showing the page, or a value arriving from elsewhere,
    // writes nothing.
    connect(m_launchSwitch, &QAbstractButton::clicked, this, &SettingsView::launchAtLoginChanged);
    connect(m_menuIconSwitch, &QAbstractButton::clicked, this,
            [](bool on) { UserDefaults::standard()->set(showMenuBarIconKey, on); });
    connect(m_minutesSwitch, &QAbstractButton::clicked, this,
            [](bool on) { UserDefaults::standard()->set(menuBarShowsMinutesKey, on); });
    connect(m_idlePicker, &QComboBox::activated, this, [this](int index) {
        UserDefaults::standard()->set(idleThresholdMinutesKey, qint64(m_idlePicker->itemData(index).toInt()));
    });
    return card;
}

QWidget *SettingsView::buildPreferences()
{
    struct Row
    {
        const char *title;
        const char *subtitle;
        const char *icon;
        std::function<void(SettingsView *)> action;
    };
    const Row rows[] = {
        {"tracked apps & sites", "choose which apps and websites count as social", "square.grid.2x2.fill",
         [](SettingsView *view) { view->showSheet(SheetKind::trackedApps); }},
        {"permissions", "check accessibility and browser access", "checkmark.shield.fill",
         [](SettingsView *view) { emit view->permissionsRequested(); }},
        {"contact us", "questions, feedback, or just say hi", "envelope.fill",
         [](SettingsView *view) { view->showSheet(SheetKind::contact); }},
        {"roadmap", "what's new and what's next", "map.fill",
         [](SettingsView *view) { view->showSheet(SheetKind::roadmap); }},
        {"about tamso", "what tamso is and how it works", "info.circle.fill",
         [](SettingsView *view) { view->showSheet(SheetKind::about); }},
    };
    auto *card = new QWidget();
    QVBoxLayout *layout = cardLayout(card);
    for (const Row &row : rows) {
        const QString title = tamsoText(QString::fromUtf8(row.title));
        auto *chevron = new SymbolView(QStringLiteral("chevron.right"), 12, GlassPainting::white(0.3));
        auto *content = cardRow(rowIcon(QString::fromLatin1(row.icon), 16, AppColors::brandPrimary()),
                                titleColumn(title, tamsoText(QString::fromUtf8(row.subtitle))), chevron);
        auto *button = new PlainButton(content);
        button->setAccessibleName(title);
        connect(button, &QAbstractButton::clicked, this, [this, action = row.action] { action(this); });
        m_rowButtons.append(button);
        layout->addWidget(button);
    }
    return card;
}

QWidget *SettingsView::buildAccount()
{
    auto *card = new QWidget();
    auto *outer = cardLayout(card);
    auto *column = new QWidget();
    m_accountLayout = new QVBoxLayout(column);
    m_accountLayout->setContentsMargins(0, 0, 0, 0);
    m_accountLayout->setSpacing(14);
    outer->addWidget(column);

    // The revocation hint.
    auto *hint = new RoundedPanel(14, GlassPainting::withOpacity(AppColors::systemYellow(), 0.08), Qt::transparent);
    auto *hintLayout = new QHBoxLayout(hint);
    hintLayout->setContentsMargins(10, 10, 10, 10);
    hintLayout->setSpacing(12);
    hintLayout->addWidget(
        rowIcon(QStringLiteral("exclamationmark.triangle.fill"), 20, AppColors::systemYellow(), Qt::AlignTop));
    auto *hintText
        = new PlainLabel(tamsoText(QStringLiteral("your link expired — the account it pointed to no longer "
                                                  "exists. scan the QR again to re-link.")),
                         appFont("Outfit-Regular", 12), GlassPainting::white(0.7), Qt::AlignLeft | Qt::AlignVCenter);
    hintText->setWordWrap(true);
    hintLayout->addWidget(hintText, 1, Qt::AlignTop);
    m_revokedHint = hint;
    m_accountLayout->addWidget(hint);

    // Linked.
    auto *linkedTexts = new QWidget();
    auto *linkedTextsLayout = new QVBoxLayout(linkedTexts);
    linkedTextsLayout->setContentsMargins(0, 0, 0, 0);
    linkedTextsLayout->setSpacing(2);
    linkedTextsLayout->addWidget(new PlainLabel(tamsoText(QStringLiteral("account linked")),
                                                appFont("Outfit-SemiBold", 13), Qt::white,
                                                Qt::AlignLeft | Qt::AlignVCenter));
    linkedTextsLayout->addWidget(
        new PlainLabel(tamsoText(QStringLiteral("streak, balance and avatar sync from your iphone.")),
                       appFont("Outfit-Regular", 11), GlassPainting::white(0.45), Qt::AlignLeft | Qt::AlignVCenter));
    auto *unlink = capsuleButton(tamsoText(QStringLiteral("unlink")));
    m_unlinkButton = unlink;
    m_linkedRow = cardRow(rowIcon(QStringLiteral("checkmark.circle.fill"), 20, AppColors::brandPrimary()), linkedTexts,
                          unlink, 12);
    m_accountLayout->addWidget(m_linkedRow);
    connect(unlink, &QAbstractButton::clicked, this, [] { MacAccountManager::shared()->unlink(); });

    // Not linked: the explanation and "link account".
    m_unlinkedRows = new QWidget();
    auto *unlinkedLayout = new QVBoxLayout(m_unlinkedRows);
    unlinkedLayout->setContentsMargins(0, 0, 0, 0);
    unlinkedLayout->setSpacing(14);
    auto *explanation = new PlainLabel(
        tamsoText(
            QStringLiteral("accounts are created in the iPhone app — on this computer you can only link your existing "
                           "one. linking syncs your streak, balance, and avatar.")),
        appFont("Outfit-Regular", 12), GlassPainting::white(0.55), Qt::AlignLeft | Qt::AlignVCenter);
    explanation->setWordWrap(true);
    auto *explanationRow = new QWidget();
    auto *explanationLayout = new QHBoxLayout(explanationRow);
    explanationLayout->setContentsMargins(0, 0, 0, 0);
    explanationLayout->setSpacing(12);
    explanationLayout->addWidget(
        rowIcon(QStringLiteral("person.crop.circle.badge.questionmark"), 20, AppColors::brandPrimary(), Qt::AlignTop));
    explanationLayout->addWidget(explanation, 1, Qt::AlignTop);
    unlinkedLayout->addWidget(explanationRow);

    auto *linkContent = new QWidget();
    auto *linkContentLayout = new QHBoxLayout(linkContent);
    linkContentLayout->setContentsMargins(0, 0, 0, 0);
    linkContentLayout->setSpacing(7);
    linkContentLayout->addWidget(new SymbolView(QStringLiteral("qrcode"), 12, Qt::white));
    linkContentLayout->addWidget(new PlainLabel(tamsoText(QStringLiteral("link account")), appFont("Outfit-Bold", 13),
                                                Qt::white, Qt::AlignLeft | Qt::AlignVCenter));
    auto *link = new PlainButton(linkContent);
    link->setContentMargins(QMargins(16, 9, 16, 9));
    link->setBackground([](QPainter *painter, const QRectF &box, bool pressed) {
        painter->fillPath(GlassPainting::capsule(box),
                          pressed ? AppColors::brandPrimary().darker(115) : AppColors::brandPrimary());
    });
    link->setAccessibleName(tamsoText(QStringLiteral("link account")));
    m_linkButton = link;
    auto *linkRow = new QWidget();
    auto *linkRowLayout = new QHBoxLayout(linkRow);
    linkRowLayout->setContentsMargins(0, 0, 0, 0);
    linkRowLayout->addWidget(link);
    linkRowLayout->addStretch(1);
    unlinkedLayout->addWidget(linkRow);
    m_accountLayout->addWidget(m_unlinkedRows);
    connect(link, &QAbstractButton::clicked, this, [this] { showSheet(SheetKind::pairing); });

    // The store's QR code, where the bundle has one.
    if (const std::optional<QImage> qr = MacOnboardingView::appStoreQR()) {
        auto *panel = new RoundedPanel(14, GlassPainting::white(0.05), Qt::transparent);
        auto *panelLayout = new QHBoxLayout(panel);
        panelLayout->setContentsMargins(10, 10, 10, 10);
        panelLayout->setSpacing(12);
        panelLayout->addWidget(new QRImageView(*qr, 64));
        auto *texts = new QWidget();
        auto *textsLayout = new QVBoxLayout(texts);
        textsLayout->setContentsMargins(0, 0, 0, 0);
        textsLayout->setSpacing(3);
        textsLayout->addStretch(1);
        textsLayout->addWidget(new PlainLabel(tamsoText(QStringLiteral("don't have the iPhone app?")),
                                              appFont("Outfit-SemiBold", 13), Qt::white,
                                              Qt::AlignLeft | Qt::AlignVCenter));
        textsLayout->addWidget(new PlainLabel(tamsoText(QStringLiteral("scan to download tamso from the App Store.")),
                                              appFont("Outfit-Regular", 11), GlassPainting::white(0.45),
                                              Qt::AlignLeft | Qt::AlignVCenter));
        textsLayout->addStretch(1);
        panelLayout->addWidget(texts, 1);
        m_storeQRRow = panel;
        m_accountLayout->addWidget(panel);
    }
    return card;
}

QWidget *SettingsView::buildLegal()
{
    struct Row
    {
        const char *title;
        const char *icon;
        const char *path;
    };
    const Row rows[] = {
        {"terms of use", "doc.text.fill", "/terms"},
        {"privacy policy", "hand.raised.fill", "/privacy"},
    };
    auto *card = new QWidget();
    QVBoxLayout *layout = cardLayout(card);
    for (const Row &row : rows) {
        const QString title = tamsoText(QString::fromUtf8(row.title));
        auto *chevron = new SymbolView(QStringLiteral("chevron.right"), 12, GlassPainting::white(0.3));
        auto *button = new PlainButton(cardRow(rowIcon(QString::fromLatin1(row.icon), 16, AppColors::brandPrimary()),
                                               titleColumn(title, QString()), chevron));
        button->setAccessibleName(title);
        connect(button, &QAbstractButton::clicked, this,
                [path = QString::fromLatin1(row.path)] { openWebsitePage(path); });
        m_rowButtons.append(button);
        layout->addWidget(button);
    }
    return card;
}

QWidget *SettingsView::buildAbout()
{
    auto *card = new QWidget();
    QVBoxLayout *layout = cardLayout(card);
    auto *texts = new QWidget();
    auto *textsLayout = new QVBoxLayout(texts);
    textsLayout->setContentsMargins(0, 0, 0, 0);
    textsLayout->setSpacing(4);
    textsLayout->addWidget(new PlainLabel(tamsoText(QStringLiteral("tamso for linux")), appFont("Outfit-Medium", 14),
                                          Qt::white, Qt::AlignLeft | Qt::AlignVCenter));
    textsLayout->addWidget(new PlainLabel(versionLine(), appFont("Outfit-Regular", 12), GlassPainting::white(0.4),
                                          Qt::AlignLeft | Qt::AlignVCenter));
    auto *check = capsuleButton(tamsoText(QStringLiteral("check for updates")));
    m_checkButton = check;
    auto *row = new QWidget();
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(texts, 1);
    rowLayout->addWidget(check, 0, Qt::AlignVCenter);
    layout->addWidget(row);
    connect(check, &QAbstractButton::clicked, this, [] { MacUpdateManager::shared()->checkNow(); });
    return card;
}

void SettingsView::refreshSettings()
{
    m_launchSwitch->setChecked(switchSetting(launchAtLoginKey));
    const bool showIcon = switchSetting(showMenuBarIconKey);
    m_menuIconSwitch->setChecked(showIcon);
    m_minutesSwitch->setChecked(switchSetting(menuBarShowsMinutesKey));
    m_minutesRow->setVisible(showIcon);
    const qint64 minutes = idleThresholdMinutes();
    m_idleSubtitle->setText(tamsoText(QStringLiteral("stop tracking after %lld minutes of inactivity"), minutes));
    // A stored value that is none of the choices selects none of them.
    m_idlePicker->setCurrentIndex(m_idlePicker->findData(int(minutes)));
}

void SettingsView::refreshAccount()
{
    MacAccountManager *account = MacAccountManager::shared();
    m_shownCard = accountCard(account->linkedUid(), account->linkRevoked());
    m_revokedHint->setVisible(m_shownCard == AccountCard::revoked);
    m_linkedRow->setVisible(m_shownCard == AccountCard::linked);
    m_unlinkedRows->setVisible(m_shownCard != AccountCard::linked);
    if (m_storeQRRow)
        m_storeQRRow->setVisible(m_shownCard != AccountCard::linked);
}

void SettingsView::launchAtLoginChanged(bool enabled)
{
    UserDefaults::standard()->set(launchAtLoginKey, enabled);
    // A refusal puts the stored choice back (and so the switch); the page says why.
    const std::optional<QString> failure = LaunchAtLogin::setEnabled(enabled);
    if (failure) {
        m_launchFailure->setText(tamsoText(enabled ? QStringLiteral("couldn't turn on launch at login: %@")
                                                   : QStringLiteral("couldn't turn off launch at login: %@"),
                                           *failure));
    }
    m_launchFailure->setVisible(failure.has_value());
    refreshSettings();
}

QAbstractButton *SettingsView::rowButton(const QString &title) const
{
    for (QAbstractButton *button : m_rowButtons) {
        if (button->accessibleName() == title)
            return button;
    }
    return nullptr;
}

Sheet *SettingsView::sheet(SheetKind kind) const
{
    return m_sheets[int(kind)];
}

void SettingsView::showSheet(SheetKind kind)
{
    if (m_sheets[int(kind)])
        return;
    Sheet *sheet = nullptr;
    switch (kind) {
    case SheetKind::trackedApps:
        sheet = MacTrackedAppsSheet::makeSheet(trackedAppsSheetSize);
        break;
    case SheetKind::contact:
        sheet = new Sheet(new MacContactSheet(), contactSheetSize);
        break;
    case SheetKind::roadmap:
        sheet = new Sheet(new MacRoadmapSheet(), roadmapSheetSize);
        break;
    case SheetKind::about:
        sheet = new Sheet(new MacAboutSheet(MacDayStreakManager::shared()), aboutSheetSize);
        break;
    case SheetKind::pairing:
        sheet = new Sheet(new MacQRPairingView(MacAccountManager::shared()), MainWindow::pairingSheetSize);
        break;
    }
    if (kind != SheetKind::pairing)
        sheet->setShowsCloseButton(false);
    m_sheets[int(kind)] = sheet;
    SheetHost::of(this)->present(sheet);
}
