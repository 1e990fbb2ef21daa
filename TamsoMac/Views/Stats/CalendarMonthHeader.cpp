#include "TamsoMac/Views/Stats/CalendarMonthHeader.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>

#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Views/Stats/ChevronButton.h"

CalendarMonthHeader::CalendarMonthHeader(QWidget *parent)
    : QWidget(parent)
    , m_back(new ChevronButton(QStringLiteral("chevron.left"), tamsoText(QStringLiteral("previous month")), this))
    , m_title(
          new PlainLabel(QString(), appFont(QStringLiteral("Outfit-SemiBold"), 18), Qt::white, Qt::AlignCenter, this))
    , m_forward(new ChevronButton(QStringLiteral("chevron.right"), tamsoText(QStringLiteral("next month")), this))
{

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
