#include "TamsoMac/Views/Focus/ActiveHardCard.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Helpers/TabularDigits.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Focus/FocusActionButton.h"
#include "TamsoMac/Views/Focus/FocusModeCard.h"
#include "platform/Clock.h"

using GlassPainting::white;
using GlassPainting::withOpacity;

namespace {

QFont countdownFont()
{
    return appFont(QStringLiteral("Outfit-Bold"), 40);
}

// The time left in large figures that keep their places as they count down.
class Countdown final : public QWidget
{
public:
    Countdown()
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(int(std::ceil(QFontMetricsF(countdownFont()).height())));
    }

    void setText(const QString &text)
    {
        if (text == m_text)
            return;
        m_text = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = countdownFont();
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const qreal w = TabularDigits::width(metrics, m_text);
        TabularDigits::draw(painter, metrics, QPointF((width() - w) / 2, metrics.ascent()), m_text);
    }

private:
    QString m_text;
};

FocusActionButton::Style exitStyle(const QString &fontName, const QColor &foreground, const QColor &fill,
                                   const QColor &outline)
{
    FocusActionButton::Style style;
    style.font = appFont(fontName, 13);
    style.foreground = foreground;
    style.fill = fill;
    style.outline = outline;
    style.cornerRadius = 12;
    style.verticalPadding = 11;
    return style;
}

} // namespace

ActiveHardCard::Content ActiveHardCard::content(const HardBlockSession &session, const QDateTime &now, qint64 siteCount)
{
    const qint64 stake = session.stakedTokens;
    const qint64 plannedMinutes = session.startDate.secsTo(session.endDate) / 60;
    const qint64 bonus = session.settlesViaServer ? 0 : AppBlocker::hardBonusPercent(plannedMinutes);
    Content c;
    c.remaining = session.remainingFormatted();
    if (bonus > 0)
        c.stakeLine = tamsoText(QStringLiteral("%@ staked · hold and earn %@"), thinSpaced(stake),
                                thinSpaced(AppBlocker::hardPayout(stake, bonus)));
    else
        c.stakeLine = tamsoText(QStringLiteral("%@ staked · hold to get them back"), thinSpaced(stake));
    c.blockedLine
        = tamsoText(QStringLiteral("%@ blocked"), appsAndSitesText(session.blockedBundleIds.size(), siteCount));
    c.offersCancel = now < session.gracePeriodEnd;
    c.surrenderText = tamsoText(QStringLiteral("surrender — lose %@ tokens"), thinSpaced(stake));
    return c;
}

ActiveHardCard::ActiveHardCard(AppBlocker *blocker, QWidget *parent)
    : QWidget(parent)
    , m_blocker(blocker)
    , m_card(new FocusModeCard(tamsoText(QStringLiteral("hard")), QStringLiteral("lock.fill")))
    , m_remaining(new Countdown)
    , m_stakeLine(new PlainLabel(QString(), appFont(QStringLiteral("Outfit-Regular"), 13), white(0.6)))
    , m_blockedLine(new PlainLabel(QString(), appFont(QStringLiteral("Outfit-Regular"), 12), white(0.45)))
    , m_cancel(new FocusActionButton(tamsoText(QStringLiteral("cancel — free within grace period")),
                                     exitStyle(QStringLiteral("Outfit-SemiBold"), white(0.85), white(0.08), QColor())))
    , m_surrender(new FocusActionButton(
          QString(),
          exitStyle(QStringLiteral("Outfit-Medium"), withOpacity(AppColors::systemRed(), 0.7),
                    withOpacity(AppColors::systemRed(), 0.10), withOpacity(AppColors::systemRed(), 0.20))))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_card->setActive(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    QVBoxLayout *content = m_card->contentLayout();

    auto *live = new QVBoxLayout;
    live->setContentsMargins(0, 0, 0, 0);
    live->setSpacing(12);
    live->addWidget(m_remaining);
    m_stakeLine->setWordWrap(true);
    live->addWidget(m_stakeLine);
    live->addWidget(m_blockedLine);
    content->addLayout(live);
    content->addWidget(m_cancel);
    content->addWidget(m_surrender);

    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        // After the grace period the blocker refuses and nothing changes; the next tick swaps the button.
        m_blocker->cancelHardWithinGrace();
    });
    connect(m_surrender, &QAbstractButton::clicked, this, &ActiveHardCard::surrenderRequested);
}

void ActiveHardCard::refresh(const HardBlockSession &session, const QColor &auraColor)
{
    m_shown = content(session, Clock::current().now(), m_blocker->softConfig().allBlockedDomains().size());
    m_card->setAuraColor(auraColor);
    static_cast<Countdown *>(m_remaining)->setText(m_shown.remaining);
    m_stakeLine->setText(m_shown.stakeLine);
    m_blockedLine->setText(m_shown.blockedLine);
    m_surrender->setText(m_shown.surrenderText);
    m_cancel->setVisible(m_shown.offersCancel);
    m_surrender->setVisible(!m_shown.offersCancel);
}
