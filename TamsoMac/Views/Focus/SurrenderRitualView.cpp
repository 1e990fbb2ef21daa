#include "TamsoMac/Views/Focus/SurrenderRitualView.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadialGradient>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SpringAnimation.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Helpers/Saturating.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Focus/FaintPanel.h"
#include "TamsoMac/Views/Focus/FocusActionButton.h"
#include "TamsoMac/Views/Focus/FocusSheetWidgets.h"
#include "TamsoMac/Views/Focus/SurrenderBreathingCircle.h"
#include "platform/Clock.h"

using namespace std::chrono_literals;
using GlassPainting::white;
using GlassPainting::withOpacity;

namespace {

constexpr int kPadding = 28;
constexpr int kBottomPadding = 22;
constexpr int kBreathBarInset = 40;

std::chrono::milliseconds monotonicNow()
{
    return Clock::current().monotonic();
}

double seconds(std::chrono::milliseconds duration)
{
    return double(duration.count()) / 1000.0;
}

QFont serif(qreal size, bool italic = false)
{
    return appFont(italic ? QStringLiteral("InstrumentSerif-Italic") : QStringLiteral("InstrumentSerif-Regular"), size);
}

// One capsule per stage; the current one wide, those reached in the aura colour. The widths spring
// to their new sizes.
class StageIndicator final : public QWidget
{
public:
    explicit StageIndicator(const QColor &aura)
        : m_aura(aura)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedHeight(4);
        for (SpringAnimation &width : m_widths)
            width.jumpTo(10);
        m_widths[0].jumpTo(28);
    }

    void setStage(int stage, bool animated)
    {
        m_stage = stage;
        const double now = FrameTicker::monotonicSeconds();
        for (int i = 0; i < 3; ++i) {
            if (animated)
                m_widths[size_t(i)].animateTo(i == stage ? 28 : 10, now);
            else
                m_widths[size_t(i)].jumpTo(i == stage ? 28 : 10);
        }
        update();
    }

    bool isSettled() const
    {
        const double now = FrameTicker::monotonicSeconds();
        return std::all_of(m_widths.begin(), m_widths.end(), [now](const auto &w) { return w.isSettled(now); });
    }

    QSize sizeHint() const override { return QSize(28 + 10 + 10 + 16, 4); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double now = FrameTicker::monotonicSeconds();
        qreal total = 16;
        for (const SpringAnimation &w : m_widths)
            total += w.value(now);
        qreal x = (width() - total) / 2;
        for (int i = 0; i < 3; ++i) {
            const qreal w = m_widths[size_t(i)].value(now);
            painter.fillPath(GlassPainting::capsule(QRectF(x, 0, w, 4)), i <= m_stage ? m_aura : white(0.15));
            x += w + 8;
        }
    }

private:
    QColor m_aura;
    int m_stage = 0;
    std::array<SpringAnimation, 3> m_widths {SpringAnimation(0.3, 0.75, 0.05), SpringAnimation(0.3, 0.75, 0.05),
                                             SpringAnimation(0.3, 0.75, 0.05)};
};

// The breath stage paints the circle's glow behind its content, where it may spread.
class BreathStage final : public QWidget
{
public:
    BreathStage(SurrenderBreathingCircle **circle, const QColor &aura)
        : m_aura(aura)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        m_circle = new SurrenderBreathingCircle(aura, withOpacity(aura, 0.7));
        *circle = m_circle;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QPointF center = QRectF(m_circle->geometry()).center();
        SurrenderBreathingCircle::paintGlow(&painter, center, m_circle->scale(), m_aura);
    }

private:
    QColor m_aura;
    SurrenderBreathingCircle *m_circle;
};

// A thin track with a fill from the left: how much of the breathing is done.
class BreathBar final : public QWidget
{
public:
    BreathBar(const QColor &aura, const double *progress)
        : m_aura(aura)
        , m_progress(progress)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedHeight(4);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track = QRectF(rect()).adjusted(kBreathBarInset, 0, -kBreathBarInset, 0);
        painter.fillPath(GlassPainting::capsule(track), white(0.12));
        const qreal w = track.width() * std::clamp(*m_progress, 0.0, 1.0);
        if (w > 0)
            painter.fillPath(GlassPainting::capsule(QRectF(track.left(), track.top(), w, track.height())), m_aura);
    }

