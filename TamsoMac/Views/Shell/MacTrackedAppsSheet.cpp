#include "TamsoMac/Views/Shell/MacTrackedAppsSheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/MixedTextLabel.h"
#include "TamsoMac/Components/PlainButton.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/QuietScrollArea.h"
#include "TamsoMac/Components/RoundedPanel.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/BrowserTracker.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/MixedText.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

namespace {

bool containsText(const QString &haystack, const QString &needle)
{
    return haystack.contains(needle, Qt::CaseInsensitive);
}

// The done button: a checkmark on a brand-coloured circle, faded while it cannot be pressed.
class DoneButton final : public QAbstractButton
{
public:
    DoneButton()
    {
        setFixedSize(34, 34);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("done"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? 1.0 : 0.35);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? AppColors::brandPrimary().darker(115) : AppColors::brandPrimary());
        painter.drawEllipse(QRectF(rect()));
        Symbol::paint(&painter, QRectF(rect()).adjusted(9, 9, -9, -9), QStringLiteral("checkmark"), QColor(Qt::white));
    }
};

// A tracked-state mark: a ring, filled and checked while on.
class CheckCircle final : public QWidget
{
public:
    explicit CheckCircle(bool on)
        : m_on(on)
    {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ring = m_on ? AppColors::brandPrimary() : GlassPainting::white(0.25);
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(m_on ? AppColors::brandPrimary() : QColor(Qt::transparent));
        painter.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
        if (m_on)
            Symbol::paint(&painter, QRectF(rect()).adjusted(5, 5, -5, -5), QStringLiteral("checkmark"),
                          QColor(Qt::white));
    }

private:
    bool m_on;
};

// A 26-point tile with a symbol on a tinted rounded square.
class SymbolTile final : public QWidget
{
public:
    SymbolTile(const QString &symbol, int side, const QColor &symbolColor, const QColor &fill)
        : m_symbol(symbol)
        , m_side(side)
        , m_symbolColor(symbolColor)
        , m_fill(fill)
    {
        setFixedSize(26, 26);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(GlassPainting::continuousRoundedRect(QRectF(rect()), 7), m_fill);
        const qreal inset = (26 - m_side) / 2.0;
        Symbol::paint(&painter, QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_symbol, m_symbolColor);
    }

private:
    QString m_symbol;
    int m_side;
    QColor m_symbolColor;
    QColor m_fill;
};

// The warning's dimmed layer over the whole sheet.
class Dim final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), GlassPainting::black(0.55));
    }
};

PlainButton *listRow(QWidget *leading, const QString &text, const QColor &textColor, QWidget *trailing, bool tracked)
{
    auto *content = new QWidget();
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(leading);
    layout->addWidget(new PlainLabel(text, appFont("Outfit-Medium", 14), textColor, Qt::AlignLeft | Qt::AlignVCenter),
                      1);
    if (trailing)
        layout->addWidget(trailing);
    auto *button = new PlainButton(content);
    button->setContentMargins(QMargins(10, 7, 10, 7));
    button->setAccessibleName(text);
    if (tracked) {
        button->setBackground([](QPainter *painter, const QRectF &box, bool) {
            painter->fillPath(GlassPainting::continuousRoundedRect(box, 12), GlassPainting::white(0.06));
        });
    }
    return button;
}

PlainLabel *sectionLabel(const QString &text)
{
    auto *label = new PlainLabel(text, appFont("Outfit-SemiBold", 12), GlassPainting::white(0.45),
                                 Qt::AlignLeft | Qt::AlignVCenter);
    label->setContentsMargins(10, 8, 10, 8);
    return label;
}

QWidget *appIcon(const QIcon &icon, qreal devicePixelRatio)
{
    auto *label = new QLabel();
    label->setFixedSize(26, 26);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPixmap pixmap = icon.pixmap(QSize(26, 26), devicePixelRatio);
    label->setPixmap(pixmap);
    label->setScaledContents(true);
    return label;
}

} // namespace

