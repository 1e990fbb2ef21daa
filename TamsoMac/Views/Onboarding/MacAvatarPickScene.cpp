#include "TamsoMac/Views/Onboarding/MacAvatarPickScene.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Views/Onboarding/MacIntroPillButton.h"

using Curve = AnimatedValue::Curve;
using GlassPainting::white;
using GlassPainting::withOpacity;

namespace {

constexpr qreal kSidePadding = 40;
constexpr qreal kTop = 64;
constexpr qreal kSubtitleTop = 10;
constexpr qreal kSubtitleMaxWidth = 440;
constexpr qreal kHintSize = 11;
constexpr qreal kHintSpacing = 6;
constexpr qreal kHintBottom = 16;
constexpr double kSelectResponse = 0.3;
constexpr double kSelectDamping = 0.8;

} // namespace

// The thumbnails, drawn by the scene, which owns their state; this widget only scrolls and clicks.
class AvatarPresetGrid final : public QWidget
{
public:
    explicit AvatarPresetGrid(MacAvatarPickScene *scene)
        : m_scene(scene)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setMouseTracking(true);
    }

    QSize sizeHint() const override
    {
        return QSize(int(MacAvatarPickScene::gridMaxWidth),
                     int(std::ceil(MacAvatarPickScene::gridHeight(int(m_scene->m_store->presetIds().size())))));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_scene->paintGrid(&painter, width());
    }

    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || m_scene->contentOpacity() <= 0)
            return;
        if (const QString id = idAt(event->position()); !id.isEmpty())
            m_scene->choose(id);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        setCursor(idAt(event->position()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }

private:
    QString idAt(QPointF point) const
    {
        const QStringList &ids = m_scene->m_store->presetIds();
        for (int i = 0; i < ids.size(); ++i) {
            const QRectF cell = MacAvatarPickScene::cell(i, width());
            // The thumbnail is round: its corners are not part of it.
            if (QLineF(cell.center(), point).length() <= cell.width() / 2)
                return ids.at(i);
        }
        return {};
    }

    MacAvatarPickScene *m_scene;
};

MacAvatarPickScene::MacAvatarPickScene(Action onContinue, MacAvatarStore *store, QWidget *parent)
    : MacIntroSceneWidget(parent)
    , m_store(store)
    , m_continue(MacIntroPillButton::forKey(QStringLiteral("continue"), this))
    , m_scroll(new QScrollArea(this))
    , m_grid(new AvatarPresetGrid(this))
    , m_title({{appFont(QStringLiteral("InstrumentSerif-Regular"), 30), tamsoText(QStringLiteral("choose your "))},
               {appFont(QStringLiteral("InstrumentSerif-Italic"), 30), tamsoText(QStringLiteral("companion."))}})
    , m_subtitle(TextBlock::plain(tamsoText(QStringLiteral("it lives on your dashboard and feels your day \u2014 "
                                                           "joyful when you stay off social, miserable when you "
                                                           "doomscroll.")),
                                  appFont(QStringLiteral("Outfit-Regular"), 13)))
    , m_phoneHint(
          TextBlock::plain(tamsoText(QStringLiteral("want one made from your selfie? that lives in the iphone app.")),
                           appFont(QStringLiteral("Outfit-Regular"), kHintSize)))
{
    setObjectName(QStringLiteral("MacAvatarPickScene"));
    const std::optional<QString> chosen = m_store->selectedPresetId();
    for (const QString &id : m_store->presetIds())
        m_selection.insert(id, AnimatedValue(chosen == id ? 1 : 0));

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAttribute(Qt::WA_TranslucentBackground);
    m_scroll->viewport()->setAttribute(Qt::WA_TranslucentBackground);
    m_scroll->setWidget(m_grid);
    // The scroll area makes its widget fill its own background: an opaque box over the backdrop, and
    // one that a repaint of the scene does not reach, so a new ring would wait for a resize.
    m_grid->setAutoFillBackground(false);

    m_continue->bindOpacity(&m_contentOpacity);
    m_continue->setEnabled(chosen.has_value());
    setBottomButton(m_continue, std::move(onContinue));
    connect(m_store, &MacAvatarStore::selectedPresetIdChanged, this, [this] { selectionChanged(); });
}

QRectF MacAvatarPickScene::cell(int index, qreal gridWidth)
{
    const qreal columnsWidth = gridColumns * thumbSide + (gridColumns - 1) * gridSpacing;
    const qreal left = (gridWidth - columnsWidth) / 2;
    const int row = index / gridColumns;
    const int column = index % gridColumns;
    return QRectF(left + column * (thumbSide + gridSpacing), gridPadding + row * (thumbSide + gridSpacing), thumbSide,
                  thumbSide);
}

qreal MacAvatarPickScene::gridHeight(int count)
{
    const int rows = (std::max(0, count) + gridColumns - 1) / gridColumns;
    return 2 * gridPadding + rows * thumbSide + std::max(0, rows - 1) * gridSpacing;
}

QRectF MacAvatarPickScene::thumbRect(const QString &presetId) const
{
    const qsizetype index = m_store->presetIds().indexOf(presetId);
    return index < 0 ? QRectF() : cell(int(index), m_grid->width());
}

double MacAvatarPickScene::selection(const QString &presetId) const
{
    const auto it = m_selection.constFind(presetId);
    return it == m_selection.constEnd() ? 0 : it->value(now());
}

void MacAvatarPickScene::runEntrance()
{
    animate(m_contentOpacity, 1, 0.6, Curve::easeOut);
}

