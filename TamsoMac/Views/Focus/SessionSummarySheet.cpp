#include "TamsoMac/Views/Focus/SessionSummarySheet.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Focus/FocusActionButton.h"
#include "TamsoMac/Views/Focus/FocusCloseButton.h"
#include "TamsoMac/Views/Focus/FocusSheetWidgets.h"
#include "TamsoMac/Views/Focus/SummarySessionIcon.h"
#include "TamsoMac/Views/Focus/TamsoModeWindowModel.h"
#include "TamsoMac/Views/Shell/MainWindow.h"

using GlassPainting::white;

namespace {

// The thin upright line between two figures.
class FigureDivider final : public QWidget
{
public:
    FigureDivider()
    {
        setFixedSize(1, 35);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), white(0.15));
    }
};

} // namespace

const QSize SessionSummarySheet::sheetSize(460, 720);

SessionSummarySheet::SessionSummarySheet(const QList<TextRun> &title, const QString &subtitle, const QString &imageName,
                                         const QColor &glowColor, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_onClose(std::move(onClose))
    , m_background(new TamsoAnimatedBackground({}, 1.0, false, this))
    , m_sections(new QVBoxLayout)
    , m_close(new FocusCloseButton(28, 0.10, 12, 0.70))
    , m_done(new FocusActionButton(tamsoText(QStringLiteral("done")), FocusActionButton::accentStyle(QColor())))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(460, 680);
    m_background->setCornerRadius(Sheet::cornerRadius);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 0);
    column->setSpacing(16);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 12, 0, 0);
    auto *titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(6);
    titles->addWidget(FocusSheetWidgets::mixedLabel(title, Qt::white, Qt::AlignLeft | Qt::AlignVCenter));
    auto *sub = new PlainLabel(subtitle, appFont(QStringLiteral("Outfit-Regular"), 15), white(0.6),
                               Qt::AlignLeft | Qt::AlignVCenter);
    sub->setWordWrap(true);
    titles->addWidget(sub);
    header->addLayout(titles, 1);
    header->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(header);

    column->addWidget(new SummarySessionIcon(imageName, glowColor));
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(16);
    column->addLayout(m_sections);
    column->addWidget(m_done);
    column->addSpacing(24);
    column->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(FocusSheetWidgets::sheetScrollArea(content));
    m_background->lower();

    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    connect(m_done, &QAbstractButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    connect(MacDayStreakManager::shared(), &MacDayStreakManager::currentStreakChanged, this,
            &SessionSummarySheet::refreshAura);
    refreshAura();
}

SessionSummarySheet::~SessionSummarySheet() = default;

QColor SessionSummarySheet::summaryAuraColor()
{
    return MainWindow::auraColor(MacDayStreakManager::shared()->currentStreak());
}

QString SessionSummarySheet::summaryFormatDuration(qint64 minutes)
{
    // The same wording as the focus-mode sheet's lengths.
    return TamsoModeWindowModel::formatDuration(minutes);
}

QAbstractButton *SessionSummarySheet::doneButton() const
{
    return m_done;
}

QStringList SessionSummarySheet::shownTexts() const
{
    QStringList texts;
    for (const QLabel *label : findChildren<QLabel *>()) {
        if (label->isHidden() || label->text().isEmpty())
            continue;
        if (label->textFormat() == Qt::RichText) {
            QTextDocument document;
            document.setHtml(label->text());
            texts << document.toPlainText();
        } else {
            texts << label->text();
        }
    }
    return texts;
}

void SessionSummarySheet::addSection(QWidget *section)
{
    m_sections->addWidget(section);
}

QWidget *SessionSummarySheet::figureRow(const QString &first, const QString &firstLabel, const QString &second,
                                        const QString &secondLabel, qreal figureSize, PlainLabel **secondFigure)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const auto column = [figureSize](const QString &figure, const QString &label, PlainLabel **figureLabel) {
        auto *layout = new QVBoxLayout;
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        auto *value = new PlainLabel(figure, appFont(QStringLiteral("Outfit-Bold"), figureSize), Qt::white);
        layout->addWidget(value);
        layout->addWidget(new PlainLabel(label, appFont(QStringLiteral("Outfit-Regular"), 11), white(0.5)));
        if (figureLabel)
            *figureLabel = value;
        return layout;
    };
    row->addLayout(column(first, firstLabel, nullptr), 1);
    row->addWidget(new FigureDivider, 0, Qt::AlignVCenter);
    row->addLayout(column(second, secondLabel, secondFigure), 1);
    return FocusSheetWidgets::wrap(row);
}

QWidget *SessionSummarySheet::figureBlock(const QString &figure, qreal figureSize, const QString &caption,
                                          qreal captionSize)
{
    auto *block = new QVBoxLayout;
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(4);
    block->addWidget(new PlainLabel(figure, appFont(QStringLiteral("Outfit-Bold"), figureSize), Qt::white));
    block->addWidget(new PlainLabel(caption, appFont(QStringLiteral("Outfit-Regular"), captionSize), white(0.5)));
    return FocusSheetWidgets::wrap(block);
}

void SessionSummarySheet::applyAura(const QColor &)
{
}

void SessionSummarySheet::refreshAura()
{
    const qint64 streak = MacDayStreakManager::shared()->currentStreak();
    const QColor aura = summaryAuraColor();
    m_background->setColors(AuraLevel::blobColorsForBackground(AuraLevel::getCurrentLevel(streak)));
    m_done->setStyle(FocusActionButton::accentStyle(aura));
    applyAura(aura);
    update();
}

void SessionSummarySheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
}
