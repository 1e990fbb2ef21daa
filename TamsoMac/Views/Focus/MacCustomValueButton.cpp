#include "TamsoMac/Views/Focus/MacCustomValueButton.h"

#include <QAbstractButton>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Focus/FocusNumberField.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

using GlassPainting::white;
using GlassPainting::withOpacity;

namespace {

constexpr int kCheckSide = 10;
constexpr int kRowSpacing = 4;
constexpr int kColumnSpacing = 1;
constexpr int kSidePadding = 6;

// The chip's face while nothing custom is chosen: the whole chip is the button.
class PencilButton final : public QAbstractButton
{
public:
    explicit PencilButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("custom"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect());
        Symbol::paint(&painter, QRectF(area.center().x() - 6.5, area.center().y() - 6.5, 13, 13),
                      QStringLiteral("square.and.pencil"), white(isDown() ? 0.85 : 0.6));
    }
};

} // namespace

MacCustomValueButton::MacCustomValueButton(qint64 value, bool isActive, qint64 minValue, qint64 maxValue,
                                           qint64 defaultValue, const QColor &auraColor, bool modeActive,
                                           QWidget *parent)
    : QWidget(parent)
    , m_value(value)
    , m_active(isActive)
    , m_minValue(minValue)
    , m_maxValue(maxValue)
    , m_defaultValue(defaultValue)
    , m_auraColor(auraColor)
    , m_modeActive(modeActive)
    , m_pencil(new PencilButton(this))
    , m_check(new SymbolView(QStringLiteral("checkmark"), kCheckSide, white(0.7), this))
    , m_hint(new PlainLabel(QString(), appFont(QStringLiteral("Outfit-SemiBold"), 9),
                            withOpacity(AppColors::systemRed(), 0.85), Qt::AlignCenter, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_pencil, &QAbstractButton::clicked, this, &MacCustomValueButton::activate);
    if (m_active) {
        m_text = QString::number(m_value);
        createField();
    }
    layoutParts();
}

MacCustomValueButton::~MacCustomValueButton()
{
    // No commit from a field that goes with the chip.
    if (m_field)
        m_field->disconnect(this);
}

void MacCustomValueButton::setValue(qint64 value)
{
    m_value = value;
}

void MacCustomValueButton::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (active) {
        // Chosen by the card (the sheet opened on a custom value): the field shows the held value.
        m_text = QString::number(m_value);
        refreshHint();
        createField();
        m_field->focusSoon();
    } else {
        destroyField();
    }
    layoutParts();
    update();
}

void MacCustomValueButton::setBounds(qint64 minValue, qint64 maxValue)
{
    m_minValue = minValue;
    m_maxValue = maxValue;
    refreshHint();
}

void MacCustomValueButton::setAuraColor(const QColor &color)
{
    if (m_auraColor == color)
        return;
    m_auraColor = color;
    update();
}

void MacCustomValueButton::setModeActive(bool modeActive)
{
    if (m_modeActive == modeActive)
        return;
    m_modeActive = modeActive;
    update();
}

bool MacCustomValueButton::typedBelowMin(const QString &text, qint64 minValue)
{
    const std::optional<qint64> typed = FocusNumberField::parse(text);
    return typed && *typed < minValue;
}

bool MacCustomValueButton::typedBelowMin() const
{
    return typedBelowMin(m_text, m_minValue);
}

qint64 MacCustomValueButton::committedValue(const QString &text, qint64 minValue, qint64 maxValue, qint64 defaultValue)
{
    const qint64 n = FocusNumberField::parse(text).value_or(defaultValue);
    return std::max(minValue, std::min(n, maxValue));
}

void MacCustomValueButton::activate()
{
    const qint64 start = std::min(m_maxValue, m_defaultValue);
    m_value = start;
    emit valueEdited(start);
    setTextState(QString::number(start));
    // Typing goes to this app even when another one is in front.
    Platform::workspace().activateThisApplication();
    setActive(true);
    emit activated();
}