private:
    QColor m_aura;
    const double *m_progress;
};

// A line of text that is a button; optionally underlined.
class TextButton final : public QAbstractButton
{
public:
    TextButton(const QString &text, const QFont &font, const QColor &color, bool underline)
        : m_font(font)
        , m_color(color)
    {
        m_font.setUnderline(underline);
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(m_font);
        return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + 8, int(std::ceil(metrics.height())) + 4);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(m_font);
        painter.setPen(isDown() ? withOpacity(m_color, 1.6) : m_color);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QFont m_font;
    QColor m_color;
};

// The circle to press and hold: a track, the ring that fills clockwise from the top, an inner disc
// that lights up while pressed, and the hand with its caption. Only the circle takes the press.
class HoldCircle final : public QWidget
{
public:
    static constexpr int side = 180;

    HoldCircle(SurrenderRitualView *view, const QColor &aura)
        : m_view(view)
        , m_aura(aura)
        , m_caption(new PlainLabel(QString(), appFont(QStringLiteral("Outfit-SemiBold"), 14), Qt::white))
    {
        setFixedSize(side, side);
        setAttribute(Qt::WA_TranslucentBackground);
        setCursor(Qt::PointingHandCursor);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        column->addStretch(1);
        column->addWidget(new SymbolView(QStringLiteral("hand.tap.fill"), 30, Qt::white), 0, Qt::AlignHCenter);
        m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(m_caption, 0, Qt::AlignHCenter);
        column->addStretch(1);
        refresh();
    }

    void refresh()
    {
        m_caption->setText(m_view->isHolding() ? tamsoText(QStringLiteral("hold steady…"))
                                               : tamsoText(QStringLiteral("press & hold")));
        update();
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        QPainterPath disc;
        disc.addEllipse(QRectF(rect()));
        if (event->button() == Qt::LeftButton && disc.contains(event->position()))
            m_view->pressHold();
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_view->releaseHold();
        event->accept();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
        QPen track(white(0.15), 5);
        track.setCapStyle(Qt::FlatCap);
        painter.setPen(track);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring);

        const double progress = m_view->shownHoldProgress();
        if (progress > 0) {
            QPen fill(m_aura, 5);
            fill.setCapStyle(Qt::RoundCap);
            painter.setPen(fill);
            // Qt counts angles anticlockwise from three o'clock in sixteenths of a degree.
            painter.drawArc(ring, 90 * 16, -int(std::round(progress * 360 * 16)));
        }

        const bool holding = m_view->isHolding();
        const qreal scale = holding ? 1.06 : 1.0;
        const QRectF inner = QRectF(rect()).adjusted(20, 20, -20, -20);
        const QPointF c = inner.center();
        const QRectF disc(c.x() - inner.width() * scale / 2, c.y() - inner.height() * scale / 2, inner.width() * scale,
                          inner.height() * scale);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(m_aura, holding ? 0.45 : 0.20));
        painter.drawEllipse(disc);
    }

private:
    SurrenderRitualView *m_view;
    QColor m_aura;
    PlainLabel *m_caption;
};

// The instant-release link: its text, or a small turning arc while the request runs.
class InstantLink final : public QAbstractButton
{
public:
    InstantLink()
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

    void setLook(const QString &text, qreal opacity, bool busy)
    {
        setText(text);
        m_opacity = opacity;
        m_busy = busy;
        update();
    }
    bool isBusy() const { return m_busy; }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(appFont(QStringLiteral("Outfit-Regular"), 12));
        return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + 8, int(std::ceil(metrics.height())) + 4);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_busy) {
            const QRectF spinner(width() / 2.0 - 7, height() / 2.0 - 7, 14, 14);
            QPen pen(white(0.55), 2);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            const int start = -int(std::fmod(FrameTicker::monotonicSeconds() * 360, 360) * 16);
            painter.drawArc(spinner, start, 270 * 16);
            return;
        }
        painter.setFont(appFont(QStringLiteral("Outfit-Regular"), 12));
        painter.setPen(white(isDown() ? std::min(1.0, m_opacity + 0.2) : m_opacity));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    qreal m_opacity = 0.3;
    bool m_busy = false;
};

