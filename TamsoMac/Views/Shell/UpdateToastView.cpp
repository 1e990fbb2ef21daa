#include "TamsoMac/Views/Shell/UpdateToastView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "TamsoMac/Components/ActivitySpinner.h"
#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/GlassSimple.h"
#include "TamsoMac/Components/PlainButton.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Core/UpdateToastController.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"

namespace {

constexpr qreal kCorner = 18;

// The toast's own backing under the glass layers: a deep blue gradient, nearly opaque.
class ToastBacking final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        QColor top = QColor::fromRgb(20, 26, 48);
        QColor bottom = QColor::fromRgb(34, 46, 80);
        top.setAlphaF(0.92f);
        bottom.setAlphaF(0.92f);
        painter.fillPath(GlassPainting::continuousRoundedRect(box, kCorner),
                         GlassPainting::verticalGradient(box, {top, bottom}));
    }
};

} // namespace

// A 4-point bar: a value from 0 to 1, or an indeterminate stretch sweeping across.
class UpdateProgressBar final : public QWidget
{
public:
    explicit UpdateProgressBar(QWidget *parent)
        : QWidget(parent)
        , m_ticker(this, std::chrono::milliseconds(33))
    {
        setFixedHeight(4);
        setAttribute(Qt::WA_TranslucentBackground);
    }

    void setValue(std::optional<double> value)
    {
        m_value = value;
        m_ticker.setRunning(!value);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track(rect());
        painter.fillPath(GlassPainting::capsule(track), GlassPainting::white(0.15));
        QRectF fill = track;
        if (m_value) {
            fill.setWidth(track.width() * std::clamp(*m_value, 0.0, 1.0));
        } else {
            // A third of the track, sweeping once a second and a half.
            const double phase = std::fmod(FrameTicker::monotonicSeconds() / 1.5, 1.0);
            const qreal span = track.width() / 3;
            fill = QRectF(track.left() - span + (track.width() + span) * phase, track.top(), span, track.height())
                       .intersected(track);
        }
        if (fill.width() > 0)
            painter.fillPath(GlassPainting::capsule(fill), AppColors::brandPrimary());
    }
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        m_ticker.setShown(true);
    }
    void hideEvent(QHideEvent *event) override
    {
        QWidget::hideEvent(event);
        m_ticker.setShown(false);
    }

private:
    std::optional<double> m_value;
    FrameTicker m_ticker;
};

UpdateToastView::UpdateToastView(UpdateToastModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("UpdateToastView"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(UpdateToastController::panelSize);

    auto *backing = new ToastBacking();
    auto *glass = new GlassSimple(kCorner, Qt::white, 0.1, 0.85, 0.28, 0.25, 1.0, backing, this);
    glass->setGeometry(rect());

    auto *row = new QHBoxLayout(backing);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);

    auto *icon = new QWidget(backing);
    icon->setFixedWidth(30);
    auto *iconLayout = new QVBoxLayout(icon);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    m_symbol = new SymbolView(QString(), 22, Qt::white, icon);
    m_spinner = new ActivitySpinner(ActivitySpinner::Size::small, Qt::white, icon);
    iconLayout->addWidget(m_symbol, 0, Qt::AlignCenter);
    iconLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    row->addWidget(icon);

    auto *text = new QVBoxLayout();
    text->setSpacing(3);
    text->addStretch(1);
    m_title = new PlainLabel(QString(), appFont(QStringLiteral("Outfit-SemiBold"), 13), Qt::white,
                             Qt::AlignLeft | Qt::AlignVCenter, backing);
    m_subtitle = new PlainLabel(QString(), appFont(QStringLiteral("Outfit-Regular"), 11), GlassPainting::white(0.5),
                                Qt::AlignLeft | Qt::AlignVCenter, backing);
    m_progress = new UpdateProgressBar(backing);
    text->addWidget(m_title);
    text->addWidget(m_subtitle);
    text->addSpacing(3 - text->spacing());
    text->addWidget(m_progress);
    text->addStretch(1);
    row->addLayout(text, 1);
    row->addSpacing(8);

    m_buttons = new QWidget(backing);
    m_buttons->setAttribute(Qt::WA_TranslucentBackground);
    auto *buttons = new QVBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    m_updateButton = new PlainButton(new PlainLabel(tamsoText(QStringLiteral("update")),
                                                    appFont(QStringLiteral("Outfit-Bold"), 12), Qt::white,
                                                    Qt::AlignLeft | Qt::AlignVCenter));
    m_updateButton->setContentMargins(QMargins(14, 6, 14, 6));
    m_updateButton->setBackground([](QPainter *painter, const QRectF &box, bool pressed) {
        painter->fillPath(GlassPainting::capsule(box),
                          pressed ? AppColors::brandPrimary().darker(115) : AppColors::brandPrimary());
    });
    m_updateButton->setAccessibleName(tamsoText(QStringLiteral("update")));
    m_laterButton = new PlainButton(new PlainLabel(tamsoText(QStringLiteral("later")),
                                                   appFont(QStringLiteral("Outfit-Medium"), 11),
                                                   GlassPainting::white(0.5), Qt::AlignLeft | Qt::AlignVCenter));
    m_laterButton->setAccessibleName(tamsoText(QStringLiteral("later")));
    buttons->addStretch(1);
    buttons->addWidget(m_updateButton, 0, Qt::AlignHCenter);
    buttons->addWidget(m_laterButton, 0, Qt::AlignHCenter);
    buttons->addStretch(1);
    row->addWidget(m_buttons);

    connect(m_updateButton, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->triggerUpdate();
    });
    connect(m_laterButton, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->triggerDismiss();
    });
    connect(model, &UpdateToastModel::stateChanged, this, &UpdateToastView::refresh);
    refresh();
}

void UpdateToastView::refresh()
{
    if (!m_model)
        return;
    m_content = UpdateToastModel::content(m_model->state());
    const bool spinning = m_content.symbol.isEmpty();
    m_spinner->setVisible(spinning);
    m_symbol->setVisible(!spinning);
    if (!spinning) {
        const int side = int(m_content.symbolSize);
        m_symbol->setFixedSize(side, side);
        m_symbol->setName(m_content.symbol);
        m_symbol->setColor(m_content.symbolColor);
    }
    m_title->setText(m_content.title);
    m_subtitle->setText(m_content.subtitle);
    m_subtitle->setVisible(!m_content.subtitle.isEmpty());
    m_progress->setVisible(m_content.showsProgress);
    m_progress->setValue(m_content.progress);
    m_buttons->setVisible(m_content.showsButtons);
}
