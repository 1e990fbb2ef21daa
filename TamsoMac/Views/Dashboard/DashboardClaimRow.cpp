#include "TamsoMac/Views/Dashboard/DashboardClaimRow.h"
#include "TamsoMac/Components/GlassPainting.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"

using GlassPainting::white;

namespace {

// The full-width claim button: the label and the amount side by side on the brand colour.
class ClaimButton final : public QAbstractButton
{
public:
    ClaimButton(const QString &label, const QString &amount, QWidget *parent = nullptr)
        : QAbstractButton(parent)
        , m_label(label)
        , m_amount(amount)
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(10 + 20 + 10);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(label + QLatin1Char(' ') + amount);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = AppColors::brandPrimary();
        if (isDown())
            fill = fill.darker(112);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
        const QFont labelFont = appFont(QStringLiteral("Outfit-SemiBold"), 14);
        const QFont amountFont = appFont(QStringLiteral("Outfit-Bold"), 14);
        const qreal labelWidth = QFontMetricsF(labelFont).horizontalAdvance(m_label);
        const qreal amountWidth = QFontMetricsF(amountFont).horizontalAdvance(m_amount);
        const qreal left = (width() - labelWidth - 8 - amountWidth) / 2;
        painter.setPen(Qt::white);
        painter.setFont(labelFont);
        painter.drawText(QRectF(left, 0, labelWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_label);
        painter.setFont(amountFont);
        painter.drawText(QRectF(left + labelWidth + 8, 0, amountWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         m_amount);
    }

private:
    QString m_label;
    QString m_amount;
};

} // namespace

DashboardClaimRow::DashboardClaimRow(const DailyClaim &claim, const QColor &auraColor, std::function<void()> onClaim,
                                     QWidget *parent)
    : QWidget(parent)
    , m_row(claim.row())
{
    setObjectName(QStringLiteral("DashboardClaimRow"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const auto line = [&](const QString &symbol, const QColor &symbolColor, const QString &key) {
        layout->setContentsMargins(0, 6, 0, 6);
        layout->addStretch(1);
        layout->addWidget(new SymbolView(symbol, 12, symbolColor));
        layout->addWidget(new PlainLabel(tamsoText(key), appFont(QStringLiteral("Outfit-Medium"), 12), white(0.55)));
        layout->addStretch(1);
    };
    switch (m_row) {
    case DailyClaim::Row::claimButton: {
        const QString label = tamsoText(claim.isWelcomeClaim() ? QStringLiteral("claim welcome bonus")
                                                               : QStringLiteral("claim rewards"));
        auto *button = new ClaimButton(
            label, QStringLiteral("+%1 ").arg(claim.unclaimedTotal()) + QString::fromUcs4(U"\U0001FA99"));
        connect(button, &QAbstractButton::clicked, this, [onClaim = std::move(onClaim)] {
            if (onClaim)
                onClaim();
        });
        m_button = button;
        layout->addWidget(button);
        break;
    }
    case DailyClaim::Row::claimed:
        line(QStringLiteral("checkmark.seal.fill"), AppColors::brandPrimary(),
             QStringLiteral("claimed to your balance"));
        break;
    case DailyClaim::Row::phone:
        line(QStringLiteral("iphone"), auraColor, QStringLiteral("claim on your iphone"));
        break;
    case DailyClaim::Row::noData:
        layout->setContentsMargins(0, 4, 0, 4);
        layout->addWidget(new PlainLabel(tamsoText(QStringLiteral("no data yet — tamso starts counting today")),
                                         appFont(QStringLiteral("Outfit-Regular"), 11), white(0.35)));
        break;
    case DailyClaim::Row::none:
        break;
    }
}