MacTrackedAppsSheet::MacTrackedAppsSheet(QWidget *parent)
    : QWidget(parent)
    , m_background(new TamsoAnimatedBackground(AuraLevel::blobColorsForBackground(AuraLevel::getCurrentLevel(
                                                   MacDayStreakManager::shared()->currentStreak())),
                                               1.0, false, this))
    , m_editor(new QWidget(this))
{
    setObjectName(QStringLiteral("MacTrackedAppsSheet"));
    auto *editor = new QVBoxLayout(m_editor);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setSpacing(0);

    // Header.
    auto *header = new QHBoxLayout();
    header->setContentsMargins(28, 24, 28, 0);
    auto *titles = new QVBoxLayout();
    titles->setSpacing(6);
    titles->addWidget(
        new MixedTextLabel({TextRun {appFont("InstrumentSerif-Regular", 26), tamsoText(QStringLiteral("tracked "))},
                            TextRun {appFont("InstrumentSerif-Italic", 26), tamsoText(QStringLiteral("apps & sites"))}},
                           Qt::white));
    m_countLine = new PlainLabel(QString(), appFont("Outfit-Medium", 13), Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    titles->addWidget(m_countLine);
    header->addLayout(titles);
    header->addStretch(1);
    m_done = new DoneButton();
    header->addWidget(m_done, 0, Qt::AlignTop);
    editor->addLayout(header);

    // Hint.
    auto *hint = new QHBoxLayout();
    hint->setContentsMargins(28, 10, 28, 14);
    hint->setSpacing(5);
    hint->addStretch(1);
    hint->addWidget(new SymbolView(QStringLiteral("safari"), 12, GlassPainting::white(0.55)));
    hint->addWidget(new PlainLabel(
        tamsoText(QStringLiteral("websites are tracked in any browser — no need to pick the browser itself")),
        appFont("Outfit-Medium", 11), GlassPainting::white(0.55), Qt::AlignLeft | Qt::AlignVCenter));
    hint->addStretch(1);
    editor->addLayout(hint);

    // The picker card: search and the lists.
    auto *card
        = new RoundedPanel(30, GlassPainting::black(0.25), GlassPainting::withOpacity(AppColors::brandPrimary(), 0.35));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);
    auto *searchPanel = new RoundedPanel(12, GlassPainting::white(0.06), Qt::transparent);
    auto *searchLayout = new QHBoxLayout(searchPanel);
    searchLayout->setContentsMargins(12, 8, 12, 8);
    searchLayout->setSpacing(8);
    searchLayout->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 13, GlassPainting::white(0.4)));
    m_search = new QLineEdit();
    m_search->setObjectName(QStringLiteral("TrackedAppsSearch"));
    m_search->setFrame(false);
    m_search->setFont(appFont("Outfit-Regular", 14));
    m_search->setPlaceholderText(tamsoText(QStringLiteral("search apps or type a website")));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: white; }"));
    QPalette palette = m_search->palette();
    palette.setColor(QPalette::PlaceholderText, GlassPainting::white(0.35));
    m_search->setPalette(palette);
    searchLayout->addWidget(m_search, 1);
    auto *searchRow = new QVBoxLayout();
    searchRow->setContentsMargins(16, 14, 16, 8);
    searchRow->addWidget(searchPanel);
    cardLayout->addLayout(searchRow);
    auto *listHost = new QWidget();
    m_listHolder = new QVBoxLayout(listHost);
    m_listHolder->setContentsMargins(10, 0, 10, 12);
    m_listHolder->setSpacing(0);
    m_listHolder->addStretch(1);
    cardLayout->addWidget(new QuietScrollArea(listHost), 1);
    auto *cardRow = new QVBoxLayout();
    cardRow->setContentsMargins(24, 0, 24, 24);
    cardRow->addWidget(card);
    editor->addLayout(cardRow, 1);

    // The warning over everything.
    m_warning = new Dim(this);
    auto *warningLayout = new QVBoxLayout(m_warning);
    auto *warningCard = new RoundedPanel(20, QColor::fromRgbF(0.09f, 0.1f, 0.15f), GlassPainting::white(0.12));
    warningCard->setFixedWidth(340);
    auto *warningColumn = new QVBoxLayout(warningCard);
    warningColumn->setContentsMargins(24, 24, 24, 24);
    warningColumn->setSpacing(18);
    warningColumn->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 30,
                                            GlassPainting::withOpacity(AppColors::systemYellow(), 0.9)),
                             0, Qt::AlignHCenter);
    auto *warningText = new PlainLabel(
        tamsoText(QStringLiteral("changing your tracked apps today sets tamso time tokens to 0 for today.")),
        appFont("Outfit-Medium", 15), Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    warningText->setWordWrap(true);
    warningText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    warningColumn->addWidget(warningText);
    auto *safeText
        = new PlainLabel(tamsoText(QStringLiteral("your streak and balance are safe — only today's earnings reset.")),
                         appFont("Outfit-Regular", 13), GlassPainting::white(0.6), Qt::AlignLeft | Qt::AlignVCenter);
    safeText->setWordWrap(true);
    safeText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    warningColumn->addWidget(safeText);
    auto *warningButtons = new QVBoxLayout();
    warningButtons->setSpacing(8);
    auto *continueLabel = new PlainLabel(tamsoText(QStringLiteral("continue")), appFont("Outfit-Bold", 15), Qt::white,
                                         Qt::AlignLeft | Qt::AlignVCenter);
    continueLabel->setAlignment(Qt::AlignCenter);
    auto *continueButton = new PlainButton(continueLabel);
    continueButton->setAccessibleName(continueLabel->text());
    continueButton->setContentMargins(QMargins(0, 11, 0, 11));
    continueButton->setBackground([](QPainter *painter, const QRectF &box, bool pressed) {
        painter->fillPath(GlassPainting::continuousRoundedRect(box, 12),
                          pressed ? AppColors::brandPrimary().darker(115) : AppColors::brandPrimary());
    });
    m_continue = continueButton;
    auto *cancelLabel = new PlainLabel(tamsoText(QStringLiteral("cancel")), appFont("Outfit-SemiBold", 14),
                                       GlassPainting::white(0.6), Qt::AlignLeft | Qt::AlignVCenter);
    cancelLabel->setAlignment(Qt::AlignCenter);
    auto *cancelButton = new PlainButton(cancelLabel);
    cancelButton->setAccessibleName(cancelLabel->text());
    cancelButton->setContentMargins(QMargins(0, 9, 0, 9));
    m_cancel = cancelButton;
    warningButtons->addWidget(continueButton);
    warningButtons->addWidget(cancelButton);
    warningColumn->addLayout(warningButtons);
    warningLayout->addWidget(warningCard, 0, Qt::AlignCenter);

    connect(m_done, &QAbstractButton::clicked, this, &MacTrackedAppsSheet::finish);
    connect(m_continue, &QAbstractButton::clicked, this, [this] { m_warning->hide(); });
    // Nothing can have changed behind the warning.
    connect(m_cancel, &QAbstractButton::clicked, this, &MacTrackedAppsSheet::closeSheet);
    connect(m_search, &QLineEdit::textChanged, this, &MacTrackedAppsSheet::rebuildList);
    SocialSelection *selection = SocialSelection::shared();
    connect(selection, &SocialSelection::bundleIdsChanged, this, &MacTrackedAppsSheet::selectionChanged);
    connect(selection, &SocialSelection::domainsChanged, this, &MacTrackedAppsSheet::selectionChanged);
    connect(selection, &SocialSelection::customDomainsChanged, this, &MacTrackedAppsSheet::rebuildList);
    appear();
}