void MacAvatarPickScene::choose(const QString &presetId)
{
    // Choosing the chosen one again keeps it: a click never clears the choice.
    m_store->setSelectedPresetId(presetId);
}

void MacAvatarPickScene::selectionChanged()
{
    const std::optional<QString> chosen = m_store->selectedPresetId();
    for (auto it = m_selection.begin(); it != m_selection.end(); ++it) {
        const double target = chosen == it.key() ? 1 : 0;
        if (it->target() != target)
            spring(*it, target, kSelectResponse, kSelectDamping);
    }
    m_continue->setEnabled(chosen.has_value());
    m_grid->update();
}

void MacAvatarPickScene::relayout()
{
    const qreal w = width();
    const qreal column = std::max<qreal>(1, w - 2 * kSidePadding);
    const QSizeF title = m_title.layout(column);
    const QSizeF subtitle = m_subtitle.layout(std::min(column, kSubtitleMaxWidth));
    const QSizeF hint = m_phoneHint.layout(std::max<qreal>(1, column - kHintSize - kHintSpacing));

    m_titleAt = QPointF((w - title.width()) / 2, kTop);
    m_subtitleAt = QPointF((w - subtitle.width()) / 2, kTop + title.height() + kSubtitleTop);
    const qreal gridTop = m_subtitleAt.y() + subtitle.height();

    const qreal buttonTop = placeBottomButton();

    const qreal hintHeight = std::max(kHintSize, hint.height());
    const qreal hintTop = buttonTop - kHintBottom - hintHeight;
    const qreal rowWidth = kHintSize + kHintSpacing + hint.width();
    const qreal rowLeft = (w - rowWidth) / 2;
    m_phoneSymbol = QRectF(rowLeft, hintTop + (hintHeight - kHintSize) / 2, kHintSize, kHintSize);
    m_phoneHintAt = QPointF(rowLeft + kHintSize + kHintSpacing, hintTop + (hintHeight - hint.height()) / 2);

    const qreal gridWidth = std::min(gridMaxWidth, column);
    m_scroll->setGeometry(
        QRectF((w - gridWidth) / 2, gridTop, gridWidth, std::max<qreal>(0, hintTop - gridTop)).toAlignedRect());
    m_grid->setMinimumHeight(int(std::ceil(gridHeight(int(m_store->presetIds().size())))));

    const qreal dpr = devicePixelRatioF();
    m_thumbnails.clear();
    for (const QString &id : m_store->presetIds()) {
        const QImage image = m_store->thumbnail(id);
        if (image.isNull())
            continue;
        // Filled into the square with its aspect kept, then cut to the circle when drawn.
        const int side = int(std::ceil(thumbSide * 1.06 * dpr));
        QPixmap pixmap
            = QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                     .copy(QRect(0, 0, side, side)));
        pixmap.setDevicePixelRatio(dpr);
        m_thumbnails.insert(id, pixmap);
    }
}

void MacAvatarPickScene::paintGrid(QPainter *painter, qreal gridWidth)
{
    const qreal opacity = contentOpacity();
    if (opacity <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setOpacity(opacity);
    const QStringList &ids = m_store->presetIds();
    for (int i = 0; i < ids.size(); ++i) {
        const QString &id = ids.at(i);
        const QRectF box = cell(i, gridWidth);
        const qreal chosen = std::clamp(selection(id), 0.0, 1.2);
        const qreal scale = 1 + 0.06 * chosen;
        painter->save();
        painter->translate(box.center());
        painter->scale(scale, scale);
        const QRectF circle(-thumbSide / 2, -thumbSide / 2, thumbSide, thumbSide);
        QPainterPath round;
        round.addEllipse(circle);
        if (chosen > 0.01)
            GlassPainting::drawShadow(
                painter, round,
                {withOpacity(AppColors::brandPrimary(), 0.45 * std::min(1.0, chosen)), 10, QPointF(0, 0)});
        const auto thumbnail = m_thumbnails.constFind(id);
        if (thumbnail != m_thumbnails.constEnd()) {
            painter->save();
            painter->setClipPath(round);
            painter->drawPixmap(circle, *thumbnail, QRectF(thumbnail->rect()));
            painter->restore();
        } else {
            painter->fillPath(round, white(0.08));
        }
        // The outline turns from a faint hairline to the brand ring as the thumbnail is chosen.
        const qreal t = std::clamp(chosen, 0.0, 1.0);
        const QColor ring = GlassPainting::mix(white(0.12), AppColors::brandPrimary(), t);
        const qreal lineWidth = 1 + 1.5 * t;
        painter->setPen(QPen(ring, lineWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(circle);
        painter->restore();
    }
}

void MacAvatarPickScene::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal opacity = contentOpacity();
    if (opacity <= 0)
        return;
    painter.setOpacity(opacity);
    m_title.draw(&painter, m_titleAt, QColor(Qt::white));
    m_subtitle.draw(&painter, m_subtitleAt, white(0.55));
    Symbol::paint(&painter, m_phoneSymbol, QStringLiteral("iphone"), white(0.4));
    m_phoneHint.draw(&painter, m_phoneHintAt, white(0.4));
}

void MacAvatarPickScene::animationFrame()
{
    // The rings are drawn by the grid, a child in the scroll area's viewport: it repaints itself.
    m_grid->update();
}

QRect MacAvatarPickScene::animatedArea(const AnimatedValue *value) const
{
    // The fade-in covers everything; a change of choice only the grid.
    return value == &m_contentOpacity ? rect() : m_scroll->geometry();
}
