#include "TamsoMac/Views/Shell/MacAboutSheet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainButton.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/QuietScrollArea.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/AppInfo.h"
#include "TamsoMac/Helpers/TextFormat.h"

namespace {

PlainLabel *paragraph(const QString &text, const QFont &face, const QColor &color)
{
    auto *label = new PlainLabel(text, face, color, Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

QWidget *section(const QString &heading, QWidget *body)
{
    auto *widget = new QWidget();
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(
        new PlainLabel(heading, appFont("Outfit-SemiBold", 16), Qt::white, Qt::AlignLeft | Qt::AlignVCenter));
    layout->addWidget(body);
    return widget;
}

QWidget *textSection(const char *heading, const char *text)
{
    return section(
        tamsoText(QString::fromUtf8(heading)),
        paragraph(tamsoText(QString::fromUtf8(text)), appFont("Outfit-Regular", 15), GlassPainting::white(0.6)));
}

} // namespace

MacAboutSheet::MacAboutSheet(MacDayStreakManager *, QWidget *parent)
    : AuraSheetFrame(parent)
{
    setObjectName(QStringLiteral("MacAboutSheet"));
    auto *column = new QWidget();
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(28, 20, 28, 24);
    layout->setSpacing(24);

    auto *title = new PlainLabel(tamsoText(QStringLiteral("about tamso")), appFont("InstrumentSerif-Regular", 28),
                                 Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(title);

    layout->addWidget(textSection(
        "what is tamso?",
        "tamso helps you build better habits by rewarding time spent away from social media. every day starts with "
        "1,440 minutes — every minute you scroll subtracts, every minute you stay off banks tamso tokens. streaks, "
        "auras, and challenges with friends turn the whole thing into a game you actually want to play."));

    struct Feature
    {
        const char *symbol;
        const char *text;
    };
    const Feature features[] = {
        {"clock.arrow.circlepath",
         "Each day you get 1,440 minutes — one for every minute on the clock. Time in your tracked apps and sites "
         "eats into that budget; what you don't spend there is what you bank toward tamso tokens."},
        {"hand.raised.fill",
         "Soft mode adds gentle pauses before your tracked apps open; hard mode locks them completely for a session "
         "you choose — no way out until the timer ends."},
        {"flame.fill",
         "Claim daily to lock your streak. Longer runs level up your aura, unlock bigger daily aura bonuses, and "
         "make your progress impossible to ignore."},
        {"sparkles",
         "Auras aren't just flair — they're milestones. As your streak grows, you unlock new looks and stack rewards "
         "that celebrate showing up offline."},
        {"iphone",
         "Link your iPhone account to sync your streak, balance, and avatar — and to start challenges with friends: "
         "commit tokens to who scrolls less or who can stay out of one app the longest."},
    };
    auto *list = new QWidget();
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(12);
    for (const Feature &feature : features) {
        auto *row = new QWidget();
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(12);
        auto *frame = new QWidget();
        frame->setFixedWidth(22);
        auto *frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(0, 2, 0, 0);
        auto *symbol = new SymbolView(QString::fromLatin1(feature.symbol), 15, auraTint());
        m_symbols.append(symbol);
        frameLayout->addWidget(symbol, 0, Qt::AlignHCenter);
        frameLayout->addStretch(1);
        rowLayout->addWidget(frame);
        rowLayout->addWidget(paragraph(tamsoText(QString::fromUtf8(feature.text)), appFont("Outfit-Regular", 14),
                                       GlassPainting::white(0.6)),
                             1);
        listLayout->addWidget(row);
    }
    layout->addWidget(section(tamsoText(QStringLiteral("how it works")), list));

    layout->addWidget(textSection(
        "what makes tamso different?",
        "most apps just cap your screen time. tamso turns 1,440 minus social minutes into currency: tokens, streaks, "
        "auras, and challenges with friends. restriction becomes a high-score loop — you feel momentum every time "
        "you choose real life over the infinite feed."));
    layout->addWidget(textSection(
        "what you'll achieve",
        "by using tamso consistently, you'll develop healthier digital habits, reduce social media dependency, build "
        "stronger real-life connections, and create more time for activities that truly matter. your streaks become "
        "a visual reminder of your commitment to living more intentionally."));

    auto *label = new PlainLabel(tamsoText(QStringLiteral("more info")), appFont("Outfit-Bold", 15), Qt::white,
                                 Qt::AlignLeft | Qt::AlignVCenter);
    label->setAlignment(Qt::AlignCenter);
    m_moreInfo = new PlainButton(label);
    m_moreInfo->setAccessibleName(label->text());
    m_moreInfo->setFixedHeight(48);
    m_moreInfo->setBackground([](QPainter *painter, const QRectF &box, bool pressed) {
        const QPainterPath shape = GlassPainting::continuousRoundedRect(box, 16);
        const QColor tint = auraTint();
        painter->fillPath(shape, pressed ? tint.darker(115) : tint);
        QLinearGradient sheen(box.topLeft(), QPointF(box.left(), box.center().y()));
        sheen.setColorAt(0, GlassPainting::white(0.22));
        sheen.setColorAt(1, Qt::transparent);
        painter->fillPath(shape, sheen);
    });
    connect(m_moreInfo, &QAbstractButton::clicked, this, [] { AppInfo::openAddress(AppInfo::websiteAddress()); });
    layout->addWidget(m_moreInfo);

    auto *version = new PlainLabel(versionLine(), appFont("Outfit-Regular", 12), GlassPainting::white(0.4),
                                   Qt::AlignLeft | Qt::AlignVCenter);
    version->setWordWrap(true);
    version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    version->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(version);

    setContent(new QuietScrollArea(column));
}

QString MacAboutSheet::versionLine()
{
    // The running version, as the settings page shows it, not a fixed text that goes stale.
    return tamsoText(QStringLiteral("tamso for Linux %@"), AppInfo::appVersion());
}

void MacAboutSheet::auraChanged()
{
    const QColor tint = auraTint();
    for (SymbolView *symbol : m_symbols)
        symbol->setColor(tint);
    m_moreInfo->update();
}
