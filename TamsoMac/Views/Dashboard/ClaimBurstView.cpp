#include "TamsoMac/Views/Dashboard/ClaimBurstView.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"

ClaimBurstView::ClaimBurstView(qint64 amount, std::function<void()> onFinished, QWidget *parent)
    : QWidget(parent)
    , m_amount(amount)
    , m_onFinished(std::move(onFinished))
    , m_particles(makeParticles())
    , m_ticker(this, std::chrono::milliseconds(16))
{
    setObjectName(QStringLiteral("ClaimBurstView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

QList<ClaimBurstView::Particle> ClaimBurstView::makeParticles()
{
    QRandomGenerator *random = QRandomGenerator::global();
    const auto uniform = [random](double low, double high) { return low + random->generateDouble() * (high - low); };
    QList<Particle> particles;
    for (int i = 0; i < 36; ++i)
        particles.append(Particle {uniform(0, 1), uniform(-35, 35), uniform(90, 220), uniform(4, 8),
                                   static_cast<int>(random->bounded(static_cast<int>(colors().size()))),
                                   uniform(-4, 4)});
    return particles;
}

const QList<QColor> &ClaimBurstView::colors()
{
    static const QList<QColor> list = {AppColors::brandPrimary(), Qt::white, AppColors::systemYellow(),
                                       QColor::fromRgbF(1.0f, 0.62f, 0.04f), QColor::fromRgbF(1.0f, 0.22f, 0.37f)};
    return list;
}

double ClaimBurstView::fade(double t)
{
    return t < fadeStart ? 1.0 : std::max(0.0, 1.0 - (t - fadeStart) / (duration - fadeStart));
}

void ClaimBurstView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        m_start = FrameTicker::monotonicSeconds();
        m_finish = Scheduler::current().after(std::chrono::milliseconds(1800), this, [this] {
            m_ticker.setRunning(false);
            if (m_onFinished)
                m_onFinished();
        });
        m_ticker.setRunning(true);
    }
    m_ticker.setShown(true);
}

void ClaimBurstView::hideEvent(QHideEvent *event)
{
    m_ticker.setShown(false);
    QWidget::hideEvent(event);
}

void ClaimBurstView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double t = m_started ? FrameTicker::monotonicSeconds() - m_start : 0.0;
    const double w = width();
    const double h = height();
    if (t < duration) {
        const double opacity = fade(t);
        for (const Particle &p : std::as_const(m_particles)) {
            const double y = t * p.vy - 10;
            if (y >= h + 10)
                continue;
            painter.save();
            painter.translate(w * p.x + t * p.vx, y);
            painter.rotate(t * p.spin * 180.0 / M_PI);
            painter.setOpacity(opacity);
            painter.fillRect(QRectF(-p.size / 2, -0.3 * p.size, p.size, 0.6 * p.size), colors()[p.colorIndex]);
            painter.restore();
        }
    }

    // The number springs from 40 % to full size as it appears.
    const double pop = std::clamp(t / 0.35, 0.0, 1.0);
    const double scale = 0.4 + 0.6 * (1 - std::pow(1 - pop, 3));
    QFont font = appFont(QStringLiteral("InstrumentSerif-Regular"), 34);
    font.setBold(true);
    const QString text = QStringLiteral("+%1 ").arg(m_amount) + QString::fromUcs4(U"\U0001FA99");
    painter.save();
    painter.translate(w / 2, h / 2);
    painter.scale(scale, scale);
    painter.setOpacity(pop);
    painter.setFont(font);
    QColor glow = AppColors::brandPrimary();
    glow.setAlphaF(0.12f);
    painter.setPen(glow);
    for (const QPointF offset : {QPointF(-2, 0), QPointF(2, 0), QPointF(0, -2), QPointF(0, 2)})
        painter.drawText(QRectF(-w / 2, -40, w, 80).translated(offset), Qt::AlignCenter, text);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(-w / 2, -40, w, 80), Qt::AlignCenter, text);
    painter.restore();
}
