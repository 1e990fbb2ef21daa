#include "TamsoMac/Views/Onboarding/MacTrackedAppsPicker.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/QuietScrollArea.h"
#include "TamsoMac/Components/RoundedPanel.h"
#include "TamsoMac/Core/BrowserTracker.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/MixedText.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Onboarding/MacCountUpText.h"
#include "TamsoMac/Views/Onboarding/MacPaintedButton.h"
#include "TamsoMac/Views/Onboarding/OnboardingText.h"

namespace {

constexpr qreal kRowCorner = 12;
constexpr qreal kTile = 26;
constexpr qreal kCardCorner = 30;

// A backing drawn by its owner behind a group of children: the card behind the search and the list,
// the field behind the search text.
class Backing final : public QWidget
{
public:
    Backing(std::function<void(QPainter *, const QRectF &)> paint, QWidget *parent)
        : QWidget(parent)
        , m_paint(std::move(paint))
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_paint(&painter, QRectF(rect()));
    }

private:
    std::function<void(QPainter *, const QRectF &)> m_paint;
};

void paintCheckCircle(QPainter *painter, const QRectF &rect, bool on)
{
    const QColor brand = AppColors::brandPrimary();
    painter->setPen(QPen(on ? brand : GlassPainting::white(0.25), 1.5));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(rect.adjusted(0.75, 0.75, -0.75, -0.75));
    if (!on)
        return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(brand);
    painter->drawEllipse(rect.adjusted(3, 3, -3, -3));
    Symbol::paint(painter, QRectF(rect.center() - QPointF(4.5, 4.5), QSizeF(9, 9)), QStringLiteral("checkmark"),
                  GlassPainting::black(0.75));
}

// The frame every row shares: a rounded highlight while on, the leading tile, the text, and the mark.
void paintRow(QPainter *painter, const QRectF &rect, bool on, bool showsMark,
              const std::function<void(const QRectF &)> &tile, const QString &text, const QColor &textColor)
{
    if (on)
        painter->fillPath(GlassPainting::continuousRoundedRect(rect, kRowCorner), GlassPainting::white(0.06));
    const QRectF tileRect(rect.left() + 10, rect.center().y() - kTile / 2, kTile, kTile);
    tile(tileRect);
    const qreal textLeft = tileRect.right() + 10;
    const qreal textRight = showsMark ? rect.right() - 10 - 20 - 10 : rect.right() - 10;
    painter->setFont(appFont(QStringLiteral("Outfit-Medium"), 14));
    painter->setPen(textColor);
    const QRectF textRect(textLeft, rect.top(), std::max<qreal>(0, textRight - textLeft), rect.height());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(painter->font()).elidedText(text, Qt::ElideRight, textRect.width()));
    if (showsMark)
        paintCheckCircle(painter, QRectF(rect.right() - 10 - 20, rect.center().y() - 10, 20, 20), on);
}

void paintGlyphTile(QPainter *painter, const QRectF &tile, const QColor &fill, const QString &symbol, qreal size,
                    const QColor &color)
{
    painter->fillPath(GlassPainting::continuousRoundedRect(tile, 7), fill);
    Symbol::paint(painter, QRectF(tile.center() - QPointF(size / 2, size / 2), QSizeF(size, size)), symbol, color);
}

MacPaintedButton *rowButton(MacPaintedButton::Painter painter, QWidget *parent)
{
    auto *button = new MacPaintedButton(std::move(painter), QSize(0, MacTrackedAppsPicker::rowHeight), parent);
    button->setShape([](const QRectF &rect) { return GlassPainting::continuousRoundedRect(rect, kRowCorner); });
    return button;
}

} // namespace

int MacTrackedAppsPicker::pickedCount(const QList<InstalledApplication> &apps, const QSet<QString> &bundleIds,
                                      const QSet<QString> &domains)
{
    QSet<QString> listedAndTracked;
    for (const InstalledApplication &app : apps) {
        if (bundleIds.contains(app.bundleId))
            listedAndTracked.insert(app.bundleId);
    }
    return int(listedAndTracked.size() + domains.size());
}

