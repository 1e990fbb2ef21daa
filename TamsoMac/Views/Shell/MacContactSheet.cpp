#include "TamsoMac/Views/Shell/MacContactSheet.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainButton.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/AppInfo.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "platform/Scheduler.h"

namespace {

constexpr int kButtonWidth = 280;

void fillRoundedRect(QPainter *painter, const QRectF &box, const QColor &color)
{
    painter->fillPath(GlassPainting::continuousRoundedRect(box, 14), color);
}

} // namespace

MacContactSheet::MacContactSheet(QWidget *parent)
    : AuraSheetFrame(parent)
{
    setObjectName(QStringLiteral("MacContactSheet"));
    const QString address = AppInfo::supportEmail();

    auto *content = new QWidget();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    column->addStretch(1);
    column->addWidget(new SymbolView(QStringLiteral("envelope.fill"), 40, AppColors::brandPrimary()), 0,
                      Qt::AlignHCenter);
    column->addWidget(new PlainLabel(tamsoText(QStringLiteral("contact us")), appFont("InstrumentSerif-Regular", 30),
                                     Qt::white, Qt::AlignLeft | Qt::AlignVCenter),
                      0, Qt::AlignHCenter);

    auto *texts = new QVBoxLayout();
    texts->setSpacing(6);
    auto *lead = new PlainLabel(tamsoText(QStringLiteral("we read every message")), appFont("Outfit-SemiBold", 15),
                                GlassPainting::white(0.85), Qt::AlignLeft | Qt::AlignVCenter);
    lead->setWordWrap(true);
    lead->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto *body
        = new PlainLabel(tamsoText(QStringLiteral("questions, feedback, or just say hi — we're here.")),
                         appFont("Outfit-Regular", 13), GlassPainting::white(0.55), Qt::AlignLeft | Qt::AlignVCenter);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    texts->addWidget(lead);
    texts->addWidget(body);
    column->addLayout(texts);

    auto *mailContent = new QWidget();
    auto *mailRow = new QHBoxLayout(mailContent);
    mailRow->setContentsMargins(0, 0, 0, 0);
    mailRow->setSpacing(8);
    mailRow->addStretch(1);
    mailRow->addWidget(new SymbolView(QStringLiteral("paperplane.fill"), 13, Qt::white));
    auto *mailText = new PlainLabel(tamsoText(QStringLiteral("write to %@"), address), appFont("Outfit-Bold", 14),
                                    Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    mailRow->addWidget(mailText);
    mailRow->addStretch(1);
    m_mailButton = new PlainButton(mailContent);
    m_mailButton->setAccessibleName(mailText->text());
    m_mailButton->setContentMargins(QMargins(12, 12, 12, 12));
    m_mailButton->setBackground([](QPainter *painter, const QRectF &box, bool pressed) {
        fillRoundedRect(painter, box, pressed ? AppColors::brandPrimary().darker(115) : AppColors::brandPrimary());
    });
    m_mailButton->setMaximumWidth(kButtonWidth);

    m_copyLabel
        = new PlainLabel(QString(), appFont("Outfit-SemiBold", 13), Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    m_copyLabel->setAlignment(Qt::AlignCenter);
    m_copyButton = new PlainButton(m_copyLabel);
    m_copyButton->setContentMargins(QMargins(12, 10, 12, 10));
    m_copyButton->setBackground([](QPainter *painter, const QRectF &box, bool pressed) {
        fillRoundedRect(painter, box, GlassPainting::white(pressed ? 0.14 : 0.08));
    });
    m_copyButton->setMaximumWidth(kButtonWidth);

    auto *buttons = new QVBoxLayout();
    buttons->setSpacing(10);
    buttons->addWidget(m_mailButton, 0, Qt::AlignHCenter);
    buttons->addWidget(m_copyButton, 0, Qt::AlignHCenter);
    m_mailButton->setMinimumWidth(kButtonWidth);
    m_copyButton->setMinimumWidth(kButtonWidth);
    column->addLayout(buttons);
    column->addStretch(1);
    setContent(content);

    connect(m_mailButton, &QAbstractButton::clicked, this, &MacContactSheet::writeMail);
    connect(m_copyButton, &QAbstractButton::clicked, this, &MacContactSheet::copyAddress);
    setCopied(false);
}

QString MacContactSheet::mailLink(const QString &address)
{
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=")
        + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("tamso for Linux")));
}

void MacContactSheet::writeMail()
{
    AppInfo::openAddress(mailLink(AppInfo::supportEmail()));
}

void MacContactSheet::copyAddress()
{
    QGuiApplication::clipboard()->setText(AppInfo::supportEmail(), QClipboard::Clipboard);
    setCopied(true);
    // Each press has its own reset; the sheet going away takes it along.
    Scheduler::current().after(copiedDuration, this, [this] { setCopied(false); });
}

void MacContactSheet::setCopied(bool copied)
{
    m_copied = copied;
    const QString text = tamsoText(copied ? QStringLiteral("copied!") : QStringLiteral("copy email address"));
    m_copyLabel->setText(text);
    m_copyLabel->setColor(copied ? AppColors::brandPrimary() : GlassPainting::white(0.6));
    m_copyButton->setAccessibleName(text);
}
