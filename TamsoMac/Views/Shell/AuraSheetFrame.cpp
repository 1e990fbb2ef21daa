#include "TamsoMac/Views/Shell/AuraSheetFrame.h"

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/RoundSymbolButton.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Shell/MainWindow.h"

namespace {

QList<QColor> backgroundColors()
{
    return AuraLevel::blobColorsForBackground(
        AuraLevel::getCurrentLevel(MacDayStreakManager::shared()->currentStreak()));
}

} // namespace

AuraSheetFrame::AuraSheetFrame(QWidget *parent)
    : QWidget(parent)
    , m_background(new TamsoAnimatedBackground(backgroundColors(), 1.0, false, this))
    , m_backButton(
          new RoundSymbolButton(QStringLiteral("chevron.left"), 32, 14, Qt::white, GlassPainting::white(0.12), this))
{
    m_backButton->setAccessibleName(QStringLiteral("back"));
    m_backButton->move(16, 16);
    connect(m_backButton, &QAbstractButton::clicked, this, [this] {
        if (Sheet *sheet = Sheet::of(this))
            sheet->dismiss();
    });
    connect(MacDayStreakManager::shared(), &MacDayStreakManager::currentStreakChanged, this, [this] {
        m_background->setColors(backgroundColors());
        auraChanged();
    });
}

QColor AuraSheetFrame::auraTint()
{
    return MainWindow::auraColor(MacDayStreakManager::shared()->currentStreak());
}

void AuraSheetFrame::setContent(QWidget *content)
{
    m_content = content;
    content->setParent(this);
    content->setGeometry(rect());
    m_backButton->raise();
}

void AuraSheetFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
    if (m_content)
        m_content->setGeometry(rect());
}
