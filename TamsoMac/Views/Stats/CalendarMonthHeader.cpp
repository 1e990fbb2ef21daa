#include "TamsoMac/Views/Stats/CalendarMonthHeader.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/Symbol.h"

namespace {

// A chevron in a 44-point square: white, or dimmed while disabled.
class ChevronButton final : public QAbstractButton
{
public:
    ChevronButton(const QString &symbol, const QString &name, QWidget *parent)
        : QAbstractButton(parent)
        , m_symbol(symbol)
    {
        setFixedSize(44, 44);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(name);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Symbol::paint(&painter, QRectF(14, 14, 16, 16), m_symbol,
                      isEnabled() ? QColor(Qt::white) : GlassPainting::white(0.35));
    }

private:
    QString m_symbol;
};

} // namespace

CalendarMonthHeader::CalendarMonthHeader(QWidget *parent)
    : QWidget(parent)
    , m_back(new ChevronButton(QStringLiteral("chevron.left"), tamsoText(QStringLiteral("previous month")), this))
    , m_title(new QLabel(this))
    , m_forward(new ChevronButton(QStringLiteral("chevron.right"), tamsoText(QStringLiteral("next month")), this))
{
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(appFont(QStringLiteral("Outfit-SemiBold"), 18));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(palette);
    m_title->setAlignment(Qt::AlignCenter);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 8);
    layout->addWidget(m_back);
    layout->addStretch(1);
    layout->addWidget(m_title);
    layout->addStretch(1);
    layout->addWidget(m_forward);

    connect(m_back, &QAbstractButton::clicked, this, &CalendarMonthHeader::back);
    connect(m_forward, &QAbstractButton::clicked, this, &CalendarMonthHeader::forward);
}

void CalendarMonthHeader::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString CalendarMonthHeader::title() const
{
    return m_title->text();
}

void CalendarMonthHeader::setCanGoBack(bool can)
{
    m_back->setEnabled(can);
}

void CalendarMonthHeader::setCanGoForward(bool can)
{
    m_forward->setEnabled(can);
}