MacTrackedAppsSheet::~MacTrackedAppsSheet() = default;

Sheet *MacTrackedAppsSheet::makeSheet(const QSize &size)
{
    auto *editor = new MacTrackedAppsSheet();
    auto *sheet = new Sheet(editor, size);
    sheet->setShowsCloseButton(false);
    sheet->setDismissible(editor->pickedCount() >= minimumPicked);
    connect(sheet, &Sheet::dismissed, editor, &MacTrackedAppsSheet::recordClose);
    return sheet;
}

QList<InstalledApplication> MacTrackedAppsSheet::orderedApps(QList<InstalledApplication> apps)
{
    const QSet<QString> &suggested = SocialSelection::defaultBundleIds();
    std::stable_sort(apps.begin(), apps.end(),
                     [&suggested](const InstalledApplication &a, const InstalledApplication &b) {
                         const bool aSuggested = suggested.contains(a.bundleId);
                         const bool bSuggested = suggested.contains(b.bundleId);
                         if (aSuggested != bSuggested)
                             return aSuggested;
                         return a.name.toLower() < b.name.toLower();
                     });
    return apps;
}

int MacTrackedAppsSheet::pickedCount(const QList<InstalledApplication> &apps, const QSet<QString> &bundleIds,
                                     const QSet<QString> &domains)
{
    QSet<QString> listed;
    for (const InstalledApplication &app : apps) {
        if (bundleIds.contains(app.bundleId))
            listed.insert(app.bundleId);
    }
    return int(listed.size() + domains.size());
}

