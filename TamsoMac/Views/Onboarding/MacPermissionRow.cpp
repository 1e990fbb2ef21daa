#include "TamsoMac/Views/Onboarding/MacPermissionRow.h"

#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/RoundedPanel.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Views/Onboarding/MacIntroSceneWidget.h"
#include "TamsoMac/Views/Onboarding/MacPaintedButton.h"
#include "TamsoMac/Views/Onboarding/OnboardingText.h"

namespace {

class RowIcon final : public QWidget
{
public:
    RowIcon(const QIcon &icon, QWidget *parent)
        : QWidget(parent)
        , m_icon(icon)
    {
        setFixedSize(MacPermissionRow::iconSide, MacPermissionRow::iconSide);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF r(rect());
        if (!m_icon.isNull()) {
            // Stretched to the tile, as the browser's own icon is drawn.
            m_icon.paint(&painter, rect(), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
            return;
        }
        painter.fillPath(GlassPainting::continuousRoundedRect(r, 9),
                         GlassPainting::withOpacity(AppColors::brandPrimary(), 0.18));
        Symbol::paint(&painter, QRectF(r.center() - QPointF(7.5, 7.5), QSizeF(15, 15)), QStringLiteral("figure.wave"),
                      AppColors::brandPrimary());
    }

private:
    QIcon m_icon;
};

MacPaintedButton *makeGrantButton(QWidget *parent)
{
    const QString text = tamsoText(QStringLiteral("grant"));
    const QFont font = appFont(QStringLiteral("Outfit-SemiBold"), 13);
    const QFontMetricsF metrics(font);
    const QSize size(int(std::ceil(metrics.horizontalAdvance(text) + 32)), int(std::ceil(metrics.height() + 14)));
    auto *button = new MacPaintedButton(
        [text, font](QPainter *painter, const QRectF &rect, const MacPaintedButton *) {
            painter->fillPath(GlassPainting::capsule(rect), AppColors::brandPrimary());
            painter->setFont(font);
            painter->setPen(Qt::white);
            painter->drawText(rect, Qt::AlignCenter, text);
        },
        size, parent);
    button->setShape([](const QRectF &rect) { return GlassPainting::capsule(rect); });
    return button;
}

} // namespace

MacPermissionRow::MacPermissionRow(const QIcon &icon, std::function<void()> grant, QWidget *parent)
    : QWidget(parent)
    , m_ticker(this, std::chrono::milliseconds(16))
    , m_title(
          OnboardingText::label({}, appFont(QStringLiteral("Outfit-SemiBold"), 15), Qt::white, this, Qt::AlignLeading))
    , m_subtitle(OnboardingText::label({}, appFont(QStringLiteral("Outfit-Regular"), 12), GlassPainting::white(0.5),
                                       this, Qt::AlignLeading))
    , m_grant(makeGrantButton(this))
    , m_mark(new QWidget(this))
{
    m_ticker.setTick([this] { tick(); });
    setAttribute(Qt::WA_TranslucentBackground);
    m_grant->setObjectName(QStringLiteral("grant"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new RowIcon(icon, this), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    row->addWidget(m_grant, 0, Qt::AlignVCenter);
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    // The green mark of a granted permission: a filled check circle and the word.
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_mark->setLayout(
        OnboardingText::symbolLine(QStringLiteral("checkmark.circle.fill"), 14, tamsoText(QStringLiteral("granted")),
                                   appFont(QStringLiteral("Outfit-SemiBold"), 12), AppColors::systemGreen(), m_mark));
    m_mark->hide();
    connect(m_grant, &QAbstractButton::clicked, this, [grant = std::move(grant)] {
        if (grant)
            grant();
    });
}

void MacPermissionRow::setTexts(const QString &title, const QString &subtitle)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
}

void MacPermissionRow::setGranted(bool granted)
{
    if (granted == m_granted)
        return;
    m_granted = granted;
    if (!isVisible()) {
        // Nobody sees it: straight to the end.
        m_grant->setVisible(!granted);
        m_mark->setVisible(granted);
        m_amount.setValue(granted ? 1 : 0);
        settle();
        update();
        return;
    }
    // Both stand where the layout puts each when it shows; the one leaving keeps its last place.
    QWidget *leaving = granted ? m_grant : m_mark;
    QWidget *coming = granted ? m_mark : m_grant;
    if (leaving->isVisible()) {
        MacIntroSceneWidget::setFadeOpacity(leaving, 1);
        (granted ? m_grantPicture : m_markPicture) = leaving->grab();
        (granted ? m_grantPlace : m_markPlace) = leaving->geometry();
    }
    leaving->hide();
    coming->setGraphicsEffect(nullptr);
    coming->show();
    if (QLayout *row = layout())
        row->activate();
    (granted ? m_markPicture : m_grantPicture) = coming->grab();
    (granted ? m_markPlace : m_grantPlace) = coming->geometry();
    // The real control takes its place (and clicks) at once, drawn only once the motion ends.
    MacIntroSceneWidget::setFadeOpacity(coming, 0);
    m_amount.spring(granted ? 1 : 0, FrameTicker::monotonicSeconds(), springResponse, springDamping);
    m_ticker.setRunning(true);
    update();
}

double MacPermissionRow::grantedAmount() const
{
    return m_amount.value(FrameTicker::monotonicSeconds());
}

bool MacPermissionRow::isAnimating() const
{
    return !m_amount.isSettled(FrameTicker::monotonicSeconds());
}

QColor MacPermissionRow::rimColor() const
{
    return GlassPainting::mix(GlassPainting::white(0.10), GlassPainting::withOpacity(AppColors::systemGreen(), 0.35),
                              std::clamp(grantedAmount(), 0.0, 1.0));
}

void MacPermissionRow::tick()
{
    update();
    if (!isAnimating()) {
        // What is left of the swing is too small to see.
        m_amount.setValue(m_granted ? 1 : 0);
        m_ticker.setRunning(false);
        settle();
    }
}

void MacPermissionRow::settle()
{
    m_grant->setGraphicsEffect(nullptr);
    m_mark->setGraphicsEffect(nullptr);
    m_grantPicture = {};
    m_markPicture = {};
}

void MacPermissionRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The pictures' places no longer hold: the change ends here.
    if (isAnimating()) {
        m_amount.setValue(m_granted ? 1 : 0);
        m_ticker.setRunning(false);
        settle();
    }
}

void MacPermissionRow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.setShown(true);
}

void MacPermissionRow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker.setShown(false);
}

QString MacPermissionRow::title() const
{
    return m_title->text();
}

QString MacPermissionRow::subtitle() const
{
    return m_subtitle->text();
}

void MacPermissionRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    RoundedPanel::paint(&painter, QRectF(rect()), cornerRadius, GlassPainting::black(0.25), rimColor());
    if (m_grantPicture.isNull() && m_markPicture.isNull())
        return;
    const double amount = grantedAmount();
    if (!m_grantPicture.isNull()) {
        painter.setOpacity(std::clamp(1 - amount, 0.0, 1.0));
        painter.drawPixmap(m_grantPlace.topLeft(), m_grantPicture);
    }
    if (!m_markPicture.isNull() && amount > 0) {
        // The mark grows from its centre, a little past full size on the spring's swing.
        painter.save();
        painter.setOpacity(std::clamp(amount, 0.0, 1.0));
        painter.translate(QRectF(m_markPlace).center());
        painter.scale(amount, amount);
        painter.drawPixmap(
            QRectF(-m_markPlace.width() / 2.0, -m_markPlace.height() / 2.0, m_markPlace.width(), m_markPlace.height()),
            m_markPicture, QRectF(m_markPicture.rect()));
        painter.restore();
    }
}
