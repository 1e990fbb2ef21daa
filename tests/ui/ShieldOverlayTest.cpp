#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include "ImageChecks.h"
#include "ShieldWindowRecorder.h"
#include "TamsoMac/Components/GlassSimple.h"
#include "TamsoMac/Core/ShieldWindowManager.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Views/Shield/ShieldIconBlock.h"
#include "TamsoMac/Views/Shield/ShieldOverlayView.h"
#include "TamsoMac/Views/Shield/ShieldOverlayWindow.h"
#include "TestEnvironment.h"

using namespace std::chrono_literals;

namespace {

QString nbsp(const char *text)
{
    return QString::fromUtf8(text).replace(u' ', QChar(0x00A0));
}

ShieldContent softContent(qint64 balance, qint64 price, bool syncing, qint64 opens = 0)
{
    ShieldContent content;
    content.appName = QStringLiteral("Telegram");
    content.auraColor = AppColors::brandPrimary();
    content.mode = FocusMode::soft;
    content.unlockCost = price;
    content.unlockMinutes = 15;
    content.openCount = opens;
    content.tokenBalance = balance;
    content.isBalanceSyncing = syncing;
    return content;
}

QString labelText(const QWidget &view, const char *name)
{
    const auto *label = view.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

} // namespace

class ShieldOverlayTest : public TamsoTest
{
};

TEST_F(ShieldOverlayTest, TheUnlockIsOfferedOnlyWhenItCanBeBought)
{
    struct Case
    {
        const char *name;
        ShieldContent content;
        bool enabled;
        QString balance;
        QString refusal;
        QString opens;
    };
    const Case cases[] = {
        {"a balance above the price buys", softContent(500, 200, false), true, QStringLiteral("balance: 500"), {}, {}},
        {"a balance below the price refuses",
         softContent(150, 200, false),
         false,
         QStringLiteral("balance: 150"),
         QStringLiteral("not enough tokens"),
         {}},
        {"a balance exactly at the price buys",
         softContent(200, 200, false, 1),
         true,
         QStringLiteral("balance: 200"),
         {},
         QStringLiteral("opened ×1")},
        {"a syncing balance waits without a refusal",
         softContent(150, 200, true),
         false,
         QStringLiteral("syncing your balance…"),
         {},
         {}},
        {"a price of 0 refuses",
         softContent(500, 0, false),
         false,
         QStringLiteral("balance: 500"),
         QStringLiteral("not enough tokens"),
         {}},
        {"a large balance is grouped",
         softContent(12345, 200, false, 3),
         true,
         QStringLiteral("balance: ") + nbsp("12 345"),
         {},
         QStringLiteral("opened ×3")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ShieldCardModel model(c.content);
        EXPECT_TRUE(model.showsUnlockSection());
        EXPECT_EQ(model.isUnlockEnabled(), c.enabled);
        EXPECT_EQ(model.unlockLabel(), QStringLiteral("unlock for 15 min"));
        EXPECT_EQ(model.priceLabel(), QStringLiteral("(-%1)").arg(c.content.unlockCost));
        EXPECT_EQ(model.balanceLabel(), c.balance);
        EXPECT_EQ(model.refusalLabel().value_or(QString()), c.refusal);
        EXPECT_EQ(model.opensLabel().value_or(QString()), c.opens);

        // The card shows the same.
        ShieldOverlayView view(c.content, {}, {});
        ASSERT_NE(view.unlockButton(), nullptr);
        EXPECT_EQ(view.unlockButton()->isEnabled(), c.enabled);
        EXPECT_EQ(labelText(view, "shieldBalance"), c.balance);
        EXPECT_EQ(labelText(view, "shieldRefusal"), c.refusal);
        EXPECT_EQ(labelText(view, "shieldOpens"), c.opens);
    }
}

TEST_F(ShieldOverlayTest, FooterByCase)
{
    struct Case
    {
        const char *name;
        FocusMode mode;
        bool isWebBlock;
        ShieldCardModel::Footer footer;
        QString text;
    };
    const Case cases[] = {
        {"a soft site shield closes the tab on request", FocusMode::soft, true, ShieldCardModel::Footer::closeTab,
         QStringLiteral("close tab")},
        {"a hard site shield closes the tab by itself", FocusMode::hard, true,
         ShieldCardModel::Footer::closingAutomatically, QStringLiteral("closing automatically...")},
        {"a soft app shield quits the app", FocusMode::soft, false, ShieldCardModel::Footer::quitApp,
         QStringLiteral("quit app")},
        {"a hard app shield quits the app", FocusMode::hard, false, ShieldCardModel::Footer::quitApp,
         QStringLiteral("quit app")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShieldContent content = softContent(500, 200, false);
        content.mode = c.mode;
        content.isWebBlock = c.isWebBlock;
        const ShieldCardModel model(content);
        EXPECT_EQ(model.footer(), c.footer);
        EXPECT_EQ(model.footerLabel(), c.text);

        int dismissed = 0;
        ShieldOverlayView view(content, {}, [&dismissed] { ++dismissed; });
        if (c.footer == ShieldCardModel::Footer::closingAutomatically) {
            EXPECT_EQ(view.footerButton(), nullptr);
            EXPECT_EQ(labelText(view, "shieldFooter"), c.text);
        } else {
            ASSERT_NE(view.footerButton(), nullptr);
            EXPECT_EQ(view.footerButton()->text(), c.text);
            view.footerButton()->click();
            EXPECT_EQ(dismissed, 1);
        }
    }
}

TEST_F(ShieldOverlayTest, ModeDecidesTheTimerTheUnlockAndTheTagline)
{
    struct Case
    {
        const char *name;
        FocusMode mode;
        QString remaining;
        bool timer;
        bool unlock;
        QString tagline;
        QString badge;
    };
    const Case cases[] = {
        {"hard mode shows the time left", FocusMode::hard, QStringLiteral("1h 12m"), true, false,
         QStringLiteral("stay focused. no exceptions."), QStringLiteral("lock.fill")},
        {"soft mode offers the unlock",
         FocusMode::soft,
         {},
         false,
         true,
         QStringLiteral("stay focused. you chose this."),
         QStringLiteral("shield.lefthalf.filled")},
        {"awareness shows neither",
         FocusMode::awareness,
         {},
         false,
         false,
         QStringLiteral("stay focused. you chose this."),
         QStringLiteral("shield.lefthalf.filled")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShieldContent content = softContent(500, c.mode == FocusMode::soft ? 200 : 0, false);
        content.mode = c.mode;
        content.remainingFormatted = c.remaining;
        const ShieldCardModel model(content);
        EXPECT_EQ(model.remainingTime().has_value(), c.timer);
        EXPECT_EQ(model.badgeSymbol(), c.badge);
        EXPECT_TRUE(Symbol::filePath(model.modeSymbol()).has_value());
        EXPECT_EQ(model.modeColor(), c.mode == FocusMode::hard ? AppColors::systemRed() : content.auraColor);

        ShieldOverlayView view(content, {}, {});
        EXPECT_EQ(view.findChild<GlassSimple *>(QStringLiteral("shieldRemainingPanel")) != nullptr, c.timer);
        EXPECT_EQ(labelText(view, "shieldRemaining"), c.remaining);
        EXPECT_EQ(view.unlockButton() != nullptr, c.unlock);
        EXPECT_EQ(labelText(view, "shieldTagline"), c.tagline);
    }
}

TEST_F(ShieldOverlayTest, TheCardDrawsAndShowsNamesAsWritten)
{
    ShieldContent content = softContent(500, 200, false, 2);
    content.appName = QStringLiteral("<b>Tele</b>gram &amp; co");
    content.appIcon = Symbol::icon(QStringLiteral("globe"), Qt::white);
    ShieldOverlayView view(content, {}, {});
    view.resize(1000, 900);
    const auto *title = view.findChild<QLabel *>(QStringLiteral("shieldTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text(), QStringLiteral("<b>Tele</b>gram &amp; co is blocked"));
    for (const QLabel *label : view.findChildren<QLabel *>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();

    const QImage image = view.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The backdrop is dark; the card's glass, texts and button put many other colours in the middle.
    const QRect card = view.card()->geometry().translated(view.card()->parentWidget()->pos());
    EXPECT_TRUE(QRect(QPoint(0, 0), image.size()).contains(card));
    QSet<QRgb> colours;
    for (int y = card.top(); y < card.bottom(); y += 3) {
        for (int x = card.left(); x < card.right(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 200);
    // Outside the card only the backdrop and its glows: dark everywhere.
    EXPECT_LT(QColor(image.pixel(5, 5)).value(), 80);
}

TEST_F(ShieldOverlayTest, TheBackdropFadesSmoothlyAndTheCardsShadowHasRoom)
{
    ShieldOverlayView view(softContent(500, 200, false), {}, {});
    view.resize(1000, 900);
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Left of the card, where the middle glow fades out by a dozen levels of red over 160 pixels:
    // drawn in 8 bits the red steps once per level, in rings; dithered, it flickers between
    // neighbouring levels all the way.
    const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(image.height() / 2));
    int changes = 0;
    for (int x = 41; x < 200; ++x)
        changes += qRed(line[x]) != qRed(line[x - 1]) ? 1 : 0;
    const int levels = std::abs(qRed(line[199]) - qRed(line[40]));
    EXPECT_GE(levels, 8);
    EXPECT_GT(changes, 3 * levels);

    // The card's shadows reach past it; the widget it sits in must leave them room, or they are cut
    // off square at its edges.
    const QRect card = view.card()->geometry();
    const QRect holder = view.card()->parentWidget()->rect();
    for (const GlassPainting::Shadow &shadow : GlassPainting::shadowsOfGlassSimple(view.card()->style())) {
        const QMarginsF reach = GlassPainting::shadowExtent(shadow);
        EXPECT_GE(card.left() - holder.left(), reach.left());
        EXPECT_GE(holder.right() - card.right(), reach.right());
        EXPECT_GE(card.top() - holder.top(), reach.top());
    }
}

TEST_F(ShieldOverlayTest, TheBackdropIsMadeOncePerScreenAndKeptForTheNextShield)
{
    ShieldOverlayView first(softContent(500, 200, false), {}, {});
    first.resize(640, 480);
    const QImage made = first.backdrop();

    // Another blocked app over the same screen: the picture is the same one, not worked out again.
    ShieldOverlayView second(softContent(90, 200, false, 2), {}, {});
    second.resize(640, 480);
    EXPECT_EQ(second.backdrop().cacheKey(), made.cacheKey());

    // What changes the picture gets a picture of its own: the size, the mode's darkness, the aura.
    ShieldContent hard = softContent(500, 200, false);
    hard.mode = FocusMode::hard;
    ShieldContent otherAura = softContent(500, 200, false);
    otherAura.auraColor = AppColors::systemRed();
    struct Case
    {
        const char *name;
        ShieldContent content;
        QSize size;
    };
    const Case cases[] = {
        {"a larger screen", softContent(500, 200, false), QSize(800, 480)},
        {"hard mode's darker backdrop", hard, QSize(640, 480)},
        {"another aura", otherAura, QSize(640, 480)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShieldOverlayView view(c.content, {}, {});
        view.resize(c.size);
        EXPECT_NE(view.backdrop().cacheKey(), made.cacheKey());
        EXPECT_EQ(view.backdrop().size(), c.size);
    }
    // Hard mode's corner is darker than soft mode's.
    ShieldOverlayView darker(hard, {}, {});
    darker.resize(640, 480);
    EXPECT_GT(qAlpha(darker.backdrop().pixel(0, 0)), qAlpha(made.pixel(0, 0)));
}

namespace {

// Counts the paint events of the widgets it watches.
class PaintCounter final : public QObject
{
public:
    void watch(QWidget *widget, const char *name)
    {
        widget->installEventFilter(this);
        m_names.insert(widget, QString::fromLatin1(name));
    }
    int paints(const char *name) const { return m_paints.value(QString::fromLatin1(name)); }
    void reset() { m_paints.clear(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_names.contains(watched))
            ++m_paints[m_names.value(watched)];
        return false;
    }

private:
    QHash<QObject *, QString> m_names;
    QHash<QString, int> m_paints;
};

// The view as its own window, on screen, with its entrance over.
bool showStanding(ShieldOverlayView &view, const std::function<void(std::chrono::milliseconds)> &advance)
{
    view.resize(1000, 900);
    view.show();
    QCoreApplication::processEvents();
    advance(700ms);
    QCoreApplication::processEvents();
    return view.hasSettled() && view.iconBlock()->keepsStill();
}

QImage around(const QImage &image, const QWidget *widget, const QWidget *in)
{
    const QPoint at = widget->mapTo(in, QPoint(0, 0));
    const qreal ratio = image.devicePixelRatio();
    return image.copy(QRect(at * ratio, widget->size() * ratio)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

TEST_F(ShieldOverlayTest, APulseFrameRepaintsTheRingAndNothingBeneathIt)
{
    ShieldContent content = softContent(500, 200, false);
    content.appIcon = Symbol::icon(QStringLiteral("globe"), Qt::white);
    ShieldOverlayView view(content, {}, {});
    ASSERT_TRUE(showStanding(view, [this](std::chrono::milliseconds delta) { advance(delta); }))
        << "the card never stood still";
    QWidget *layer = view.iconBlock()->pulseLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->geometry(), QRect(view.iconBlock()->mapTo(&view, QPoint(0, 0)), view.iconBlock()->size()));

    PaintCounter counter;
    counter.watch(&view, "the backdrop");
    counter.watch(view.card(), "the card's glass");
    counter.watch(view.card()->content(), "the card's body");
    counter.watch(view.iconBlock(), "the icon block");
    counter.watch(layer, "the pulse");
    for (int frame = 0; frame < 4; ++frame) {
        advance(ShieldIconBlock::pulseFrameInterval);
        QCoreApplication::processEvents();
    }
    EXPECT_GE(counter.paints("the pulse"), 1);
    for (const char *still : {"the backdrop", "the card's glass", "the card's body", "the icon block"})
        EXPECT_EQ(counter.paints(still), 0) << still << " was painted again for the pulse";
}

TEST_F(ShieldOverlayTest, ThePulseOverTheStillPictureLooksAsTheCardDrawnWhole)
{
    ShieldContent content = softContent(500, 200, false);
    content.appIcon = Symbol::icon(QStringLiteral("globe"), Qt::white);
    ShieldOverlayView view(content, {}, {});
    ASSERT_TRUE(showStanding(view, [this](std::chrono::milliseconds delta) { advance(delta); }));
    ASSERT_GT(view.iconBlock()->pulse(), 0.2) << "the ring should be well visible at this moment";
    const QImage fromPicture = around(view.grab().toImage(), view.iconBlock(), &view);

    // The same moment with the block drawn whole over the card: the picture must sit exactly where
    // the card is, with the ring at the same size.
    view.iconBlock()->setScale(0.99);
    view.iconBlock()->setScale(1.0);
    ASSERT_FALSE(view.iconBlock()->keepsStill());
    const QImage whole = around(view.grab().toImage(), view.iconBlock(), &view);
    EXPECT_LE(largestDifference(fromPicture, whole), 1);
}

TEST_F(ShieldOverlayTest, TheNextShieldTakesTheKeptWindowWithItsOwnCardAndButtons)
{
    ShieldWindowManager *manager = ShieldWindowManager::shared();
    ShieldOverlayWindow::install(manager);
    const auto raise = [&](const QString &app, int *dismissed) {
        manager->showShield(
            app, QIcon(), QString(), FocusMode::soft, 200, 15, 0, 500, false, false, [] { return true; }, {},
            [dismissed] { ++*dismissed; });
        scheduler().runPending();
        auto *window = dynamic_cast<ShieldOverlayWindow *>(manager->shieldWindow());
        return window ? window->view() : nullptr;
    };
    int firstDismissed = 0;
    int secondDismissed = 0;
    const QPointer<ShieldOverlayView> first = raise(QStringLiteral("Telegram"), &firstDismissed);
    ASSERT_NE(first, nullptr);
    QWindow *const window = first->windowHandle();
    manager->dismissShield();
    advance(ShieldWindowManager::fadeOutDuration + 1ms);
    ASSERT_EQ(manager->shieldWindow(), nullptr);

    ShieldOverlayView *second = raise(QStringLiteral("Discord"), &secondDismissed);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, first.data()) << "a new window was made for the next shield";
    EXPECT_EQ(second->windowHandle(), window);
    EXPECT_TRUE(second->isVisible());
    EXPECT_DOUBLE_EQ(second->windowOpacity(), 0.0) << "the kept window must fade in again";
    EXPECT_EQ(labelText(*second, "shieldTitle"), QStringLiteral("Discord is blocked"));
    EXPECT_EQ(second->findChildren<QLabel *>(QStringLiteral("shieldTitle")).size(), 1);
    ASSERT_NE(second->footerButton(), nullptr);
    QTest::mouseClick(second->footerButton(), Qt::LeftButton);
    EXPECT_EQ(secondDismissed, 1);
    EXPECT_EQ(firstDismissed, 0) << "the button ran the last shield's action";
    advance(ShieldWindowManager::fadeOutDuration + 1ms);

    // A window no shield has wanted for a while goes.
    auto *keeper = manager->findChild<ShieldWindowKeeper *>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(keeper->isKeeping());
    advance(ShieldWindowKeeper::keptFor);
    EXPECT_FALSE(keeper->isKeeping());
    EXPECT_TRUE(first.isNull());
}

TEST_F(ShieldOverlayTest, TheWindowHasAnAlphaChannelOnlyWhereTheDesktopComposesIt)
{
    ShieldWindowManager *manager = ShieldWindowManager::shared();
    ShieldOverlayWindow::install(manager);
    const auto raise = [&] {
        manager->showShield(QStringLiteral("Telegram"), QIcon(), QString(), FocusMode::soft, 200, 15, 0, 500, false,
                            false, [] { return true; }, {}, {});
        scheduler().runPending();
        auto *window = dynamic_cast<ShieldOverlayWindow *>(manager->shieldWindow());
        return window ? window->view() : nullptr;
    };
    const auto dismiss = [&] {
        manager->dismissShield();
        advance(ShieldWindowManager::fadeOutDuration + 1ms);
    };
    const auto hasAlpha = [](const ShieldOverlayView *view) {
        return view->windowHandle() && view->windowHandle()->requestedFormat().hasAlpha();
    };

    platform().shieldDisplay.setShowsTranslucentWindows(false);
    const QPointer<ShieldOverlayView> opaque = raise();
    ASSERT_NE(opaque, nullptr);
    EXPECT_FALSE(hasAlpha(opaque));
    dismiss();

    // A compositing manager started: the kept window cannot be given an alpha channel, so a new one
    // is made, and the next shield keeps that one.
    platform().shieldDisplay.setShowsTranslucentWindows(true);
    const QPointer<ShieldOverlayView> translucent = raise();
    ASSERT_NE(translucent, nullptr);
    EXPECT_TRUE(opaque.isNull());
    EXPECT_TRUE(hasAlpha(translucent));
    dismiss();
    EXPECT_EQ(raise(), translucent.data());
    dismiss();
}

TEST_F(ShieldOverlayTest, TheWindowCoversTheScreenAndGoesAfterItsFade)
{
    ShieldWindowManager *manager = ShieldWindowManager::shared();
    ShieldOverlayWindow::install(manager);
    int dismissed = 0;
    bool fadingWhenActionRan = false;
    int keptWhenActionRan = -1;
    manager->showShield(
        QStringLiteral("Telegram"), QIcon(), QString(), FocusMode::soft, 200, 15, 0, 500, false, false,
        [] { return true; }, [] {},
        [&] {
            ++dismissed;
            fadingWhenActionRan = manager->isShowing() && !manager->hasStayCondition();
            keptWhenActionRan = platform().shieldDisplay.windowsKeptOnTop();
        });
    scheduler().runPending();
    auto *window = dynamic_cast<ShieldOverlayWindow *>(manager->shieldWindow());
    ASSERT_NE(window, nullptr);
    ShieldOverlayView *view = window->view();
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->geometry(), QRect(0, 0, 1440, 900));
    // The window is never activated itself; the display takes the keyboard for it, so nothing typed
    // reaches the app under it, and no key presses a button.
    EXPECT_TRUE(view->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(view->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(platform().shieldDisplay.focusedWindows().size(), 1);
    EXPECT_EQ(platform().shieldDisplay.windowsKeptOnTop(), 1);
    for (const QAbstractButton *button : {view->unlockButton(), view->footerButton()}) {
        if (button) {
            EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        }
    }

    ASSERT_NE(view->footerButton(), nullptr);
    QTest::mouseClick(view->footerButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(fadingWhenActionRan);
    // The keyboard is given back as the fade starts: a close-tab keystroke sent by the action must
    // reach the browser, not the shield.
    EXPECT_EQ(keptWhenActionRan, 0);
    advance(250ms);
    EXPECT_FALSE(manager->isShowing());
    EXPECT_EQ(manager->shieldWindow(), nullptr);
    EXPECT_EQ(platform().shieldDisplay.windowsKeptOnTop(), 0);
}

namespace {

QStringList g_messages;

void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.append(message);
}

// Shows the card, paints it on screen and grabs it, keeping what Qt says meanwhile.
QImage paintedWithoutPainterWarnings(ShieldOverlayView &view)
{
    view.resize(1000, 900);
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    view.show();
    QCoreApplication::processEvents();
    view.repaint();
    const QImage image = view.grab().toImage();
    qInstallMessageHandler(previous);
    for (const QString &message : std::as_const(g_messages))
        EXPECT_FALSE(message.startsWith(QStringLiteral("QPainter"))) << message.toStdString();
    return image;
}

} // namespace

TEST_F(ShieldOverlayTest, GlassOnTheCardPaintsWithoutPainterWarnings)
{
    // The unlock button and the timer panel sit on the card's glass, each with a glow or a shadow of
    // its own beyond its edges.
    const auto glowBeside = [](bool enabled) {
        ShieldOverlayView view(softContent(enabled ? 500 : 100, 200, false), {}, {});
        const QImage image = paintedWithoutPainterWarnings(view);
        const QAbstractButton *button = view.unlockButton();
        EXPECT_EQ(button->isEnabled(), enabled);
        // A few points left of the button, level with its middle.
        return image.pixelColor(button->mapTo(&view, QPoint(-4, button->height() / 2)));
    };
    const QColor lit = glowBeside(true);
    const QColor dark = glowBeside(false);
    EXPECT_GT(lit.green(), dark.green() + 10) << "the aura glows round a button that can be pressed";

    ShieldContent hard = softContent(500, 0, false);
    hard.mode = FocusMode::hard;
    hard.remainingFormatted = QStringLiteral("1:05:00");
    ShieldOverlayView view(hard, {}, {});
    const QImage image = paintedWithoutPainterWarnings(view);
    const auto *panel = view.findChild<GlassSimple *>(QStringLiteral("shieldRemainingPanel"));
    ASSERT_NE(panel, nullptr);
    // The panel's white figures show on its glass.
    const QRect area(panel->mapTo(&view, QPoint(0, 0)), panel->size());
    int brightest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            brightest = std::max(brightest, image.pixelColor(x, y).value());
    }
    EXPECT_GT(brightest, 220);
}

TEST_F(ShieldOverlayTest, FadesRunOnTheClockFromTheMomentTheWindowShows)
{
    ShieldWindowManager *manager = ShieldWindowManager::shared();
    ShieldOverlayWindow::install(manager);
    manager->showShield(QStringLiteral("Telegram"), QIcon(), QString(), FocusMode::soft, 200, 15, 0, 500, false, false,
                        [] { return true; }, {}, {});
    scheduler().runPending();
    auto *window = dynamic_cast<ShieldOverlayWindow *>(manager->shieldWindow());
    ASSERT_NE(window, nullptr);
    const ShieldOverlayView *view = window->view();
    ASSERT_TRUE(view->isVisible());
    // However long the first frame takes to paint, the fade is a function of the time since the
    // window showed, and lands on full opacity at 0.2 s.
    EXPECT_DOUBLE_EQ(view->windowOpacity(), 0.0);
    advance(100ms);
    EXPECT_NEAR(view->windowOpacity(), 0.5, 0.1);
    advance(100ms);
    EXPECT_DOUBLE_EQ(view->windowOpacity(), 1.0);
    advance(500ms);
    EXPECT_DOUBLE_EQ(view->windowOpacity(), 1.0);

    manager->dismissShield();
    advance(125ms);
    EXPECT_NEAR(view->windowOpacity(), 0.5, 0.1);
    advance(124ms);
    EXPECT_LT(view->windowOpacity(), 0.1);
    EXPECT_NE(manager->shieldWindow(), nullptr);
    advance(1ms);
    EXPECT_EQ(manager->shieldWindow(), nullptr);
}
