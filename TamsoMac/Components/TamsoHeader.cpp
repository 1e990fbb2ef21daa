#include "TamsoMac/Components/TamsoHeader.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Helpers/TabularDigits.h"

namespace {

constexpr qreal kSideMargin = 20;
constexpr qreal kTopMargin = 4;
constexpr qreal kBottomMargin = 10;
constexpr qreal kFigureHeight = 44;
constexpr qreal kFigurePad = 6;
constexpr qreal kSymbolSide = 14;
constexpr qreal kSymbolGap = 5;
constexpr qreal kNameSpacing = 1;
// The least room between the names and the figures.
constexpr qreal kSpacer = 8;

QFont displayNameFont()
{
    return appFont(QStringLiteral("Outfit-SemiBold"), 14);
}

QFont nicknameFont()
{
    return appFont(QStringLiteral("Outfit-Regular"), 11);
}

QFont numberFont()
{
    return appFont(QStringLiteral("Outfit-Bold"), 15);
}

std::optional<QString> presentLowered(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    // Unicode case mapping, the same in every locale.
    return text->toLower();
}

} // namespace

TamsoHeader::NameLines TamsoHeader::nameLines(const std::optional<MacAccountManager::MirroredAccount> &mirror)
{
    if (!mirror)
        return {};
    NameLines lines;
    lines.displayName = presentLowered(mirror->displayName);
    if (const auto nickname = presentLowered(mirror->nickname))
        lines.nickname = QLatin1Char('@') + *nickname;
    return lines;
}

QColor TamsoHeader::iconColor(qint64 value, const QColor &auraTint)
{
    return value >= 1 ? auraTint : QColor(255, 255, 255, qRound(255 * 0.35));
}

QString TamsoHeader::streakSymbol(qint64 streakDays)
{
    return streakDays >= 1 ? QStringLiteral("flame.fill") : QStringLiteral("flame");
}

QString TamsoHeader::streakText(qint64 streakDays)
{
    return QString::number(streakDays);
}

QString TamsoHeader::balanceText(qint64 tokenBalance)
{
    return thinSpaced(tokenBalance);
}

TamsoHeader::TamsoHeader(QWidget *parent, MacAccountManager *account)
    : QWidget(parent)
    , m_account(account ? account : MacAccountManager::shared())
    , m_auraTint(AppColors::brandPrimary())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_account, &MacAccountManager::mirrorChanged, this, [this] { refreshNames(); });
    refreshNames();
}

void TamsoHeader::setStreakDays(qint64 streakDays)
{
    m_streakDays = streakDays;
    relayout();
}

void TamsoHeader::setTokenBalance(qint64 tokenBalance)
{
    m_tokenBalance = tokenBalance;
    relayout();
}

void TamsoHeader::setAuraTint(const QColor &auraTint)
{
    m_auraTint = auraTint;
    update();
}

void TamsoHeader::refreshNames()
{
    m_names = m_account ? nameLines(m_account->mirror()) : NameLines();
    relayout();
}

qreal TamsoHeader::figureWidth(const QString &number) const
{
    return kFigurePad + kSymbolSide + kSymbolGap + TabularDigits::width(QFontMetricsF(numberFont()), number)
        + kFigurePad;
}

QSizeF TamsoHeader::namesSize() const
{
    qreal width = 0;
    qreal height = 0;
    if (m_names.displayName) {
        const QFontMetricsF metrics(displayNameFont());
        width = std::max(width, metrics.horizontalAdvance(*m_names.displayName));
        height += metrics.height();
    }
    if (m_names.nickname) {
        const QFontMetricsF metrics(nicknameFont());
        width = std::max(width, metrics.horizontalAdvance(*m_names.nickname));
        height += (height > 0 ? kNameSpacing : 0) + metrics.height();
    }
    return { std::ceil(width), std::ceil(height) };
}

QSize TamsoHeader::sizeHint() const
{
    const QSizeF names = namesSize();
    const qreal figures = figureWidth(streakText(m_streakDays)) + figureWidth(balanceText(m_tokenBalance));
    const qreal width = kSideMargin + names.width() + kSpacer + figures + kSideMargin;
    const qreal height = kTopMargin + std::max(kFigureHeight, names.height()) + kBottomMargin;
    return { qCeil(width), qCeil(height) };
}

