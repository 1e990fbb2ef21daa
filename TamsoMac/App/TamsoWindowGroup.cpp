#include "TamsoMac/App/TamsoWindowGroup.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Views/Onboarding/MacOnboardingView.h"
#include "TamsoMac/Views/Shell/MainWindow.h"

const QColor TamsoWindowGroup::gradientTop = QColor::fromRgb(20, 26, 48);
const QColor TamsoWindowGroup::gradientBottom = QColor::fromRgb(34, 46, 80);

TamsoWindowGroup::TamsoWindowGroup(std::function<void()> quit, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TamsoWindowGroup"));
    setWindowTitle(QStringLiteral("tamso"));
    setMinimumSize(minimumContentSize);
    resize(defaultSize);
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *quitShortcut = new QShortcut(QKeySequence::Quit, this);
    quitShortcut->setContext(Qt::ApplicationShortcut);
    connect(quitShortcut, &QShortcut::activated, this, [quit = std::move(quit)] {
        if (quit)
            quit();
    });
    auto *closeShortcut = new QShortcut(QKeySequence::Close, this);
    connect(closeShortcut, &QShortcut::activated, this, &QWidget::close);

    connect(SocialSelection::shared(), &SocialSelection::onboardingCompletedChanged, this,
            &TamsoWindowGroup::buildContent);
    buildContent();
}

bool TamsoWindowGroup::showsMainWindow() const
{
    return m_contentIsMainWindow;
}

void TamsoWindowGroup::releasePixels()
{
    if (isVisible())
        return;
    // A hidden window keeps what it last drew, a whole window of pixels shared with the X server.
    // Shrunk, they go; the next show finds the store smaller than the window and draws it whole, as
    // after a resize.
    if (QBackingStore *store = backingStore())
        store->resize(QSize(1, 1));
}

void TamsoWindowGroup::buildContent()
{
    const bool wantsMainWindow = SocialSelection::shared()->onboardingCompleted();
    if (m_content && wantsMainWindow == m_contentIsMainWindow)
        return;
    // The onboarding view asks for the swap from inside its own button: it leaves the window now and
    // is deleted once that click has returned.
    if (m_content) {
        m_content->hide();
        layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_contentIsMainWindow = wantsMainWindow;
    if (wantsMainWindow)
        m_content = new MainWindow(this);
    else
        m_content = new MacOnboardingView(this);
    layout()->addWidget(m_content);
    m_content->show();
}

void TamsoWindowGroup::paintEvent(QPaintEvent *)
{
    // The desktop gives no frosted material behind a window; a dark base stands in for it.
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(12, 14, 22));
    QLinearGradient gradient(0, 0, 0, height());
    QColor top = gradientTop;
    QColor bottom = gradientBottom;
    top.setAlphaF(float(gradientOpacity));
    bottom.setAlphaF(float(gradientOpacity));
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(rect(), gradient);
}

void TamsoWindowGroup::closeEvent(QCloseEvent *event)
{
    // Closing never quits: the window hides and the application runs on.
    event->accept();
    emit closed();
}