QList<InstalledApplication> MacTrackedAppsSheet::filteredApps(const QList<InstalledApplication> &apps,
                                                              const QString &search)
{
    if (search.isEmpty())
        return apps;
    QList<InstalledApplication> found;
    for (const InstalledApplication &app : apps) {
        if (containsText(app.name, search))
            found.append(app);
    }
    return found;
}

QStringList MacTrackedAppsSheet::filteredDomains(const QSet<QString> &customDomains, const QString &search)
{
    QSet<QString> all = BrowserTracker::socialDomains();
    all.unite(customDomains);
    QStringList domains;
    for (const QString &domain : std::as_const(all)) {
        if (search.isEmpty() || containsText(domain, search))
            domains.append(domain);
    }
    std::sort(domains.begin(), domains.end());
    return domains;
}

std::optional<QString> MacTrackedAppsSheet::addableDomain(const QString &search, const QSet<QString> &customDomains)
{
    const std::optional<QString> domain = SocialSelection::normalizedDomain(search);
    if (!domain || BrowserTracker::socialDomains().contains(*domain) || customDomains.contains(*domain))
        return std::nullopt;
    return domain;
}

bool MacTrackedAppsSheet::isWarningShown() const
{
    return !m_warning->isHidden();
}

int MacTrackedAppsSheet::pickedCount() const
{
    SocialSelection *selection = SocialSelection::shared();
    return pickedCount(m_apps, selection->bundleIds(), selection->domains());
}

void MacTrackedAppsSheet::appear()
{
    SocialSelection *selection = SocialSelection::shared();
    m_openBundleIds = selection->bundleIds();
    m_openDomains = selection->domains();
    UserDefaults *defaults = UserDefaults::standard();
    m_openChangedOnDate = defaults->contains(pickerChangedOnDateKey)
        ? std::optional<QVariant>(defaults->value(pickerChangedOnDateKey))
        : std::nullopt;
    m_recorded = false;
    m_apps = orderedApps(AppBlocker::installedApps());
    refreshHeader();
    rebuildList();
}

void MacTrackedAppsSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The app list was read when the editor was made; its icons want the screen's pixel ratio.
    if (!m_appeared) {
        m_appeared = true;
        rebuildList();
    }
}

bool MacTrackedAppsSheet::changedSinceOpening() const
{
    SocialSelection *selection = SocialSelection::shared();
    return selection->bundleIds() != m_openBundleIds || selection->domains() != m_openDomains;
}

void MacTrackedAppsSheet::selectionChanged()
{
    UserDefaults *defaults = UserDefaults::standard();
    if (changedSinceOpening()) {
        if (!m_recorded) {
            m_recorded = true;
            defaults->set(pickerChangedOnDateKey, Clock::current().now().toMSecsSinceEpoch() / 1000.0);
        }
    } else if (m_recorded) {
        // Back to the selection the sheet opened with: nothing changed after all.
        m_recorded = false;
        if (m_openChangedOnDate)
            defaults->set(pickerChangedOnDateKey, *m_openChangedOnDate);
        else
            defaults->remove(pickerChangedOnDateKey);
    }
    refreshHeader();
    rebuildList();
}

void MacTrackedAppsSheet::recordClose()
{
    if (changedSinceOpening())
        UserDefaults::standard()->set(pickerChangedOnDateKey, Clock::current().now().toMSecsSinceEpoch() / 1000.0);
}

void MacTrackedAppsSheet::finish()
{
    if (pickedCount() < minimumPicked)
        return;
    closeSheet();
}

void MacTrackedAppsSheet::closeSheet()
{
    if (Sheet *sheet = Sheet::of(this))
        sheet->dismiss();
}

