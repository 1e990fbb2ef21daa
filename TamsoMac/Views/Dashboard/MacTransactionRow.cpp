#include "TamsoMac/Views/Dashboard/MacTransactionRow.h"
#include "TamsoMac/Components/GlassPainting.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"

using GlassPainting::withAlpha;

namespace {

// The type's symbol on a faint disc of its colour.
class TypeIcon final : public QWidget
{
public:
    TypeIcon(const QString &symbol, const QColor &color, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_color(color)
    {
        setFixedSize(40, 40);
        auto *icon = new SymbolView(symbol, 16, color, this);
        icon->move((40 - icon->width()) / 2, (40 - icon->height()) / 2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(m_color, 0.2));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

} // namespace

MacTransactionRow::MacTransactionRow(const MacTokenTransaction &transaction, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MacTransactionRow"));
    const QColor color = typeColor(transaction.type);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    row->addWidget(new TypeIcon(symbol(transaction.type), color));

    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(new PlainLabel(localizedDescription(transaction.description).toLower(),
                                   appFont(QStringLiteral("Outfit-Regular"), 15), Qt::white,
                                   Qt::AlignLeft | Qt::AlignVCenter));
    const QDateTime local = transaction.date.toLocalTime();
    const QLocale locale;
    left->addWidget(new PlainLabel(locale.toString(local.date(), QLocale::ShortFormat) + QStringLiteral("    ")
                                       + locale.toString(local.time(), QLocale::ShortFormat),
                                   appFont(QStringLiteral("Outfit-Regular"), 12), withAlpha(Qt::white, 0.8),
                                   Qt::AlignLeft | Qt::AlignVCenter));
    row->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(new PlainLabel(amountText(transaction.amount), appFont(QStringLiteral("Outfit-SemiBold"), 15),
                                    color, Qt::AlignRight | Qt::AlignVCenter));
    right->addWidget(new PlainLabel(localizedCategory(transaction.category).toLower(),
                                    appFont(QStringLiteral("Outfit-Regular"), 12), withAlpha(Qt::white, 0.8),
                                    Qt::AlignRight | Qt::AlignVCenter));
    row->addLayout(right);
}

QString MacTransactionRow::symbol(MacTokenTransaction::TxType type)
{
    switch (type) {
    case MacTokenTransaction::TxType::earned:
        return QStringLiteral("arrow.up.right");
    case MacTokenTransaction::TxType::spent:
        return QStringLiteral("arrow.down.left");
    case MacTokenTransaction::TxType::bonus:
        return QStringLiteral("gift");
    case MacTokenTransaction::TxType::refund:
        return QStringLiteral("arrow.uturn.backward");
    }
    return {};
}

QColor MacTransactionRow::typeColor(MacTokenTransaction::TxType type)
{
    return type == MacTokenTransaction::TxType::spent ? AppColors::systemRed() : AppColors::brandPrimary();
}

QString MacTransactionRow::amountText(qint64 amount)
{
    return amount >= 1 ? QStringLiteral("+") + QString::number(amount) : QString::number(amount);
}

QString MacTransactionRow::localizedDescription(const QString &description)
{
    const QString prefix = QStringLiteral("Unlocked: ");
    if (description.startsWith(prefix))
        return tamsoText(prefix) + description.mid(prefix.size());
    return tamsoText(description);
}

QString MacTransactionRow::localizedCategory(const QString &category)
{
    static const QStringList known = {QStringLiteral("tamso"), QStringLiteral("hardBlock"), QStringLiteral("purchase"),
                                      QStringLiteral("bonus"), QStringLiteral("refund")};
    return known.contains(category) ? tamsoText(category) : category;
}

void MacTransactionRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withAlpha(Qt::white, 0.15), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}
