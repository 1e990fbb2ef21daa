#include "TamsoMac/Views/Social/MacLeaderboardPodium.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/GlassShadowEffect.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Views/Social/SocialAvatarView.h"
#include "TamsoMac/Views/Social/SocialPageParts.h"

using GlassPainting::white;
using GlassPainting::withOpacity;

namespace {

constexpr qreal kPedestalCorner = 14;

// The glass block a column stands on, tinted in its medal colour, with the place on it.
class Pedestal final : public QWidget
{
public:
    Pedestal(int place, int height, const QColor &medal)
        : m_place(QString::number(place))
        , m_medal(medal)
        , m_font(appFont("Outfit-Bold", place == 1 ? 24 : 20))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *shadow = new GlassShadowEffect(this);
        shadow->setCornerRadius(kPedestalCorner);
        shadow->setShadows({{withOpacity(medal, 0.35), 10, QPointF(0, 4)}});
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        using namespace GlassPainting;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect());
        const QPainterPath shape = continuousRoundedRect(area, kPedestalCorner);
        // The thin material, drawn as its average tone.
        painter.fillPath(shape, white(0.07));
        painter.fillPath(
            shape,
            verticalGradient(area, {withOpacity(m_medal, 0.45), withOpacity(m_medal, 0.12), withOpacity(m_medal, 0)}));
        const QRectF inner = area.adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(
            QPen(QBrush(verticalGradient(inner, {withOpacity(m_medal, 0.9), withOpacity(m_medal, 0.25)})), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(continuousRoundedRect(inner, kPedestalCorner - 0.5));

        QPainterPath text;
        // A glyph's outlines may overlap (the flag of Outfit's "1" runs into its stem): filled even-odd,
        // the overlap would be a hole, and the flag a stray mark above the stem.
        text.setFillRule(Qt::WindingFill);
        const QFontMetricsF metrics(m_font);
        text.addText(QPointF(area.center().x() - metrics.horizontalAdvance(m_place) / 2,
                             area.center().y() + (metrics.ascent() - metrics.descent()) / 2),
                     m_font, m_place);
        drawShadow(&painter, text, {withOpacity(m_medal, 0.8), 6, QPointF()});
        painter.fillPath(text, Qt::white);
    }

private:
    QString m_place;
    QColor m_medal;
    QFont m_font;
};

} // namespace

const QColor &MacLeaderboardPodium::rankGold()
{
    static const QColor color = QColor::fromRgbF(0.95f, 0.76f, 0.26f);
    return color;
}

const QColor &MacLeaderboardPodium::rankSilver()
{
    static const QColor color = QColor::fromRgbF(0.75f, 0.78f, 0.82f);
    return color;
}

const QColor &MacLeaderboardPodium::rankBronze()
{
    static const QColor color = QColor::fromRgbF(0.8f, 0.5f, 0.32f);
    return color;
}

const std::array<MacLeaderboardPodium::Column, 3> &MacLeaderboardPodium::columns()
{
    static const std::array<Column, 3> columns {{
        {1, 2, 78, rankSilver(), 46},
        {0, 1, 108, rankGold(), 58},
        {2, 3, 58, rankBronze(), 46},
    }};
    return columns;
}

std::array<std::optional<MacRankingEntry>, 3> MacLeaderboardPodium::podiumEntries(const QList<MacRankingEntry> &entries)
{
    std::array<std::optional<MacRankingEntry>, 3> top;
    for (qsizetype i = 0; i < 3 && i < entries.size(); ++i)
        top[size_t(i)] = entries.at(i);
    return top;
}

QString MacLeaderboardPodium::label(const MacRankingEntry &entry, bool isMe)
{
    return isMe ? tamsoText(QStringLiteral("you")) : entry.displayLabel();
}

MacLeaderboardPodium::MacLeaderboardPodium(const QList<MacRankingEntry> &entries, const Sources &sources,
                                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("podium"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const auto top = podiumEntries(entries);
    for (const Column &column : columns()) {
        QWidget *widget = buildColumn(top[size_t(column.entryIndex)], column, sources);
        widget->setObjectName(QStringLiteral("place-%1").arg(column.place));
        row->addWidget(widget, 1, Qt::AlignBottom);
        m_columns.append(widget);
    }
}

QWidget *MacLeaderboardPodium::buildColumn(const std::optional<MacRankingEntry> &entry, const Column &column,
                                           const Sources &sources)
{
    const bool first = column.place == 1;
    auto *box = new QWidget();
    // The three columns share the width equally, whatever their names ask for.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (entry) {
        const bool me = sources.isMe && sources.isMe(*entry);
        auto *avatar = new SocialAvatarView(entry->currentStreak, column.avatarSize, 4, column.avatarSize + 6);
        avatar->setObjectName(QStringLiteral("podiumAvatar"));
        QImage picture;
        if (first && sources.moodImage)
            picture = sources.moodImage(*entry);
        if (picture.isNull() && sources.profileImage)
            picture = sources.profileImage(*entry);
        SocialAvatarView::Face face = SocialPageParts::rankingFace(picture);
        face.rimWidth = first ? 3 : 2.2;
        face.rimOutset = 3;
        const QRectF rimBox(QPointF(0, 0), QSizeF(column.avatarSize + 6, column.avatarSize + 6));
        face.rim = QBrush(
            GlassPainting::diagonalGradient(rimBox, {column.medal, withOpacity(column.medal, 0.55), column.medal}));
        avatar->setFace(face);
        auto *glow = new QGraphicsDropShadowEffect(avatar);
        glow->setColor(withOpacity(column.medal, 0.55));
        glow->setBlurRadius(first ? 12 : 8);
        glow->setOffset(0, 0);
        avatar->setGraphicsEffect(glow);
        layout->addWidget(avatar, 0, Qt::AlignHCenter);

        layout->addSpacing(8);
        auto *name
            = new PlainLabel(label(*entry, me), appFont(QStringLiteral("Outfit-SemiBold"), first ? 13 : 11), Qt::white);
        name->setObjectName(QStringLiteral("podiumLabel"));
        name->setElidedOneLine();
        layout->addWidget(name);
        layout->addSpacing(2);
        PlainLabel *tokens = entry->tokensEarned
            ? new PlainLabel(thinSpaced(*entry->tokensEarned), appFont(QStringLiteral("Outfit-Bold"), first ? 14 : 12),
                             column.medal)
            : new PlainLabel(tamsoText(QStringLiteral("no data")), appFont(QStringLiteral("Outfit-Regular"), 10),
                             white(0.35));
        tokens->setObjectName(QStringLiteral("podiumTokens"));
        layout->addWidget(tokens);
        layout->addSpacing(10);
    }
    auto *pedestal = new Pedestal(column.place, column.pillarHeight, column.medal);
    pedestal->setObjectName(QStringLiteral("pedestal"));
    layout->addWidget(pedestal);
    m_pedestals.append(pedestal);
    return box;
}
