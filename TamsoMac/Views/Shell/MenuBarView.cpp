#include "TamsoMac/Views/Shell/MenuBarView.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/SecondTicker.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Helpers/TabularDigits.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Shell/MainWindow.h"
#include "TamsoMac/Views/Stats/UsageDetailView.h"
#include "platform/Clock.h"

namespace {

// The desktop's red and orange as they show on a dark background.
const QColor kSystemRed = QColor::fromRgb(255, 69, 58);
const QColor kSystemOrange = QColor::fromRgb(255, 159, 10);

void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QLabel *makeLabel(QWidget *parent, const QString &font, qreal size, const QColor &color)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(appFont(font, size));
    setTextColor(label, color);
    return label;
}

QLabel *makeSymbol(QWidget *parent, qreal side)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(int(side), int(side));
    return label;
}

void setSymbol(QLabel *label, const QString &name, const QColor &color)
{
    label->setPixmap(Symbol::pixmap(name, label->width(), color, label->devicePixelRatioF()));
}

// One row of the panel's buttons: symbol, title, and the whole row as the click target.
class MenuRowButton final : public QAbstractButton
{
public:
    MenuRowButton(const QString &title, const QString &symbol, QWidget *parent)
        : QAbstractButton(parent)
        , m_symbol(symbol)
    {
        setText(title);
        setAccessibleName(title);
        setFont(appFont(QStringLiteral("Outfit-Medium"), 13));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return QSize(MenuBarView::panelWidth - 32, int(std::ceil(std::max<qreal>(metrics.height(), 18))) + 14);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        painter.fillPath(GlassPainting::continuousRoundedRect(box, 8), GlassPainting::white(isDown() ? 0.08 : 0.001));
        const QRectF inner = box.adjusted(8, 7, -8, -7);
        Symbol::paint(&painter, QRectF(inner.left() + 3, inner.center().y() - 6, 12, 12), m_symbol,
                      GlassPainting::white(0.6));
        painter.setFont(font());
        painter.setPen(GlassPainting::white(0.85));
        painter.drawText(inner.adjusted(18 + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         text());
    }

private:
    QString m_symbol;
};

} // namespace

// A figure that changes while the panel is open, its digits in even cells so it does not jitter.
class MenuBarView::FigureLabel final : public QWidget
{
public:
    FigureLabel(QWidget *parent, const QString &font, qreal size)
        : QWidget(parent)
    {
        setFont(appFont(font, size));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void setText(const QString &text)
    {
        if (text == m_text)
            return;
        m_text = text;
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return QSizeF(std::ceil(TabularDigits::width(metrics, m_text)), std::ceil(metrics.height())).toSize();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font());
        painter.setPen(Qt::white);
        const QFontMetricsF metrics(font());
        TabularDigits::draw(painter, metrics, QPointF(0, metrics.ascent()), m_text);
    }

private:
    QString m_text;
};

bool MenuBarView::isHardActive(FocusMode mode, const std::optional<HardBlockSession> &session, const QDateTime &now)
{
    return mode == FocusMode::hard && session && now >= session->startDate && now < session->endDate;
}

MenuBarView::Content MenuBarView::content(double socialSeconds, FocusMode mode,
                                          const std::optional<HardBlockSession> &session, qint64 streak, qint64 balance,
                                          const QDateTime &now)
{
    Content c;
    c.socialTime = UsageDetailView::formatDuration(socialSeconds);
    c.auraColor = MainWindow::auraColor(streak);
    c.streakLit = streak >= 1;
    c.streakSymbol = c.streakLit ? QStringLiteral("flame.fill") : QStringLiteral("flame");
    c.streakText = fillFormat(QStringLiteral("%lld"), {streak});
    c.balanceLit = balance >= 1;
    c.balanceText = thinSpaced(balance);
    const bool hardActive = isHardActive(mode, session, now);
    if (hardActive) {
        c.focusRow = FocusRow::hard;
        c.focusText = tamsoText(QStringLiteral("hard block — %@"), session->remainingFormatted());
    } else if (mode == FocusMode::soft) {
        c.focusRow = FocusRow::soft;
        c.focusText = tamsoText(QStringLiteral("soft block active"));
    }
    c.showsQuit = !hardActive;
    return c;
}

MenuBarView::Content MenuBarView::currentContent()
{
    const AppBlocker *blocker = AppBlocker::shared();
    return content(ScreenTimeTracker::shared()->totalSocialSecondsToday(), blocker->currentMode(),
                   blocker->hardSession(), MacDayStreakManager::shared()->currentStreak(), blocker->effectiveBalance(),
                   Clock::current().now());
}