QLabel *lossRow(QBoxLayout *into, const QString &icon)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto *box = new QWidget;
    box->setFixedWidth(24);
    box->setAttribute(Qt::WA_TranslucentBackground);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(new SymbolView(icon, 16, Qt::white), 0, Qt::AlignCenter);
    row->addWidget(box, 0, Qt::AlignVCenter);
    QLabel *text = FocusSheetWidgets::mixedLabel({}, white(0.9), Qt::AlignLeft | Qt::AlignVCenter);
    text->setWordWrap(true);
    row->addWidget(text, 1, Qt::AlignVCenter);
    into->addLayout(row);
    return text;
}

// A loss row's text: the bold part, then the rest, as one line.
QString lossText(const std::pair<QString, QString> &parts)
{
    return mixedText({{appFont(QStringLiteral("Outfit-Bold"), 15), parts.first},
                      {appFont(QStringLiteral("Outfit-Regular"), 15), parts.second}});
}

std::pair<QString, QString> stakeRowParts(const HardBlockSession &session)
{
    return {tamsoText(QStringLiteral("%@ tokens"), thinSpaced(session.stakedTokens)),
            tamsoText(QStringLiteral(" committed"))};
}

std::pair<QString, QString> progressRowParts(const HardBlockSession &session, const QDateTime &now)
{
    return {tamsoText(QStringLiteral("%lld% complete"), SurrenderRitualView::percentComplete(session, now)),
            tamsoText(QStringLiteral(" — %lld min left"), SurrenderRitualView::minutesLeft(session, now))};
}

} // namespace

const QSize SurrenderRitualView::sheetSize(440, 560);

SurrenderRitualView::PhaseTiming SurrenderRitualView::phaseTiming(BreathPhase phase)
{
    switch (phase) {
    case BreathPhase::inhale1:
        return {2000ms, QStringLiteral("breathe in"), 0.85, QEasingCurve::OutQuad};
    case BreathPhase::inhale2:
        return {1000ms, QStringLiteral("breathe in more"), 1.0, QEasingCurve::OutQuad};
    case BreathPhase::exhale:
        return {5000ms, QStringLiteral("slowly breathe out"), 0.5, QEasingCurve::InQuad};
    case BreathPhase::pause:
        break;
    }
    return {1000ms, QStringLiteral("slowly breathe out"), 0.5, QEasingCurve::OutQuad};
}

std::optional<SurrenderRitualView::InstantError>
SurrenderRitualView::instantErrorFor(const AppBlocker::InstantReleaseResult &result)
{
    using Kind = AppBlocker::InstantReleaseResult::Kind;
    switch (result.kind) {
    case Kind::success:
    case Kind::noActiveSession:
        return std::nullopt;
    case Kind::cooldown:
        return InstantError {InstantError::Kind::cooldown, result.availableAt, result.level, {}};
    case Kind::failed:
        return InstantError {InstantError::Kind::other, 0, {}, result.reason};
    case Kind::disabled:
        return InstantError {InstantError::Kind::disabled, 0, {}, {}};
    case Kind::insufficientBalance:
        return InstantError {InstantError::Kind::insufficientBalance, 0, {}, {}};
    case Kind::networkError:
        break;
    }
    return InstantError {InstantError::Kind::network, 0, {}, {}};
}