void MacTrackedAppsSheet::refreshHeader()
{
    const int count = pickedCount();
    const bool enough = count >= minimumPicked;
    m_countLine->setText(tamsoText(QStringLiteral("pick at least 3 — more is better: %lld/3"), count));
    m_countLine->setColor(enough ? AppColors::brandPrimary() : GlassPainting::white(0.55));
    m_done->setEnabled(enough);
    // Escape closes only what done would close.
    if (Sheet *sheet = Sheet::of(this))
        sheet->setDismissible(enough);
}

void MacTrackedAppsSheet::rebuildList()
{
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    m_rows.clear();
    m_addRow = nullptr;
    m_list = new QWidget();
    auto *layout = new QVBoxLayout(m_list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    SocialSelection *selection = SocialSelection::shared();
    const QString search = m_search->text();
    const QStringList domains = filteredDomains(selection->customDomains(), search);
    const std::optional<QString> addable = addableDomain(search, selection->customDomains());
    const QList<InstalledApplication> apps = filteredApps(m_apps, search);
    const QColor tracked = Qt::white;
    const QColor untracked = GlassPainting::white(0.75);

    if (!domains.isEmpty() || addable) {
        layout->addWidget(sectionLabel(tamsoText(QStringLiteral("websites"))));
        for (const QString &domain : domains) {
            const bool on = selection->domains().contains(domain);
            auto *row = listRow(
                new SymbolTile(QStringLiteral("globe"), 12, GlassPainting::white(0.7), GlassPainting::white(0.08)),
                domain, on ? tracked : untracked, new CheckCircle(on), on);
            row->setObjectName(domain);
            connect(row, &QAbstractButton::clicked, this,
                    [domain] { SocialSelection::shared()->toggleDomain(domain); });
            m_rows.append(row);
            layout->addWidget(row);
        }
        if (addable) {
            auto *row
                = listRow(new SymbolTile(QStringLiteral("plus"), 12, AppColors::brandPrimary(),
                                         GlassPainting::withOpacity(AppColors::brandPrimary(), 0.18)),
                          tamsoText(QStringLiteral("track %@"), *addable), AppColors::brandPrimary(), nullptr, false);
            row->setObjectName(QStringLiteral("+") + *addable);
            connect(row, &QAbstractButton::clicked, this, [this, domain = *addable] {
                SocialSelection::shared()->addCustomDomain(domain);
                m_search->clear();
            });
            m_addRow = row;
            layout->addWidget(row);
        }
    }
    if (!apps.isEmpty()) {
        layout->addSpacing(10);
        layout->addWidget(sectionLabel(tamsoText(QStringLiteral("apps"))));
        const qreal ratio = devicePixelRatioF();
        for (const InstalledApplication &app : apps) {
            const bool on = selection->bundleIds().contains(app.bundleId);
            auto *row = listRow(appIcon(app.icon, ratio), app.name, on ? tracked : untracked, new CheckCircle(on), on);
            row->setObjectName(app.bundleId);
            connect(row, &QAbstractButton::clicked, this,
                    [id = app.bundleId] { SocialSelection::shared()->toggleApp(id); });
            m_rows.append(row);
            layout->addWidget(row);
        }
    }
    m_listHolder->insertWidget(0, m_list);
}

QAbstractButton *MacTrackedAppsSheet::row(const QString &key) const
{
    for (QAbstractButton *button : m_rows) {
        if (button->objectName() == key)
            return button;
    }
    if (m_addRow && m_addRow->objectName() == QStringLiteral("+") + key)
        return m_addRow;
    return nullptr;
}

QStringList MacTrackedAppsSheet::listedDomains() const
{
    const QSet<QString> &known = BrowserTracker::socialDomains();
    const QSet<QString> custom = SocialSelection::shared()->customDomains();
    QStringList listed;
    for (QAbstractButton *button : m_rows) {
        if (known.contains(button->objectName()) || custom.contains(button->objectName()))
            listed.append(button->objectName());
    }
    return listed;
}

QStringList MacTrackedAppsSheet::listedBundleIds() const
{
    QStringList listed;
    for (QAbstractButton *button : m_rows) {
        const QString key = button->objectName();
        if (std::any_of(m_apps.begin(), m_apps.end(),
                        [&key](const InstalledApplication &app) { return app.bundleId == key; }))
            listed.append(key);
    }
    return listed;
}

void MacTrackedAppsSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
    m_editor->setGeometry(rect());
    m_warning->setGeometry(rect());
    m_warning->raise();
}
