#include "TamsoMac/Views/Shell/MacRoadmapSheet.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "TamsoMac/Components/ActivitySpinner.h"
#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainButton.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/QuietScrollArea.h"
#include "TamsoMac/Components/RoundedPanel.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "cloud/DocumentClient.h"

namespace {

PlainLabel *wrapped(const QString &text, const QFont &face, const QColor &color)
{
    auto *label = new PlainLabel(text, face, color, Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

MacRoadmapSheet::MacRoadmapSheet(QWidget *parent)
    : AuraSheetFrame(parent)
{
    setObjectName(QStringLiteral("MacRoadmapSheet"));
    auto *column = new QWidget();
    m_body = new QVBoxLayout(column);
    m_body->setContentsMargins(28, 20, 28, 28);
    m_body->setSpacing(14);
    auto *title = new PlainLabel(tamsoText(QStringLiteral("roadmap")), appFont("InstrumentSerif-Regular", 28),
                                 Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    title->setAlignment(Qt::AlignHCenter);
    m_body->addWidget(title);
    m_body->addStretch(1);
    setContent(new QuietScrollArea(column));
    rebuild();
}

MacRoadmapSheet::~MacRoadmapSheet()
{
    m_call.cancel();
}

MacRoadmapSheet::State MacRoadmapSheet::state() const
{
    if (m_isLoading)
        return State::loading;
    return m_loadFailed ? State::failed : State::loaded;
}

void MacRoadmapSheet::showEvent(QShowEvent *event)
{
    AuraSheetFrame::showEvent(event);
    if (!m_started) {
        m_started = true;
        load();
    }
}

void MacRoadmapSheet::load()
{
    m_isLoading = true;
    m_loadFailed = false;
    rebuild();
    // The read is tied to the sheet: closing it drops the answer, and the client's time-out ends a
    // read that never answers in the failed state.
    m_call = DocumentClient::shared()->getPublicDocument(
        {QStringLiteral("config"), QStringLiteral("feedback")}, this, [this](const CloudResult<QByteArray> &result) {
            applyResult(result.ok() ? RoadmapDocument::parse(result.value()) : std::nullopt);
        });
}

void MacRoadmapSheet::applyResult(const std::optional<RoadmapDocument> &document)
{
    // A result handed in from outside replaces a read still under way.
    m_call.cancel();
    m_started = true;
    if (document) {
        if (document->hasWhatsNew)
            m_whatsNew = document->whatsNew;
        m_pollItems = document->pollItems;
    }
    m_loadFailed = !document;
    m_isLoading = false;
    rebuild();
}

void MacRoadmapSheet::auraChanged()
{
    rebuild();
}

void MacRoadmapSheet::rebuild()
{
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_retryButton = nullptr;
    m_content = new QWidget();
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    const QColor tint = auraTint();

    switch (state()) {
    case State::loading:
        layout->addSpacing(40 - layout->spacing());
        layout->addWidget(new ActivitySpinner(ActivitySpinner::Size::small, Qt::white), 0, Qt::AlignHCenter);
        break;
    case State::failed: {
        layout->addSpacing(40 - layout->spacing());
        auto *failed = new QVBoxLayout();
        failed->setSpacing(8);
        failed->addWidget(new SymbolView(QStringLiteral("wifi.slash"), 26, GlassPainting::white(0.5)), 0,
                          Qt::AlignHCenter);
        auto *message
            = wrapped(tamsoText(QStringLiteral("couldn't load the roadmap — check your connection and try again.")),
                      appFont("Outfit-Medium", 13), GlassPainting::white(0.6));
        message->setAlignment(Qt::AlignHCenter);
        failed->addWidget(message);
        auto *retry = new PlainButton(new PlainLabel(tamsoText(QStringLiteral("retry")), appFont("Outfit-SemiBold", 13),
                                                     tint, Qt::AlignLeft | Qt::AlignVCenter));
        retry->setAccessibleName(tamsoText(QStringLiteral("retry")));
        connect(retry, &QAbstractButton::clicked, this, &MacRoadmapSheet::load);
        m_retryButton = retry;
        failed->addWidget(retry, 0, Qt::AlignHCenter);
        layout->addLayout(failed);
        break;
    }
    case State::loaded: {
        if (m_whatsNew) {
            auto *card
                = new RoundedPanel(20, GlassPainting::withOpacity(tint, 0.12), GlassPainting::withOpacity(tint, 0.25));
            card->setObjectName(QStringLiteral("WhatsNewCard"));
            auto *cardLayout = new QVBoxLayout(card);
            cardLayout->setContentsMargins(16, 16, 16, 16);
            cardLayout->setSpacing(8);
            auto *heading = new QHBoxLayout();
            heading->setSpacing(8);
            heading->addWidget(new SymbolView(QStringLiteral("sparkles"), 14, tint));
            heading->addWidget(new PlainLabel(tamsoText(QStringLiteral("what's new")).toUpper(),
                                              appFont("Outfit-SemiBold", 13), GlassPainting::white(0.55),
                                              Qt::AlignLeft | Qt::AlignVCenter));
            heading->addStretch(1);
            cardLayout->addLayout(heading);
            cardLayout->addWidget(wrapped(m_whatsNew->title, appFont("Outfit-Bold", 17), Qt::white));
            if (!m_whatsNew->body.isEmpty())
                cardLayout->addWidget(
                    wrapped(m_whatsNew->body, appFont("Outfit-Regular", 14), GlassPainting::white(0.6)));
            layout->addWidget(card);
        }
        if (!m_pollItems.isEmpty()) {
            layout->addSpacing(6);
            layout->addWidget(new PlainLabel(tamsoText(QStringLiteral("vote on what's next")),
                                             appFont("Outfit-Medium", 15), GlassPainting::white(0.55),
                                             Qt::AlignLeft | Qt::AlignVCenter));
            for (const RoadmapDocument::PollItem &item : std::as_const(m_pollItems)) {
                auto *row = new RoundedPanel(20, GlassPainting::white(0.06), Qt::transparent);
                row->setObjectName(QStringLiteral("PollRow"));
                auto *rowLayout = new QHBoxLayout(row);
                rowLayout->setContentsMargins(16, 16, 16, 16);
                rowLayout->setSpacing(12);
                auto *texts = new QVBoxLayout();
                texts->setSpacing(2);
                texts->addWidget(wrapped(item.title, appFont("Outfit-Medium", 15), Qt::white));
                if (!item.description.isEmpty())
                    texts->addWidget(
                        wrapped(item.description, appFont("Outfit-Regular", 13), GlassPainting::white(0.55)));
                rowLayout->addLayout(texts, 1);

                auto *pill = new RoundedPanel(18, GlassPainting::withOpacity(tint, 0.14), Qt::transparent);
                pill->setFixedHeight(36);
                auto *pillLayout = new QHBoxLayout(pill);
                pillLayout->setContentsMargins(14, 0, 14, 0);
                pillLayout->setSpacing(6);
                pillLayout->addWidget(new SymbolView(QStringLiteral("hand.thumbsup"), 14, tint));
                auto *count = new PlainLabel(tamsoText(QStringLiteral("%lld"), item.votes), appFont("Outfit-Bold", 15),
                                             tint, Qt::AlignLeft | Qt::AlignVCenter);
                pillLayout->addWidget(count);
                rowLayout->addWidget(pill, 0, Qt::AlignVCenter);
                layout->addWidget(row);
            }
        }
        auto *note = new RoundedPanel(16, GlassPainting::white(0.06), Qt::transparent);
        auto *noteLayout = new QHBoxLayout(note);
        noteLayout->setContentsMargins(14, 14, 14, 14);
        noteLayout->setSpacing(10);
        noteLayout->addWidget(new SymbolView(QStringLiteral("iphone"), 18, GlassPainting::white(0.7)));
        noteLayout->addWidget(wrapped(tamsoText(QStringLiteral("link your iPhone account to vote and suggest ideas.")),
                                      appFont("Outfit-Medium", 13), GlassPainting::white(0.6)),
                              1);
        layout->addSpacing(6);
        layout->addWidget(note);
        break;
    }
    }
    // Below the title, above the stretch that keeps the column at the top.
    m_body->insertWidget(1, m_content);
}
