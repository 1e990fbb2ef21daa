#include "TamsoMac/Views/Onboarding/MacPermissionsStepView.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/QuietScrollArea.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/MixedText.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Onboarding/MacPaintedButton.h"
#include "TamsoMac/Views/Onboarding/MacPermissionRow.h"
#include "TamsoMac/Views/Onboarding/OnboardingText.h"

MacPermissionsStepView::Footer MacPermissionsStepView::footer(bool allGranted)
{
    return {allGranted, !allGranted};
}

QString MacPermissionsStepView::browserTitle(const PermissionsManager::BrowserPermission &browser)
{
    return browser.name.toLower();
}

QString MacPermissionsStepView::browserSubtitle(const PermissionsManager::BrowserPermission &browser)
{
    // The consent is given but the running browser only takes it up when it starts again.
    if (browser.restartRequired)
        return tamsoText(QStringLiteral("restart %@ to finish"), browserTitle(browser));
    if (browser.status == PermissionsManager::AutomationStatus::denied)
        return tamsoText(QStringLiteral("denied — enable in your desktop's settings"));
    return tamsoText(QStringLiteral("reads the address of the open page"));
}

MacPermissionsStepView::MacPermissionsStepView(Action onContinue, QWidget *parent)
    : QWidget(parent)
    , m_onContinue(std::move(onContinue))
    , m_permissions(new PermissionsManager(PermissionsManager::scriptableBrowserIds(), this))
    , m_accessibilityRow(new MacPermissionRow({}, [this] { m_permissions->requestAccessibility(); }))
    , m_rows(new QVBoxLayout)
{
    setObjectName(QStringLiteral("MacPermissionsStepView"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QVBoxLayout;
    header->setContentsMargins(28, 40, 28, 18);
    header->setSpacing(6);
    header->addWidget(OnboardingText::heading(
        mixedText({{appFont(QStringLiteral("InstrumentSerif-Regular"), 26), tamsoText(QStringLiteral("grant "))},
                   {appFont(QStringLiteral("InstrumentSerif-Italic"), 26), tamsoText(QStringLiteral("access"))}}),
        Qt::white, this));
    header->addWidget(OnboardingText::label(
        tamsoText(QStringLiteral("tamso needs these to see your social time and cover blocked sites.")),
        appFont(QStringLiteral("Outfit-Regular"), 14), GlassPainting::white(0.6), this, Qt::AlignLeading));
    QHBoxLayout *privacy = OnboardingText::symbolLine(
        QStringLiteral("lock.fill"), 11, tamsoText(QStringLiteral("nothing leaves this computer.")),
        appFont(QStringLiteral("Outfit-SemiBold"), 13), AppColors::brandPrimary(), this);
    privacy->addStretch(1);
    header->addLayout(privacy);
    column->addLayout(header);

    auto *list = new QWidget;
    m_rows->setParent(nullptr);
    list->setLayout(m_rows);
    m_rows->setContentsMargins(24, 0, 24, 0);
    m_rows->setSpacing(10);
    m_accessibilityRow->setParent(list);
    m_accessibilityRow->setObjectName(QStringLiteral("accessibilityRow"));
    m_rows->addWidget(m_accessibilityRow);
    m_rows->addStretch(1);
    column->addWidget(new QuietScrollArea(list, this), 1);

    auto *footerLayout = new QVBoxLayout;
    footerLayout->setContentsMargins(24, 20, 24, 20);
    footerLayout->setSpacing(10);
    const QFont continueFont = appFont(QStringLiteral("Outfit-SemiBold"), 15);
    const QString continueText = tamsoText(QStringLiteral("continue"));
    m_continue = new MacPaintedButton(
        [continueFont, continueText](QPainter *painter, const QRectF &rect, const MacPaintedButton *button) {
            painter->fillPath(GlassPainting::continuousRoundedRect(rect, 16),
                              button->isEnabled() ? AppColors::brandPrimary()
                                                  : GlassPainting::withOpacity(AppColors::systemGray(), 0.3));
            painter->setFont(continueFont);
            painter->setPen(Qt::white);
            painter->drawText(rect, Qt::AlignCenter, continueText);
        },
        QSize(0, int(std::ceil(QFontMetricsF(continueFont).height() + 26))), this);
    m_continue->setObjectName(QStringLiteral("continue"));
    const QFont skipFont = appFont(QStringLiteral("Outfit-Medium"), 12);
    const QString skipText = tamsoText(QStringLiteral("skip for now"));
    const QFontMetricsF skipMetrics(skipFont);
    m_skip = new MacPaintedButton(
        [skipFont, skipText](QPainter *painter, const QRectF &rect, const MacPaintedButton *) {
            painter->setFont(skipFont);
            painter->setPen(GlassPainting::white(0.4));
            painter->drawText(rect, Qt::AlignCenter, skipText);
        },
        QSize(int(std::ceil(skipMetrics.horizontalAdvance(skipText))), int(std::ceil(skipMetrics.height()))), this);
    m_skip->setObjectName(QStringLiteral("skip"));
    footerLayout->addWidget(m_continue);
    footerLayout->addWidget(m_skip, 0, Qt::AlignHCenter);
    column->addLayout(footerLayout);

    for (MacPaintedButton *button : {m_continue, m_skip}) {
        connect(button, &QAbstractButton::clicked, this, [this] {
            if (m_onContinue)
                m_onContinue();
        });
    }
    connect(m_permissions, &PermissionsManager::accessibilityGrantedChanged, this, [this] { showState(); });
    connect(m_permissions, &PermissionsManager::browsersChanged, this, [this] { showState(); });
    showState();
}

QList<MacPermissionRow *> MacPermissionsStepView::browserRows() const
{
    QList<MacPermissionRow *> rows;
    for (const QString &id : m_browserIds)
        rows.append(m_browserRows.value(id));
    return rows;
}

void MacPermissionsStepView::rebuildBrowserRows()
{
    QList<QString> ids;
    for (const PermissionsManager::BrowserPermission &browser : m_permissions->browsers())
        ids.append(browser.bundleId);
    if (ids == m_browserIds)
        return;
    // Rows are kept by browser, so a poll that changes nothing moves nothing on screen.
    QHash<QString, MacPermissionRow *> kept;
    for (const PermissionsManager::BrowserPermission &browser : m_permissions->browsers()) {
        MacPermissionRow *row = m_browserRows.take(browser.bundleId);
        if (!row) {
            const QString id = browser.bundleId;
            row = new MacPermissionRow(
                browser.icon, [this, id] { m_permissions->requestAutomation(id); }, m_accessibilityRow->parentWidget());
            row->setObjectName(QStringLiteral("browserRow.") + id);
        }
        m_rows->removeWidget(row);
        kept.insert(browser.bundleId, row);
    }
    for (MacPermissionRow *gone : std::as_const(m_browserRows))
        gone->deleteLater();
    m_browserRows = kept;
    m_browserIds = ids;
    for (int i = 0; i < ids.size(); ++i) {
        MacPermissionRow *row = m_browserRows.value(ids.at(i));
        m_rows->insertWidget(1 + i, row);
        row->show();
    }
}

void MacPermissionsStepView::showState()
{
    m_accessibilityRow->setTexts(tamsoText(QStringLiteral("accessibility")),
                                 tamsoText(QStringLiteral("detects the active app and browser tab")));
    m_accessibilityRow->setGranted(m_permissions->accessibilityGranted());
    rebuildBrowserRows();
    for (const PermissionsManager::BrowserPermission &browser : m_permissions->browsers()) {
        MacPermissionRow *row = m_browserRows.value(browser.bundleId);
        row->setTexts(browserTitle(browser), browserSubtitle(browser));
        row->setGranted(browser.status == PermissionsManager::AutomationStatus::granted);
    }
    const Footer state = footer(m_permissions->allGranted());
    m_continue->setEnabled(state.continueEnabled);
    m_continue->update();
    m_skip->setVisible(state.showsSkip);
}

void MacPermissionsStepView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_permissions->startPolling();
}

void MacPermissionsStepView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_permissions->stopPolling();
}