QString SurrenderRitualView::instantErrorMessage(const InstantError &error, qint64 stake, double nowSeconds)
{
    switch (error.kind) {
    case InstantError::Kind::cooldown: {
        const double wait = std::max(0.0, error.availableAt - nowSeconds);
        // A refill centuries ahead still reads as a (very large) number of days.
        const qint64 days = Saturating::truncate(std::ceil(wait / 86400.0));
        const QString period = error.level == QLatin1String("monthly") ? tamsoText(QStringLiteral("monthly"))
                                                                       : tamsoText(QStringLiteral("weekly"));
        if (days > 1)
            return tamsoText(QStringLiteral("instant release used — %@ quota refills in %lld days"), period, days);
        return tamsoText(QStringLiteral("instant release used — %@ quota refills tomorrow"), period);
    }
    case InstantError::Kind::other:
        return tamsoText(QStringLiteral("something went wrong — try again"));
    case InstantError::Kind::disabled:
        return tamsoText(
            QStringLiteral("instant release is off — change it in settings on your iphone (24h cooldown applies)"));
    case InstantError::Kind::insufficientBalance:
        return tamsoText(QStringLiteral("not enough tokens for instant release (%@ needed)"),
                         thinSpaced(Saturating::multiply(stake, 2)));
    case InstantError::Kind::network:
        break;
    }
    return tamsoText(QStringLiteral("network error — try again"));
}

QString SurrenderRitualView::instantLinkText(bool armed, qint64 stake)
{
    const QString twice = thinSpaced(Saturating::multiply(stake, 2));
    if (armed)
        return tamsoText(QStringLiteral("tap again to confirm · x2 (%@ tokens)"), twice);
    return tamsoText(QStringLiteral("instant release · x2 (%@ tokens)"), twice);
}

qint64 SurrenderRitualView::percentComplete(const HardBlockSession &session, const QDateTime &now)
{
    const double total = double(session.startDate.msecsTo(session.endDate)) / 1000.0;
    if (!(total > 0))
        return 0;
    const double elapsed = double(session.startDate.msecsTo(now)) / 1000.0;
    const double percent = elapsed / total * 100.0;
    if (std::isnan(percent))
        return 0;
    return qint64(std::clamp(percent, 0.0, 100.0));
}

qint64 SurrenderRitualView::minutesLeft(const HardBlockSession &session, const QDateTime &now)
{
    const double remaining = double(now.msecsTo(session.endDate)) / 1000.0;
    return qint64(std::max(0.0, remaining) / 60.0);
}