QList<InstalledApplication> MacTrackedAppsPicker::filteredApps(const QList<InstalledApplication> &apps,
                                                               const QString &search)
{
    if (search.isEmpty())
        return apps;
    QList<InstalledApplication> matching;
    for (const InstalledApplication &app : apps) {
        if (app.name.contains(search, Qt::CaseInsensitive))
            matching.append(app);
    }
    return matching;
}

QStringList MacTrackedAppsPicker::filteredDomains(const QSet<QString> &customDomains, const QString &search)
{
    const QSet<QString> all = BrowserTracker::socialDomains() | customDomains;
    QStringList domains(all.cbegin(), all.cend());
    domains.sort();
    if (!search.isEmpty())
        domains.removeIf([&search](const QString &domain) { return !domain.contains(search, Qt::CaseInsensitive); });
    return domains;
}

std::optional<QString> MacTrackedAppsPicker::addableDomain(const QString &search, const QSet<QString> &customDomains)
{
    const std::optional<QString> domain = SocialSelection::normalizedDomain(search);
    if (!domain || BrowserTracker::socialDomains().contains(*domain) || customDomains.contains(*domain))
        return std::nullopt;
    return domain;
}

MacTrackedAppsPicker::MacTrackedAppsPicker(QList<InstalledApplication> apps, std::function<void()> onConfirm,
                                           QWidget *parent)
    : QWidget(parent)
    , m_apps(std::move(apps))
    , m_onConfirm(std::move(onConfirm))
    , m_counter(new MacCountUpText(appFont(QStringLiteral("Outfit-Medium"), 13), this))
    , m_search(new QLineEdit)
    , m_list(new QWidget)
    , m_listLayout(new QVBoxLayout(m_list))
{
    setObjectName(QStringLiteral("MacTrackedAppsPicker"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // Header: the title column and, at its top right, the confirmation.
    auto *header = new QHBoxLayout;
    header->setContentsMargins(28, 16, 28, 0);
    header->setSpacing(0);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    titles->addWidget(OnboardingText::heading(
        mixedText({{appFont(QStringLiteral("InstrumentSerif-Regular"), 26), tamsoText(QStringLiteral("tracked "))},
                   {appFont(QStringLiteral("InstrumentSerif-Italic"), 26), tamsoText(QStringLiteral("apps & sites"))}}),
        Qt::white, this));
    titles->addWidget(OnboardingText::label(
        tamsoText(QStringLiteral("choose the apps and sites where you doomscroll and want to spend less time.")),
        appFont(QStringLiteral("Outfit-Regular"), 14), GlassPainting::white(0.6), this, Qt::AlignLeading));
    m_counter->setContentsMargins(0, 2, 0, 0);
    titles->addWidget(m_counter);
    header->addLayout(titles, 1);
    m_confirm = new MacPaintedButton(
        [](QPainter *painter, const QRectF &rect, const MacPaintedButton *button) {
            // Disabled, the whole control shows at 35 %.
            if (!button->isEnabled())
                painter->setOpacity(painter->opacity() * 0.35);
            painter->setPen(Qt::NoPen);
            painter->setBrush(AppColors::brandPrimary());
            painter->drawEllipse(rect);
            Symbol::paint(painter, QRectF(rect.center() - QPointF(8, 8), QSizeF(16, 16)), QStringLiteral("checkmark"),
                          QColor(Qt::white));
        },
        QSize(34, 34), this);
    m_confirm->setObjectName(QStringLiteral("confirm"));
    m_confirm->setShape([](const QRectF &rect) {
        QPainterPath circle;
        circle.addEllipse(rect);
        return circle;
    });
    header->addWidget(m_confirm, 0, Qt::AlignTop);
    page->addLayout(header);

    auto *hint = new QHBoxLayout;
    hint->setContentsMargins(28, 10, 28, 14);
    hint->addLayout(OnboardingText::symbolLine(
        QStringLiteral("safari"), 12,
        tamsoText(QStringLiteral("websites are tracked in any browser — no need to pick the browser itself")),
        appFont(QStringLiteral("Outfit-Medium"), 11), GlassPainting::white(0.55), this));
    hint->addStretch(1);
    page->addLayout(hint);

    // The card: the search field over the scrolling list.
    auto *cardArea = new QHBoxLayout;
    cardArea->setContentsMargins(24, 0, 24, 24);
    // The list ends 12 points above the card's bottom and 10 in from its sides, so no row ever reaches
    // the rounded corners or the rim.
    auto *card = new RoundedPanel(kCardCorner, GlassPainting::black(0.25),
                                  GlassPainting::withOpacity(AppColors::brandPrimary(), 0.35), this);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);
    auto *searchBox = new Backing(
        [](QPainter *painter, const QRectF &rect) {
            painter->fillPath(GlassPainting::continuousRoundedRect(rect, 12), GlassPainting::white(0.06));
            Symbol::paint(painter, QRectF(12, (rect.height() - 13) / 2.0, 13, 13), QStringLiteral("magnifyingglass"),
                          GlassPainting::white(0.4));
        },
        card);
    auto *searchLayout = new QHBoxLayout(searchBox);
    // The glyph is drawn by the box in its first 13 points; the field follows 8 points after it.
    searchLayout->setContentsMargins(12 + 13 + 8, 8, 12, 8);
    m_search->setParent(searchBox);
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setFrame(false);
    m_search->setFont(appFont(QStringLiteral("Outfit-Regular"), 14));
    m_search->setPlaceholderText(tamsoText(QStringLiteral("search apps or type a website")));
    m_search->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = m_search->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::PlaceholderText, GlassPainting::white(0.35));
    m_search->setPalette(palette);
    searchLayout->addWidget(m_search);
    auto *searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(16, 14, 16, 8);
    searchRow->addWidget(searchBox);
    cardLayout->addLayout(searchRow);
    m_listLayout->setContentsMargins(10, 0, 10, 0);
    m_listLayout->setSpacing(0);
    cardLayout->addWidget(new QuietScrollArea(m_list, card), 1);
    cardLayout->addSpacing(12);
    cardArea->addWidget(card);
    page->addLayout(cardArea, 1);

    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        if (pickedCount() >= minimumPicks && m_onConfirm)
            m_onConfirm();
    });
    // Typing filters the lists; Return is no command here.
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuildList(); });
    SocialSelection *selection = SocialSelection::shared();
    connect(selection, &SocialSelection::bundleIdsChanged, this, [this] { refreshMarks(); });
    connect(selection, &SocialSelection::domainsChanged, this, [this] { refreshMarks(); });
    connect(selection, &SocialSelection::customDomainsChanged, this, [this] { rebuildList(); });
    rebuildList();
}

