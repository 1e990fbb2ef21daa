#include "TamsoMac/Views/Social/MacLinkAccountView.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/GlassShadowEffect.h"
#include "TamsoMac/Components/MacFocusModePill.h"
#include "TamsoMac/Components/PlainButton.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/RoundedPanel.h"
#include "TamsoMac/Components/StackBox.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Components/WidthCap.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"

using GlassPainting::white;
using GlassPainting::withOpacity;

namespace {

// Where a label puts its text in the room it is given, unless a screen says otherwise.
constexpr Qt::Alignment kLeading = Qt::AlignLeft | Qt::AlignVCenter;

constexpr qreal kConnectCorner = 16;

// "connect account" on a rounded plate that runs from the aura colour to a darker shade of it.
class ConnectLabel final : public QWidget
{
public:
    ConnectLabel(const QColor &aura, qreal opacity)
        : m_aura(aura)
        , m_opacity(opacity)
        , m_text(tamsoText(QStringLiteral("connect account")))
        , m_font(appFont(QStringLiteral("Outfit-Bold"), 15))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAccessibleName(m_text);
        setFixedSize(sizeHint());
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(m_font);
        return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))) + 2 * 28,
                     int(std::ceil(metrics.height())) + 2 * 12);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(m_opacity);
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath shape = GlassPainting::continuousRoundedRect(area, kConnectCorner);
        painter.fillPath(shape,
                         GlassPainting::diagonalGradient(area, {m_aura, MacFocusModePill::darkened(m_aura, 0.65)}));
        painter.setPen(QPen(white(0.3), 1));
        painter.drawPath(shape);
        painter.setFont(m_font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
    }

private:
    QColor m_aura;
    qreal m_opacity;
    QString m_text;
    QFont m_font;
};

// The plate's soft shadow in the aura colour, fading with the plate.
void addConnectShadow(QWidget *widget, const QColor &aura, qreal opacity)
{
    auto *effect = new GlassShadowEffect(widget);
    effect->setCornerRadius(kConnectCorner);
    effect->setShadows({{withOpacity(aura, 0.4 * opacity), 8, QPointF(0, 2)}});
    widget->setGraphicsEffect(effect);
}

} // namespace

MacLinkAccountView::MacLinkAccountView(const QString &icon, const QString &title, const QString &subtitle,
                                       const QColor &auraColor, std::function<void()> onConnect, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_title(title)
    , m_subtitle(subtitle)
    , m_auraColor(auraColor)
    , m_onConnect(std::move(onConnect))
{
    setObjectName(QStringLiteral("MacLinkAccountView"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(0);
    // The free height goes one part above the content and two below, so it sits a little high.
    layout->addStretch(1);
    layout->addWidget(buildIconTile(), 0, Qt::AlignHCenter);
    layout->addSpacing(24);

    auto *titleLabel = new PlainLabel(m_title, appFont(QStringLiteral("InstrumentSerif-Regular"), 30), Qt::white);
    titleLabel->setObjectName(QStringLiteral("linkTitle"));
    layout->addWidget(titleLabel);
    layout->addSpacing(8);

    auto *subtitleLabel
        = new PlainLabel(m_subtitle, appFont(QStringLiteral("Outfit-Regular"), 14), white(0.6), kLeading);
    subtitleLabel->setObjectName(QStringLiteral("linkSubtitle"));
    subtitleLabel->setCentredParagraph();
    layout->addWidget(new WidthCap(subtitleLabel, 360));
    layout->addSpacing(28);

    layout->addWidget(buildLinkingCard());
    layout->addStretch(2);
}

QWidget *MacLinkAccountView::buildIconTile()
{
    auto *tile = new RoundedPanel(22, white(0.06), white(0.12));
    tile->setFixedSize(84, 84);
    auto *layout = new QVBoxLayout(tile);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *symbol = new SymbolView(m_icon, 34, m_auraColor);
    symbol->setObjectName(QStringLiteral("linkIcon"));
    auto *glow = new QGraphicsDropShadowEffect(symbol);
    glow->setColor(withOpacity(m_auraColor, 0.5));
    glow->setBlurRadius(10);
    glow->setOffset(0, 0);
    symbol->setGraphicsEffect(glow);
    layout->addWidget(symbol, 0, Qt::AlignCenter);
    return tile;
}

QWidget *MacLinkAccountView::buildLinkingCard()
{
    auto *card = new RoundedPanel(24, white(0.05), white(0.1));
    card->setObjectName(QStringLiteral("linkCard"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(14);

    auto *devices = new StackBox(StackBox::Axis::row, 12);
    QBoxLayout *deviceRow = devices->stack();
    deviceRow->addWidget(new SymbolView(QStringLiteral("iphone.gen3"), 20, white(0.85)), 0, Qt::AlignVCenter);
    deviceRow->addWidget(new SymbolView(QStringLiteral("arrow.left.arrow.right"), 12, m_auraColor), 0,
                         Qt::AlignVCenter);
    deviceRow->addWidget(new SymbolView(QStringLiteral("macbook"), 20, white(0.85)), 0, Qt::AlignVCenter);
    layout->addWidget(devices, 0, Qt::AlignHCenter);

    auto *heading = new PlainLabel(tamsoText(QStringLiteral("link your account with the tamso app")),
                                   appFont(QStringLiteral("Outfit-SemiBold"), 16), Qt::white);
    heading->setCentredParagraph();
    layout->addWidget(heading);

    auto *explanation = new PlainLabel(tamsoText(QStringLiteral("sign in with the same account you use in tamso on "
                                                                "iphone — your streak, tokens and friends will sync "
                                                                "here.")),
                                       appFont(QStringLiteral("Outfit-Regular"), 13), white(0.6));
    explanation->setObjectName(QStringLiteral("linkExplanation"));
    explanation->setCentredParagraph();
    layout->addWidget(new WidthCap(explanation, 320));

    if (m_onConnect) {
        m_connectLabel = new ConnectLabel(m_auraColor, 1.0);
        auto *button = new PlainButton(m_connectLabel);
        button->setObjectName(QStringLiteral("connectButton"));
        button->setAccessibleName(m_connectLabel->accessibleName());
        addConnectShadow(button, m_auraColor, 1.0);
        connect(button, &QAbstractButton::clicked, this, [this] {
            if (m_onConnect)
                m_onConnect();
        });
        m_connectButton = button;
        layout->addWidget(button, 0, Qt::AlignHCenter);
    } else {
        m_connectLabel = new ConnectLabel(m_auraColor, inertConnectOpacity);
        addConnectShadow(m_connectLabel, m_auraColor, inertConnectOpacity);
        layout->addWidget(m_connectLabel, 0, Qt::AlignHCenter);
        m_comingSoonLabel = new PlainLabel(tamsoText(QStringLiteral("coming soon")),
                                           appFont(QStringLiteral("Outfit-Medium"), 11), white(0.4));
        m_comingSoonLabel->setObjectName(QStringLiteral("comingSoon"));
        layout->addWidget(m_comingSoonLabel);
    }
    return new WidthCap(card, 420);
}
