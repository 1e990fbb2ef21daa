#include "TamsoMac/Views/Shell/MainWindowSidebar.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/Symbol.h"

namespace {

constexpr int kRowHeight = 32;
constexpr qreal kRowCorner = 7;

// Text drawn over a soft glow of a colour, as the wordmark and the aura level's name are.
void drawGlowingText(QPainter *painter, const QPointF &baseline, const QFont &font, const QString &text,
                     const QColor &color, const QColor &glow, qreal glowRadius)
{
    QPainterPath path;
    path.addText(baseline, font, text);
    GlassPainting::drawShadow(painter, path, {glow, glowRadius, {}, 0, false, QPainter::CompositionMode_SourceOver});
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawPath(path);
}

class SidebarRow final : public QAbstractButton
{
public:
    SidebarRow(SidebarItem item, MainWindowSidebar *sidebar)
        : QAbstractButton(sidebar)
        , m_item(item)
        , m_sidebar(sidebar)
    {
        setText(tamsoText(rawValue(item)));
        setFont(appFont(QStringLiteral("Outfit-Medium"), 14));
        setFixedHeight(kRowHeight);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        setAccessibleName(text());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool selected = m_sidebar->selectedItem() == m_item;
        const QRectF box = QRectF(rect()).adjusted(8, 1, -8, -1);
        if (selected) {
            painter.fillPath(GlassPainting::continuousRoundedRect(box, kRowCorner),
                             GlassPainting::withOpacity(m_sidebar->auraColor(), 0.55));
        } else if (underMouse()) {
            painter.fillPath(GlassPainting::continuousRoundedRect(box, kRowCorner), GlassPainting::white(0.06));
        }
        const QColor iconColor = selected ? QColor(Qt::white) : GlassPainting::withOpacity(m_sidebar->auraColor(), 1);
        Symbol::paint(&painter, QRectF(box.left() + 10, box.center().y() - 8, 16, 16), symbolName(m_item), iconColor);
        painter.setFont(font());
        painter.setPen(Qt::white);
        painter.drawText(box.adjusted(36, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
    }

private:
    SidebarItem m_item;
    MainWindowSidebar *m_sidebar;
};

class Wordmark final : public QWidget
{
public:
    explicit Wordmark(MainWindowSidebar *sidebar)
        : QWidget(sidebar)
        , m_sidebar(sidebar)
        , m_font(appFont(QStringLiteral("InstrumentSerif-Regular"), 28))
    {
        const QFontMetricsF metrics(m_font);
        setFixedSize(QSizeF(metrics.horizontalAdvance(text()) + 4, metrics.height()).toSize());
    }

    static QString text() { return QStringLiteral("tamso"); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        drawGlowingText(&painter, QPointF(1, QFontMetricsF(m_font).ascent()), m_font, text(), Qt::white,
                        GlassPainting::withOpacity(m_sidebar->auraColor(), 0.4), 8);
    }

private:
    MainWindowSidebar *m_sidebar;
    QFont m_font;
};

class AuraButton final : public QAbstractButton
{
public:
    explicit AuraButton(MainWindowSidebar *sidebar)
        : QAbstractButton(sidebar)
        , m_sidebar(sidebar)
    {
        setFont(appFont(QStringLiteral("Outfit-Medium"), 12));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

    void setLevelName(const QString &name)
    {
        setText(name);
        setAccessibleName(prefix() + QLatin1Char(' ') + name);
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return QSizeF(metrics.horizontalAdvance(prefix()) + 4 + metrics.horizontalAdvance(text()) + 8,
                      metrics.height() + 4)
            .toSize();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFontMetricsF metrics(font());
        const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
        painter.setFont(font());
        painter.setPen(Qt::white);
        painter.drawText(QPointF(0, baseline), prefix());
        const QColor aura = m_sidebar->auraColor();
        drawGlowingText(&painter, QPointF(metrics.horizontalAdvance(prefix()) + 4, baseline), font(), text(), aura,
                        GlassPainting::withOpacity(aura, 0.5), 4);
    }

private:
    static QString prefix() { return tamsoText(QStringLiteral("aura:")); }

    MainWindowSidebar *m_sidebar;
};

} // namespace

MainWindowSidebar::MainWindowSidebar(QWidget *parent)
    : QWidget(parent)
    , m_logo(new QLabel(this))
    , m_wordmark(new Wordmark(this))
    , m_auraButton(new AuraButton(this))
    , m_footer(new QWidget(this))
    , m_qr(new QLabel(m_footer))
{
    setObjectName(QStringLiteral("MainWindowSidebar"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(minimumWidth);
    setMaximumWidth(maximumWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header: logo and wordmark, then the aura button; it never scrolls with the rows.
    auto *header = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 4, 0, 12);
    headerLayout->setSpacing(6);
    auto *brand = new QHBoxLayout();
    brand->setSpacing(8);
    m_logo->setFixedSize(30, 30);
    m_logo->hide();
    brand->addWidget(m_logo, 0, Qt::AlignVCenter);
    brand->addWidget(m_wordmark, 0, Qt::AlignVCenter);
    brand->addStretch(1);
    headerLayout->addLayout(brand);
    headerLayout->addWidget(m_auraButton, 0, Qt::AlignLeft);
    m_auraButton->hide();
    connect(m_auraButton, &QAbstractButton::clicked, this, &MainWindowSidebar::auraButtonClicked);
    layout->addWidget(header);

    for (SidebarItem item : allSidebarItems()) {
        auto *row = new SidebarRow(item, this);
        connect(row, &QAbstractButton::clicked, this, [this, item] { emit itemRequested(item); });
        layout->addWidget(row);
        m_rows.append(row);
    }
    layout->addStretch(1);

    // Footer: the phone app's store code, only when there is one.
    auto *footerLayout = new QVBoxLayout(m_footer);
    footerLayout->setContentsMargins(0, 16, 0, 16);
    footerLayout->setSpacing(8);
    m_qr->setFixedSize(96, 96);
    m_qr->setAlignment(Qt::AlignCenter);
    m_qr->setStyleSheet(QStringLiteral("background: white; border-radius: 12px;"));
    footerLayout->addWidget(m_qr, 0, Qt::AlignHCenter);
    const auto addFooterText = [&](const QString &key, const QString &font, qreal size, qreal opacity) {
        auto *label = new QLabel(tamsoText(key), m_footer);
        label->setFont(appFont(font, size));
        label->setAlignment(Qt::AlignHCenter);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, GlassPainting::white(opacity));
        label->setPalette(palette);
        footerLayout->addWidget(label);
    };
    addFooterText(QStringLiteral("tamso on iPhone"), QStringLiteral("Outfit-SemiBold"), 12, 0.75);
    addFooterText(QStringLiteral("scan to download"), QStringLiteral("Outfit-Regular"), 11, 0.45);
    m_footer->hide();
    layout->addWidget(m_footer);
}

void MainWindowSidebar::setSelectedItem(SidebarItem item)
{
    if (m_selected == item)
        return;
    m_selected = item;
    for (QAbstractButton *row : std::as_const(m_rows))
        row->update();
}

void MainWindowSidebar::setAuraColor(const QColor &color)
{
    if (m_auraColor == color)
        return;
    m_auraColor = color;
    update();
    m_wordmark->update();
    m_auraButton->update();
    for (QAbstractButton *row : std::as_const(m_rows))
        row->update();
}

void MainWindowSidebar::setAuraLevelName(const std::optional<QString> &name)
{
    if (name)
        static_cast<AuraButton *>(m_auraButton)->setLevelName(*name);
    m_auraButton->setVisible(name.has_value());
}

void MainWindowSidebar::setLogo(const QImage &logo)
{
    if (logo.isNull()) {
        m_logo->hide();
        return;
    }
    // Scaled to fit 30 x 30 and cut to a rounded square.
    const qreal ratio = devicePixelRatioF();
    QImage canvas(QSize(30, 30) * ratio, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(GlassPainting::continuousRoundedRect(QRectF(0, 0, 30, 30), 7));
    const QSizeF fitted = QSizeF(logo.size()).scaled(QSizeF(30, 30), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(QPointF((30 - fitted.width()) / 2, (30 - fitted.height()) / 2), fitted), logo);
    painter.end();
    m_logo->setPixmap(QPixmap::fromImage(canvas));
    m_logo->show();
}

void MainWindowSidebar::setStoreQR(const std::optional<QImage> &qr)
{
    if (!qr || qr->isNull()) {
        m_footer->hide();
        return;
    }
    // Drawn without smoothing so the modules stay sharp.
    m_qr->setPixmap(QPixmap::fromImage(qr->scaled(84, 84, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    m_footer->show();
}

QAbstractButton *MainWindowSidebar::rowButton(SidebarItem item) const
{
    const qsizetype index = allSidebarItems().indexOf(item);
    return index >= 0 ? m_rows.at(index) : nullptr;
}

bool MainWindowSidebar::showsFooter() const
{
    return !m_footer->isHidden();
}

void MainWindowSidebar::paintEvent(QPaintEvent *)
{
    // The sidebar's own material: a darker, quieter band over the window's background.
    QPainter painter(this);
    painter.fillRect(rect(), GlassPainting::black(0.22));
    painter.fillRect(QRect(width() - 1, 0, 1, height()), GlassPainting::white(0.06));
}

void MainWindowSidebar::keyPressEvent(QKeyEvent *event)
{
    const QList<SidebarItem> &items = allSidebarItems();
    const qsizetype index = items.indexOf(m_selected);
    if (event->key() == Qt::Key_Up && index > 0) {
        emit itemRequested(items.at(index - 1));
        return;
    }
    if (event->key() == Qt::Key_Down && index + 1 < items.size()) {
        emit itemRequested(items.at(index + 1));
        return;
    }
    QWidget::keyPressEvent(event);
}