int MacTrackedAppsPicker::pickedCount() const
{
    const SocialSelection *selection = SocialSelection::shared();
    return pickedCount(m_apps, selection->bundleIds(), selection->domains());
}

QString MacTrackedAppsPicker::search() const
{
    return m_search->text();
}

void MacTrackedAppsPicker::setSearch(const QString &search)
{
    m_search->setText(search);
}

QStringList MacTrackedAppsPicker::listedRows() const
{
    return m_rowNames;
}

MacPaintedButton *MacTrackedAppsPicker::row(const QString &name) const
{
    return m_list->findChild<MacPaintedButton *>(name);
}

void MacTrackedAppsPicker::rebuildList()
{
    // The list is made again for every keystroke: it is short, and the apps are already in memory.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        // A row may be rebuilt from inside its own click (adding a site clears the search), so the old
        // ones leave the list now and are deleted once the click has returned.
        if (QWidget *widget = item->widget()) {
            widget->setObjectName(QString());
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_rowNames.clear();
    SocialSelection *selection = SocialSelection::shared();
    const QString search = m_search->text();
    const QStringList domains = filteredDomains(selection->customDomains(), search);
    const std::optional<QString> addable = addableDomain(search, selection->customDomains());
    const QList<InstalledApplication> apps = filteredApps(m_apps, search);

    const auto section = [this](const QString &name, const QString &text, int extraTop) {
        QLabel *label = OnboardingText::label(text, appFont(QStringLiteral("Outfit-SemiBold"), 12),
                                              GlassPainting::white(0.45), m_list, Qt::AlignLeading);
        label->setContentsMargins(10, 8 + extraTop, 10, 8);
        label->setObjectName(name);
        m_listLayout->addWidget(label);
        m_rowNames.append(name);
    };
    const auto add = [this](const QString &name, MacPaintedButton *button) {
        button->setObjectName(name);
        m_listLayout->addWidget(button);
        m_rowNames.append(name);
    };

    if (!domains.isEmpty() || addable) {
        section(QStringLiteral("section:websites"), tamsoText(QStringLiteral("websites")), 0);
        for (const QString &domain : domains) {
            MacPaintedButton *button = rowButton(
                [domain](QPainter *painter, const QRectF &rect, const MacPaintedButton *) {
                    const bool on = SocialSelection::shared()->domains().contains(domain);
                    paintRow(
                        painter, rect, on, true,
                        [painter](const QRectF &tile) {
                            paintGlyphTile(painter, tile, GlassPainting::white(0.08), QStringLiteral("globe"), 12,
                                           GlassPainting::white(0.7));
                        },
                        domain, GlassPainting::white(on ? 1.0 : 0.75));
                },
                m_list);
            connect(button, &QAbstractButton::clicked, this,
                    [domain] { SocialSelection::shared()->toggleDomain(domain); });
            add(QStringLiteral("domain:") + domain, button);
        }
        if (addable) {
            const QString domain = *addable;
            const QString text = tamsoText(QStringLiteral("track %@"), domain);
            MacPaintedButton *button = rowButton(
                [text](QPainter *painter, const QRectF &rect, const MacPaintedButton *) {
                    paintRow(
                        painter, rect, false, false,
                        [painter](const QRectF &tile) {
                            paintGlyphTile(painter, tile, GlassPainting::withOpacity(AppColors::brandPrimary(), 0.18),
                                           QStringLiteral("plus"), 12, AppColors::brandPrimary());
                        },
                        text, AppColors::brandPrimary());
                },
                m_list);
            connect(button, &QAbstractButton::clicked, this, [this, domain] {
                SocialSelection::shared()->addCustomDomain(domain);
                m_search->clear();
            });
            add(QStringLiteral("add:") + domain, button);
        }
    }
    if (!apps.isEmpty()) {
        section(QStringLiteral("section:apps"), tamsoText(QStringLiteral("apps")), 10);
        for (const InstalledApplication &app : apps) {
            const QString id = app.bundleId;
            const QString name = app.name;
            const QIcon icon = app.icon;
            MacPaintedButton *button = rowButton(
                [id, name, icon](QPainter *painter, const QRectF &rect, const MacPaintedButton *) {
                    const bool on = SocialSelection::shared()->bundleIds().contains(id);
                    paintRow(
                        painter, rect, on, true,
                        [painter, &icon](const QRectF &tile) {
                            painter->setRenderHint(QPainter::SmoothPixmapTransform);
                            icon.paint(painter, tile.toAlignedRect(), Qt::AlignCenter);
                        },
                        name, GlassPainting::white(on ? 1.0 : 0.75));
                },
                m_list);
            connect(button, &QAbstractButton::clicked, this, [id] { SocialSelection::shared()->toggleApp(id); });
            add(QStringLiteral("app:") + id, button);
        }
    }
    m_listLayout->addStretch(1);
    refreshMarks();
}

void MacTrackedAppsPicker::refreshMarks()
{
    const int count = pickedCount();
    m_counter->setValue(tamsoText(QStringLiteral("pick at least 3 — more is better: %lld/3")), count,
                        count >= minimumPicks ? AppColors::brandPrimary() : GlassPainting::white(0.55));
    m_confirm->setEnabled(count >= minimumPicks);
    m_confirm->update();
    for (MacPaintedButton *button : m_list->findChildren<MacPaintedButton *>())
        button->update();
}