QSize TamsoHeader::minimumSizeHint() const
{
    // The names may shorten; the figures may not.
    const qreal figures = figureWidth(streakText(m_streakDays)) + figureWidth(balanceText(m_tokenBalance));
    return { qCeil(2 * kSideMargin + figures), sizeHint().height() };
}

void TamsoHeader::relayout()
{
    const QSizeF names = namesSize();
    const qreal content = std::max(kFigureHeight, names.height());
    const qreal middle = kTopMargin + content / 2;
    const qreal right = width() - kSideMargin;
    const qreal balanceWidth = figureWidth(balanceText(m_tokenBalance));
    const qreal streakWidth = figureWidth(streakText(m_streakDays));
    m_balanceFrame = QRectF(right - balanceWidth, middle - kFigureHeight / 2, balanceWidth, kFigureHeight);
    m_streakFrame = QRectF(m_balanceFrame.left() - streakWidth, m_balanceFrame.top(), streakWidth, kFigureHeight);
    const qreal namesWidth = std::max(0.0, std::min(names.width(), m_streakFrame.left() - kSpacer - kSideMargin));
    m_namesRect = QRectF(kSideMargin, middle - names.height() / 2, namesWidth, names.height());
    updateGeometry();
    update();
}

void TamsoHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

TamsoHeader::Figure TamsoHeader::figureAt(const QPointF &point) const
{
    // The whole frame counts, the gap between icon and number too.
    if (m_streakFrame.contains(point))
        return Figure::Streak;
    if (m_balanceFrame.contains(point))
        return Figure::Balance;
    return Figure::None;
}

void TamsoHeader::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = figureAt(event->position());
    event->accept();
}

void TamsoHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Figure pressed = m_pressed;
    m_pressed = Figure::None;
    if (pressed == Figure::None || figureAt(event->position()) != pressed)
        return;
    // Copied first: an action may replace the header's actions, or the header itself.
    const Action action = pressed == Figure::Streak ? m_onStreakTap : m_onBalanceTap;
    if (action)
        action();
}

void TamsoHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Names, each on one line, elided when the row is narrow.
    qreal y = m_namesRect.top();
    if (m_names.displayName) {
        const QFontMetricsF metrics(displayNameFont());
        painter.setFont(displayNameFont());
        painter.setPen(Qt::white);
        painter.drawText(QPointF(m_namesRect.left(), y + metrics.ascent()),
            metrics.elidedText(*m_names.displayName, Qt::ElideRight, m_namesRect.width()));
        y += metrics.height() + kNameSpacing;
    }
    if (m_names.nickname) {
        const QFontMetricsF metrics(nicknameFont());
        painter.setFont(nicknameFont());
        painter.setPen(QColor(255, 255, 255, qRound(255 * 0.55)));
        painter.drawText(QPointF(m_namesRect.left(), y + metrics.ascent()),
            metrics.elidedText(*m_names.nickname, Qt::ElideRight, m_namesRect.width()));
    }

    const QFont font = numberFont();
    const QFontMetricsF metrics(font);
    const auto drawFigure = [&](const QRectF &frame, const QString &symbol, qint64 value, const QString &number) {
        const QRectF icon(frame.left() + kFigurePad, frame.center().y() - kSymbolSide / 2, kSymbolSide, kSymbolSide);
        Symbol::paint(&painter, icon, symbol, iconColor(value, m_auraTint));
        painter.setFont(font);
        painter.setPen(Qt::white);
        const qreal baseline = frame.center().y() + (metrics.ascent() - metrics.descent()) / 2;
        TabularDigits::draw(painter, metrics, QPointF(icon.right() + kSymbolGap, baseline), number);
    };
    drawFigure(m_streakFrame, streakSymbol(m_streakDays), m_streakDays, streakText(m_streakDays));
    drawFigure(m_balanceFrame, QStringLiteral("pause.circle"), m_tokenBalance, balanceText(m_tokenBalance));
}