void MacCustomValueButton::commit()
{
    const qint64 c = committedValue(m_text, m_minValue, m_maxValue, m_defaultValue);
    m_value = c;
    emit valueEdited(c);
    setTextState(QString::number(c));
}

void MacCustomValueButton::setTextState(const QString &text)
{
    m_text = text;
    if (m_field)
        m_field->setTextUnlessEditing(text);
    if (m_active) {
        if (const std::optional<qint64> typed = FocusNumberField::parse(text)) {
            const qint64 clamped = std::max(m_minValue, std::min(*typed, m_maxValue));
            m_value = clamped;
            emit valueEdited(clamped);
        }
    }
    refreshHint();
}

void MacCustomValueButton::createField()
{
    if (m_field)
        return;
    m_field = new FocusNumberField(m_text, this);
    connect(m_field, &FocusNumberField::textChangedByUser, this, &MacCustomValueButton::setTextState);
    connect(m_field, &FocusNumberField::editingEnded, this, [this] {
        commit();
        // Once the field has let go, it shows the committed text.
        if (m_field)
            m_field->setTextUnlessEditing(m_text);
    });
    m_field->show();
}

void MacCustomValueButton::destroyField()
{
    if (!m_field)
        return;
    m_field->disconnect(this);
    delete m_field;
}

void MacCustomValueButton::refreshHint()
{
    const bool shown = m_active && typedBelowMin();
    m_hint->setText(tamsoText(QStringLiteral("min %lld"), m_minValue));
    if (m_hint->isVisibleTo(this) != shown) {
        m_hint->setVisible(shown);
        layoutParts();
    }
}

void MacCustomValueButton::layoutParts()
{
    m_pencil->setGeometry(rect());
    m_pencil->setVisible(!m_active);
    m_check->setVisible(m_active);
    const bool hint = m_active && typedBelowMin();
    m_hint->setVisible(hint);
    if (!m_active)
        return;
    const int fieldWidth
        = std::max(12, std::min(FocusNumberField::maximumWidth, width() - 2 * kSidePadding - kCheckSide - kRowSpacing));
    const int rowWidth = kCheckSide + kRowSpacing + fieldWidth;
    const int hintHeight = hint ? m_hint->sizeHint().height() : 0;
    const int total = FocusNumberField::fieldHeight + (hint ? kColumnSpacing + hintHeight : 0);
    const int top = (height() - total) / 2;
    const int left = (width() - rowWidth) / 2;
    m_check->move(left, top + (FocusNumberField::fieldHeight - kCheckSide) / 2);
    if (m_field)
        m_field->setGeometry(left + kCheckSide + kRowSpacing, top, fieldWidth, FocusNumberField::fieldHeight);
    if (hint)
        m_hint->setGeometry(0, top + FocusNumberField::fieldHeight + kColumnSpacing, width(), hintHeight);
}

QSize MacCustomValueButton::sizeHint() const
{
    return QSize(60, chipHeight);
}

QSize MacCustomValueButton::minimumSizeHint() const
{
    return QSize(24, chipHeight);
}

void MacCustomValueButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void MacCustomValueButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A chip that comes (back) on screen already chosen shows the held value, ready for typing.
    if (m_active && !event->spontaneous()) {
        setTextState(QString::number(m_value));
        if (m_field)
            m_field->focusSoon();
    }
}

void MacCustomValueButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    const QPainterPath shape = GlassPainting::continuousRoundedRect(area, cornerRadius);
    painter.fillPath(shape, m_active && m_modeActive ? withOpacity(m_auraColor, 0.85) : white(0.10));
    if (m_active && !m_modeActive) {
        painter.setPen(QPen(m_auraColor, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(GlassPainting::continuousRoundedRect(area.adjusted(1, 1, -1, -1), cornerRadius - 1));
    }
}

FocusNumberField *MacCustomValueButton::field() const
{
    return m_field;
}