SurrenderRitualView::SurrenderRitualView(const HardBlockSession &sessionSnapshot, const QColor &auraColor,
                                         std::function<void()> onConfirmSurrender, AppBlocker *blocker, QWidget *parent)
    : QWidget(parent)
    , m_session(sessionSnapshot)
    , m_auraColor(auraColor)
    , m_onConfirmSurrender(std::move(onConfirmSurrender))
    , m_blocker(blocker)
    , m_ticker(this, 16ms)
{
    setObjectName(QStringLiteral("SurrenderRitualView"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kBottomPadding);
    column->setSpacing(24);
    m_indicator = buildIndicator();
    column->addWidget(m_indicator);
    column->addStretch(1);

    m_stageArea = new QWidget;
    m_stageArea->setAttribute(Qt::WA_TranslucentBackground);
    m_stages[0] = buildBreathStage();
    m_stages[1] = buildRealityStage();
    m_stages[2] = buildHoldStage();
    int tallest = 0;
    for (QWidget *stage : m_stages) {
        stage->setParent(m_stageArea);
        tallest = std::max(tallest, stage->sizeHint().height());
    }
    m_stageArea->setFixedHeight(tallest);
    column->addWidget(m_stageArea);
    column->addStretch(1);
    m_slot = buildInstantSlot();
    column->addWidget(m_slot);

    m_ticker.setTick([this] { frame(); });
    m_ticker.setRunning(true);

    // The session may end some other way while the ritual is open: its end time, the server, a release.
    connect(m_blocker, &AppBlocker::hardSessionChanged, this, [this] {
        if (!m_blocker->hardSession() && !m_didConfirm)
            dismiss();
    });
    connect(m_blocker, &AppBlocker::changed, this, &SurrenderRitualView::refresh);
    setStage(Stage::breath);
    refresh();
}

SurrenderRitualView::~SurrenderRitualView()
{
    m_breathTask.cancel();
    m_holdTask.cancel();
}

QWidget *SurrenderRitualView::buildIndicator()
{
    return new StageIndicator(m_auraColor);
}

QWidget *SurrenderRitualView::buildBreathStage()
{
    auto *stage = new BreathStage(&m_circle, m_auraColor);
    auto *column = new QVBoxLayout(stage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(28);
    column->addStretch(1);
    m_phaseLabel = new PlainLabel(tamsoText(phaseTiming(m_breathPhase).label), serif(30), Qt::white);
    column->addWidget(m_phaseLabel);
    column->addWidget(m_circle, 0, Qt::AlignHCenter);
    auto *bottom = new QVBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(14);
    m_breathBar = new BreathBar(m_auraColor, &m_breathProgress);
    bottom->addWidget(m_breathBar);
    bottom->addWidget(new PlainLabel(tamsoText(QStringLiteral("take a moment before you choose")),
                                     appFont(QStringLiteral("Outfit-Regular"), 14), white(0.55)));
    column->addLayout(bottom);
    column->addStretch(1);
    m_circle->setScale(0.5);
    return stage;
}

QWidget *SurrenderRitualView::buildRealityStage()
{
    auto *stage = new QWidget;
    stage->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(stage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    column->addStretch(1);
    column->addWidget(FocusSheetWidgets::mixedLabel(
        {{serif(30), tamsoText(QStringLiteral("before you "))}, {serif(30, true), tamsoText(QStringLiteral("decide"))}},
        Qt::white, Qt::AlignCenter));

    auto *card = new FaintPanel(18, 0.06, 0.10);
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(18, 16, 18, 16);
    rows->setSpacing(14);
    m_stakeRow = lossRow(rows, QStringLiteral("circle.circle.fill"));
    m_progressRow = lossRow(rows, QStringLiteral("chart.line.uptrend.xyaxis"));
    column->addWidget(card);

    auto *buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    FocusActionButton::Style wait = FocusActionButton::accentStyle(m_auraColor);
    wait.gloss = false;
    m_waitButton = new FocusActionButton(tamsoText(QStringLiteral("hold on, i'll wait")), wait);
    buttons->addWidget(m_waitButton);
    m_releaseAnyway = new TextButton(tamsoText(QStringLiteral("i understand, release anyway →")),
                                     appFont(QStringLiteral("Outfit-Medium"), 13), white(0.45), true);
    buttons->addWidget(m_releaseAnyway, 0, Qt::AlignHCenter);
    column->addLayout(buttons);
    column->addStretch(1);

    connect(m_waitButton, &QAbstractButton::clicked, this, &SurrenderRitualView::waitInstead);
    connect(m_releaseAnyway, &QAbstractButton::clicked, this, &SurrenderRitualView::goToHold);
    return stage;
}

QWidget *SurrenderRitualView::buildHoldStage()
{
    auto *stage = new QWidget;
    stage->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(stage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(28);
    column->addStretch(1);
    column->addWidget(FocusSheetWidgets::mixedLabel({{serif(30), tamsoText(QStringLiteral("one"))},
                                                     {serif(30, true), tamsoText(QStringLiteral(" last"))},
                                                     {serif(30), tamsoText(QStringLiteral(" moment"))}},
                                                    Qt::white, Qt::AlignCenter));
    column->addWidget(new PlainLabel(tamsoText(QStringLiteral("press and hold for 3 seconds to confirm")),
                                     appFont(QStringLiteral("Outfit-Regular"), 14), white(0.55)));
    m_holdCircle = new HoldCircle(this, m_auraColor);
    column->addWidget(m_holdCircle, 0, Qt::AlignHCenter);
    m_holdCaption = new PlainLabel(tamsoText(QStringLiteral("%@ tokens gone"), thinSpaced(m_session.stakedTokens)),
                                   appFont(QStringLiteral("Outfit-SemiBold"), 13), white(0.45));
    column->addWidget(m_holdCaption);
    m_goBack = new TextButton(tamsoText(QStringLiteral("← go back")), appFont(QStringLiteral("Outfit-Medium"), 13),
                              white(0.55), false);
    column->addWidget(m_goBack, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(m_goBack, &QAbstractButton::clicked, this, &SurrenderRitualView::goBack);
    return stage;
}

QWidget *SurrenderRitualView::buildInstantSlot()
{
    auto *slot = new QWidget;
    slot->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(slot);
    column->setContentsMargins(0, 0, 0, 0);
    m_instantMessage = new PlainLabel(QString(), appFont(QStringLiteral("Outfit-Regular"), 12), white(0.55));
    m_instantMessage->setWordWrap(true);
    column->addWidget(m_instantMessage);
    auto *link = new InstantLink;
    m_instantLink = link;
    column->addWidget(link, 0, Qt::AlignHCenter);
    // Room for a message of two lines, so the stages above never jump.
    slot->setFixedHeight(int(std::ceil(2 * QFontMetricsF(appFont(QStringLiteral("Outfit-Regular"), 12)).height())));
    connect(link, &QAbstractButton::clicked, this, &SurrenderRitualView::clickInstantRelease);
    return slot;
}

double SurrenderRitualView::breathScale() const
{
    if (m_scaleSeconds <= 0)
        return m_scaleTo;
    const double t = std::clamp((FrameTicker::monotonicSeconds() - m_scaleStart) / m_scaleSeconds, 0.0, 1.0);
    return m_scaleFrom + (m_scaleTo - m_scaleFrom) * QEasingCurve(m_scaleCurve).valueForProgress(t);
}

double SurrenderRitualView::shownHoldProgress() const
{
    if (m_runBackStart < 0)
        return m_holdProgress;
    const double t = std::clamp((FrameTicker::monotonicSeconds() - m_runBackStart) / 0.25, 0.0, 1.0);
    return m_runBackFrom * (1 - QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t));
}

bool SurrenderRitualView::instantLinkShown() const
{
    return !m_instantError && m_blocker->effectiveBalance() >= m_session.stakedTokens;
}

QString SurrenderRitualView::instantSlotText() const
{
    if (m_instantError)
        return instantErrorMessage(*m_instantError, m_session.stakedTokens, Clock::current().nowSeconds());
    if (instantLinkShown())
        return m_instantInFlight ? QString() : instantLinkText(m_instantPending, m_session.stakedTokens);
    return {};
}

QString SurrenderRitualView::stakeRowText() const
{
    const auto [bold, rest] = stakeRowParts(m_session);
    return bold + rest;
}

QString SurrenderRitualView::progressRowText() const
{
    const auto [bold, rest] = progressRowParts(m_session, Clock::current().now());
    return bold + rest;
}

void SurrenderRitualView::refresh()
{
    m_stakeRow->setText(lossText(stakeRowParts(m_session)));
    m_progressRow->setText(lossText(progressRowParts(m_session, Clock::current().now())));

    m_instantMessage->setVisible(m_instantError.has_value());
    if (m_instantError)
        m_instantMessage->setText(instantSlotText());
    auto *link = static_cast<InstantLink *>(m_instantLink);
    link->setVisible(instantLinkShown());
    link->setEnabled(!m_instantInFlight);
    link->setLook(instantLinkText(m_instantPending, m_session.stakedTokens), m_instantPending ? 0.55 : 0.30,
                  m_instantInFlight);
    static_cast<HoldCircle *>(m_holdCircle)->refresh();
    m_phaseLabel->setText(tamsoText(phaseTiming(m_breathPhase).label));
}

void SurrenderRitualView::frame()
{
    if (m_stage == Stage::breath) {
        m_circle->setScale(breathScale());
        m_stages[0]->update();
    }
    if (m_runBackStart >= 0) {
        if (FrameTicker::monotonicSeconds() - m_runBackStart >= 0.25)
            m_runBackStart = -1;
        m_holdCircle->update();
    }
    if (!static_cast<StageIndicator *>(m_indicator)->isSettled())
        m_indicator->update();
    if (static_cast<InstantLink *>(m_instantLink)->isBusy())
        m_instantLink->update();

    // The stage content moving in from the trailing edge, the old one leaving towards it.
    const QRect area = m_stageArea->rect();
    double e = 1;
    if (m_transitionStart >= 0) {
        const double t = (FrameTicker::monotonicSeconds() - m_transitionStart) / m_transitionSeconds;
        e = QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(std::clamp(t, 0.0, 1.0));
        if (t >= 1)
            m_transitionStart = -1;
    }
    for (int i = 0; i < 3; ++i) {
        QWidget *stage = m_stages[i];
        const bool current = i == int(m_stage);
        const bool leaving = m_transitionStart >= 0 && i == int(m_previousStage) && !current;
        stage->setVisible(current || leaving);
        if (!current && !leaving)
            continue;
        const double shift = current ? 1 - e : e;
        stage->setGeometry(area.translated(int(std::round(shift * area.width())), 0));
        const double opacity = current ? e : 1 - e;
        if (opacity >= 1) {
            stage->setGraphicsEffect(nullptr);
        } else {
            auto *effect = qobject_cast<QGraphicsOpacityEffect *>(stage->graphicsEffect());
            if (!effect) {
                effect = new QGraphicsOpacityEffect(stage);
                stage->setGraphicsEffect(effect);
            }
            effect->setOpacity(opacity);
        }
    }
}

void SurrenderRitualView::setStage(Stage stage)
{
    const bool changed = stage != m_stage;
    m_previousStage = m_stage;
    m_stage = stage;
    const bool animate = changed && isVisible();
    m_transitionSeconds = stage == Stage::reality && m_previousStage == Stage::breath ? 0.35 : 0.3;
    m_transitionStart = animate ? FrameTicker::monotonicSeconds() : -1;
    static_cast<StageIndicator *>(m_indicator)->setStage(int(stage), animate);
    // The sheet may be closed with Escape, except while the user is on the hold.
    if (Sheet *sheet = Sheet::of(this))
        sheet->setDismissible(stage != Stage::hold);
    refresh();
    frame();
}

void SurrenderRitualView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.setShown(true);
    if (Sheet *sheet = Sheet::of(this))
        sheet->setDismissible(m_stage != Stage::hold);
    if (!m_breathingStarted && !event->spontaneous()) {
        m_breathingStarted = true;
        startBreathing();
    }
    frame();
}

void SurrenderRitualView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker.setShown(false);
}

void SurrenderRitualView::startBreathing()
{
    if (m_stage != Stage::breath)
        return;
    m_breathStart = monotonicNow();
    startPhase(0);
}

void SurrenderRitualView::startPhase(int index)
{
    m_phaseIndex = index;
    if (index >= cycles * 4) {
        m_breathProgress = 1;
        m_breathBar->update();
        m_breathTask = Scheduler::current().after(pauseBeforeReality, this, [this] { setStage(Stage::reality); });
        return;
    }
    m_breathPhase = BreathPhase(index % 4);
    const PhaseTiming timing = phaseTiming(m_breathPhase);
    const double now = FrameTicker::monotonicSeconds();
    m_scaleFrom = breathScale();
    m_scaleTo = timing.targetScale;
    m_scaleStart = now;
    m_scaleSeconds = seconds(timing.duration);
    m_scaleCurve = timing.curve;
    m_phaseStart = monotonicNow();
    m_phaseLabel->setText(tamsoText(timing.label));
    breathTickFired();
}

void SurrenderRitualView::breathTickFired()
{
    const std::chrono::milliseconds now = monotonicNow();
    const PhaseTiming timing = phaseTiming(m_breathPhase);
    if (now - m_phaseStart >= timing.duration) {
        startPhase(m_phaseIndex + 1);
        return;
    }
    const double total = seconds(cycleDuration) * cycles;
    m_breathProgress = std::min(seconds(now - m_breathStart) / total, 1.0);
    m_breathBar->update();
    m_breathTask = Scheduler::current().after(breathTick, this, [this] { breathTickFired(); });
}

void SurrenderRitualView::waitInstead()
{
    dismiss();
}

void SurrenderRitualView::goToHold()
{
    if (m_stage != Stage::reality)
        return;
    setStage(Stage::hold);
}

void SurrenderRitualView::goBack()
{
    if (m_stage != Stage::hold)
        return;
    m_isHolding = false;
    m_holdProgress = 0;
    m_runBackStart = -1;
    m_holdTask.cancel();
    setStage(Stage::reality);
}

void SurrenderRitualView::pressHold()
{
    if (m_isHolding || m_didConfirm || m_stage != Stage::hold)
        return;
    m_isHolding = true;
    m_runBackStart = -1;
    m_holdProgress = 0;
    m_holdStart = monotonicNow();
    m_holdTask.cancel();
    m_holdTask = Scheduler::current().every(holdTick, this, [this] { holdTickFired(); });
    static_cast<HoldCircle *>(m_holdCircle)->refresh();
}

void SurrenderRitualView::holdTickFired()
{
    if (!m_isHolding || m_didConfirm || m_stage != Stage::hold) {
        m_holdTask.cancel();
        return;
    }
    m_holdProgress = std::min(seconds(monotonicNow() - m_holdStart) / seconds(holdDuration), 1.0);
    m_holdCircle->update();
    if (m_holdProgress < 1)
        return;
    m_holdTask.cancel();
    m_didConfirm = true;
    const QPointer<SurrenderRitualView> self(this);
    if (m_onConfirmSurrender)
        m_onConfirmSurrender();
    if (!self)
        return;
    // The full ring stays a moment, so the user sees the hold complete.
    Scheduler::current().after(closeAfterConfirm, this, [this] { dismiss(); });
}

void SurrenderRitualView::releaseHold()
{
    if (m_didConfirm || m_holdProgress >= 1 || !m_isHolding)
        return;
    m_isHolding = false;
    m_holdTask.cancel();
    m_runBackFrom = m_holdProgress;
    m_runBackStart = isVisible() ? FrameTicker::monotonicSeconds() : -1;
    m_holdProgress = 0;
    static_cast<HoldCircle *>(m_holdCircle)->refresh();
}

void SurrenderRitualView::clickInstantRelease()
{
    if (m_instantInFlight || !instantLinkShown())
        return;
    if (!m_instantPending) {
        m_instantPending = true;
        refresh();
        Scheduler::current().after(instantArmDuration, this, [this] {
            m_instantPending = false;
            refresh();
        });
        return;
    }
    performInstantRelease();
}

void SurrenderRitualView::performInstantRelease()
{
    m_instantInFlight = true;
    refresh();
    m_blocker->instantReleaseHard(
        this, [this](const AppBlocker::InstantReleaseResult &result) { instantReleaseAnswered(result); });
}

void SurrenderRitualView::instantReleaseAnswered(const AppBlocker::InstantReleaseResult &result)
{
    using Kind = AppBlocker::InstantReleaseResult::Kind;
    if (result.kind == Kind::success) {
        m_didConfirm = true;
        dismiss();
        return;
    }
    if (result.kind == Kind::noActiveSession) {
        dismiss();
        return;
    }
    m_instantInFlight = false;
    m_instantPending = false;
    m_instantError = instantErrorFor(result);
    refresh();
}

void SurrenderRitualView::dismiss()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    m_breathTask.cancel();
    m_holdTask.cancel();
    if (Sheet *sheet = Sheet::of(this))
        sheet->dismiss();
    else
        emit dismissRequested();
}

void SurrenderRitualView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), Sheet::cornerRadius, Sheet::cornerRadius);
    painter.fillPath(panel, GlassPainting::black(0.88));
    QRadialGradient glow(QPointF(width() / 2.0, 0), 520);
    glow.setColorAt(0, withOpacity(m_auraColor, 0.25));
    glow.setColorAt(1, withOpacity(m_auraColor, 0));
    painter.fillPath(panel, glow);
}
