#include "TamsoMac/Components/MacAuraIcon.h"

#include <QPainter>

#include "TamsoMac/Components/MacAuraIconResolver.h"

MacAuraIcon::MacAuraIcon(const QString &base, qint64 streak, QWidget *parent)
    : QWidget(parent)
    , m_base(base)
    , m_streak(streak)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resolve();
}

void MacAuraIcon::setBase(const QString &base)
{
    m_base = base;
    resolve();
}

void MacAuraIcon::setStreak(qint64 streak)
{
    m_streak = streak;
    resolve();
}

void MacAuraIcon::resolve()
{
    m_image = MacAuraIconResolver::image(m_base, m_streak);
    update();
}

void MacAuraIcon::paintEvent(QPaintEvent *)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
}