MenuBarView::MenuBarView(std::function<void()> onOpen, std::function<void()> onQuit, QWidget *parent)
    : QWidget(parent)
    , m_socialTime(nullptr)
    , m_streakValue(nullptr)
    , m_balanceValue(nullptr)
    , m_stats(new QWidget(this))
    , m_focusRow(new QWidget(this))
    , m_openButton(new MenuRowButton(tamsoText(QStringLiteral("open tamso")), QStringLiteral("macwindow"), this))
    , m_quitButton(new MenuRowButton(tamsoText(QStringLiteral("quit")), QStringLiteral("power"), this))
{
    setObjectName(QStringLiteral("MenuBarView"));
    setFixedWidth(panelWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto *social = new QVBoxLayout();
    social->setSpacing(3);
    auto *caption = makeLabel(this, QStringLiteral("Outfit-Medium"), 11, GlassPainting::white(0.45));
    caption->setText(tamsoText(QStringLiteral("social time today")));
    social->addWidget(caption);
    m_socialTime = new FigureLabel(this, QStringLiteral("Outfit-Bold"), 26);
    m_socialTime->setObjectName(QStringLiteral("socialTime"));
    social->addWidget(m_socialTime);
    layout->addLayout(social);

    auto *stats = new QHBoxLayout(m_stats);
    stats->setContentsMargins(0, 0, 0, 0);
    stats->setSpacing(14);
    const auto addGroup = [this, stats](const QString &name) {
        auto *group = new QHBoxLayout();
        group->setSpacing(5);
        QLabel *icon = makeSymbol(m_stats, 13);
        icon->setObjectName(name + QStringLiteral("Icon"));
        auto *value = new FigureLabel(m_stats, QStringLiteral("Outfit-Bold"), 14);
        value->setObjectName(name + QStringLiteral("Value"));
        group->addWidget(icon);
        group->addWidget(value);
        stats->addLayout(group);
        return value;
    };
    m_streakValue = addGroup(QStringLiteral("streak"));
    m_balanceValue = addGroup(QStringLiteral("balance"));
    stats->addStretch(1);
    layout->addWidget(m_stats);

    auto *focus = new QHBoxLayout(m_focusRow);
    focus->setContentsMargins(0, 0, 0, 0);
    focus->setSpacing(6);
    QLabel *focusIcon = makeSymbol(m_focusRow, 12);
    focusIcon->setObjectName(QStringLiteral("focusIcon"));
    QLabel *focusText = makeLabel(m_focusRow, QStringLiteral("Outfit-SemiBold"), 12, Qt::white);
    focusText->setObjectName(QStringLiteral("focusText"));
    focus->addWidget(focusIcon);
    focus->addWidget(focusText, 1);
    layout->addWidget(m_focusRow);

    auto *divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, GlassPainting::white(0.10));
    divider->setPalette(dividerPalette);
    layout->addWidget(divider);

    auto *buttons = new QVBoxLayout();
    buttons->setSpacing(2);
    buttons->addWidget(m_openButton);
    buttons->addWidget(m_quitButton);
    layout->addLayout(buttons);

    connect(m_openButton, &QAbstractButton::clicked, this, [onOpen = std::move(onOpen)] {
        if (onOpen)
            onOpen();
    });
    connect(m_quitButton, &QAbstractButton::clicked, this, [onQuit = std::move(onQuit)] {
        if (onQuit)
            onQuit();
    });

    connect(ScreenTimeTracker::shared(), &ScreenTimeTracker::totalSocialSecondsTodayChanged, this,
            &MenuBarView::refresh);
    connect(AppBlocker::shared(), &AppBlocker::changed, this, &MenuBarView::refresh);
    connect(MacDayStreakManager::shared(), &MacDayStreakManager::currentStreakChanged, this, &MenuBarView::refresh);
    // The hard session's time left counts down while the panel is open.
    new SecondTicker(this, [this] { refresh(); });
    refresh();
}

void MenuBarView::refresh()
{
    const Content c = currentContent();
    const bool first = m_content.socialTime.isEmpty();
    if (!first && c == m_content)
        return;
    m_content = c;
    m_socialTime->setText(c.socialTime);
    setSymbol(m_stats->findChild<QLabel *>(QStringLiteral("streakIcon")), c.streakSymbol,
              c.streakLit ? c.auraColor : GlassPainting::white(0.35));
    m_streakValue->setText(c.streakText);
    setSymbol(m_stats->findChild<QLabel *>(QStringLiteral("balanceIcon")), QStringLiteral("pause.circle"),
              c.balanceLit ? c.auraColor : GlassPainting::white(0.35));
    m_balanceValue->setText(c.balanceText);

    m_focusRow->setVisible(c.focusRow != FocusRow::none);
    if (c.focusRow != FocusRow::none) {
        const bool hard = c.focusRow == FocusRow::hard;
        QColor color = hard ? kSystemRed : kSystemOrange;
        color.setAlphaF(0.9f);
        setSymbol(m_focusRow->findChild<QLabel *>(QStringLiteral("focusIcon")),
                  hard ? QStringLiteral("lock.shield.fill") : QStringLiteral("shield.lefthalf.filled"), color);
        auto *text = m_focusRow->findChild<QLabel *>(QStringLiteral("focusText"));
        text->setText(c.focusText);
        setTextColor(text, color);
    }
    m_quitButton->setVisible(c.showsQuit);
}

void MenuBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0.07f, 0.08f, 0.12f));
}
