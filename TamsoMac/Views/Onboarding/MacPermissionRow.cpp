#include "TamsoMac/Views/Onboarding/MacPermissionRow.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/RoundedPanel.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/Symbol.h"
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
    , m_title(
          OnboardingText::label({}, appFont(QStringLiteral("Outfit-SemiBold"), 15), Qt::white, this, Qt::AlignLeading))
    , m_subtitle(OnboardingText::label({}, appFont(QStringLiteral("Outfit-Regular"), 12), GlassPainting::white(0.5),
                                       this, Qt::AlignLeading))
    , m_grant(makeGrantButton(this))
    , m_mark(new QWidget(this))
{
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
    m_grant->setVisible(!granted);
    m_mark->setVisible(granted);
    update();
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
    const QColor rim
        = m_granted ? GlassPainting::withOpacity(AppColors::systemGreen(), 0.35) : GlassPainting::white(0.10);
    RoundedPanel::paint(&painter, QRectF(rect()), cornerRadius, GlassPainting::black(0.25), rim);
}
