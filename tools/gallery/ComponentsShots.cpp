#include <QLabel>
#include <QVBoxLayout>

#include "Gallery.h"
#include "GalleryFixture.h"
#include "TamsoMac/Components/GlassSegmentedPicker.h"
#include "TamsoMac/Components/GlassSimple.h"
#include "TamsoMac/Components/LiquidGlassControlBlock.h"
#include "TamsoMac/Components/MacAuraAvatarRing.h"
#include "TamsoMac/Components/MacAuraIcon.h"
#include "TamsoMac/Components/MacAvatarSpeechSection.h"
#include "TamsoMac/Components/MacBustAvatar.h"
#include "TamsoMac/Components/MacFocusModePill.h"
#include "TamsoMac/Components/MacSwipeRightHintChevrons.h"
#include "TamsoMac/Components/MacWelcomeMoodChips.h"
#include "TamsoMac/Components/MainGlassCardMac.h"
#include "TamsoMac/Components/SegmentedProgressRing.h"
#include "TamsoMac/Components/TamsoHeader.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Shell/MainWindow.h"

using namespace std::chrono_literals;
using Step = MacWelcomeDialogManager::Step;

namespace {

// The width of the dashboard's column in the default window.
constexpr int kColumn = 720;

qint64 streak()
{
    return MacDayStreakManager::shared()->currentStreak();
}

QColor aura()
{
    return MainWindow::auraColor(streak());
}

QList<QColor> auraBackdrop()
{
    return AuraLevel::blobColorsForBackground(AuraLevel::getCurrentLevel(streak()));
}

QWidget *header(GalleryFixture &)
{
    auto *widget = new TamsoHeader;
    widget->setStreakDays(streak());
    widget->setTokenBalance(AppBlocker::shared()->effectiveBalance());
    widget->setAuraTint(aura());
    return onBackdrop(widget, auraBackdrop(), Placement::fullWidth);
}

QWidget *pill(GalleryFixture &)
{
    return onBackdrop(new MacFocusModePill(aura(), {}), auraBackdrop(), Placement::fullWidth);
}

// What the tutorial's avatar says at the step it stands at, typed out.
QWidget *tutorialSpeech(GalleryFixture &)
{
    const MacWelcomeDialogManager::StepContent content = MacWelcomeDialogManager::shared()->content();
    QWidget *chips = content.showsMoodChips ? new MacWelcomeMoodChips(aura()) : nullptr;
    auto *speech = new MacAvatarSpeechSection(content.text, aura(), content.buttonTitle, {}, chips);
    speech->setFixedWidth(440);
    return onBackdrop(speech, auraBackdrop());
}

Shot tutorialShot(const QString &name, Step step, std::function<void(GalleryFixture &)> more = {})
{
    return Shot {.name = name,
                 .make = tutorialSpeech,
                 .size = {560, 300},
                 .setUp =
                     [step, more = std::move(more)](GalleryFixture &fixture) {
                         fixture.beginFirstDay();
                         fixture.walkTutorialTo(step);
                         if (more)
                             more(fixture);
                     },
                 // Long enough to type out the longest step.
                 .settle = 8s};
}

QLabel *cardText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(appFont(QStringLiteral("Outfit-Medium"), 15));
    label->setStyleSheet(QStringLiteral("color: white;"));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(260, 140);
    return label;
}

QWidget *glassCards(GalleryFixture &)
{
    const QColor tint = aura();
    return rowOnBackdrop(
        {new GlassSimple(36, tint, 0.08, 0.85, 0.28, 0.3, 0.35, cardText(QStringLiteral("glass card"))),
         new MainGlassCardMac(24, tint, 0.1, cardText(QStringLiteral("main glass card")))},
        auraBackdrop());
}

QWidget *controlBlocks(GalleryFixture &)
{
    QList<QWidget *> blocks;
    for (const char *symbol : {"lock.fill", "shield.lefthalf.filled", "chart.xyaxis.line", "gearshape.fill"})
        blocks.append(new LiquidGlassControlBlock(QString::fromLatin1(symbol), 22, 56, 16, aura()));
    return rowOnBackdrop(blocks, auraBackdrop());
}

QWidget *picker(GalleryFixture &)
{
    const QList<GlassSegmentedPicker::Option> options {
        {QStringLiteral("day"), QStringLiteral("day")},
        {QStringLiteral("week"), QStringLiteral("week")},
        {QStringLiteral("month"), QStringLiteral("month")},
    };
    return onBackdrop(new GlassSegmentedPicker(options, QStringLiteral("week")), auraBackdrop());
}

QWidget *progressRings(GalleryFixture &)
{
    QList<QWidget *> rings;
    for (qreal progress : {0.0, 0.35, 1.0}) {
        auto *ring = new SegmentedProgressRing;
        const QColor color = aura();
        ring->setAuraColor(color.redF(), color.greenF(), color.blueF());
        ring->setProgress(progress);
        ring->setCenterSubtitle(QStringLiteral("of today's limit"));
        rings.append(ring);
    }
    return rowOnBackdrop(rings, auraBackdrop());
}

QWidget *avatarRings(GalleryFixture &)
{
    QList<QWidget *> rings;
    for (std::optional<qint64> days : {std::optional<qint64>(), std::optional<qint64>(1),
                                       std::optional<qint64>(GalleryFixture::streakDays), std::optional<qint64>(100)})
        rings.append(new MacAuraAvatarRing(days, 72, 10));
    return rowOnBackdrop(rings, auraBackdrop());
}

QWidget *busts(GalleryFixture &)
{
    QList<QWidget *> faces;
    for (MacAvatarFrame frame : allMacAvatarFrames())
        faces.append(new MacBustAvatar(0, frame));
    return rowOnBackdrop(faces, auraBackdrop());
}

QWidget *auraIcons(GalleryFixture &)
{
    QList<QWidget *> icons;
    for (qint64 days : {qint64(0), qint64(1), GalleryFixture::streakDays, qint64(100)}) {
        auto *icon = new MacAuraIcon(QStringLiteral("headerPhone"), days);
        icon->setFixedSize(96, 96);
        icons.append(icon);
    }
    return rowOnBackdrop(icons, auraBackdrop());
}

} // namespace

void addComponentsShots(Gallery &gallery)
{
    gallery.add(Shot {.name = QStringLiteral("header-unlinked"), .make = header, .size = {kColumn, 120}});
    gallery.add(Shot {.name = QStringLiteral("header-linked"),
                      .make = header,
                      .size = {kColumn, 120},
                      .setUp = [](GalleryFixture &fixture) { fixture.linkAccount(); }});

    gallery.add(Shot {.name = QStringLiteral("pill-awareness"), .make = pill, .size = {kColumn, 140}});
    gallery.add(Shot {.name = QStringLiteral("pill-soft"),
                      .make = pill,
                      .size = {kColumn, 140},
                      .setUp = [](GalleryFixture &fixture) { fixture.startSoftSession(); }});
    gallery.add(Shot {.name = QStringLiteral("pill-hard"),
                      .make = pill,
                      .size = {kColumn, 140},
                      .setUp = [](GalleryFixture &fixture) { fixture.startHardSession(); }});

    gallery.add(tutorialShot(QStringLiteral("tutorial-welcome"), Step::welcome));
    gallery.add(tutorialShot(QStringLiteral("tutorial-mood-demo"), Step::moodDemo));
    gallery.add(tutorialShot(QStringLiteral("tutorial-mood-demo-tried"), Step::moodDemo, [](GalleryFixture &) {
        MacWelcomeDialogManager::shared()->setDemoMood(MacAvatarFrame::mildSad);
    }));
    gallery.add(tutorialShot(QStringLiteral("tutorial-tokens"), Step::tokensExplained));
    gallery.add(tutorialShot(QStringLiteral("tutorial-swipe"), Step::swipePrompt));
    gallery.add(tutorialShot(QStringLiteral("tutorial-claim"), Step::claimPrompt));

    gallery.add(Shot {.name = QStringLiteral("glass-cards"), .make = glassCards, .size = {kColumn, 240}});
    gallery.add(Shot {.name = QStringLiteral("glass-control-blocks"), .make = controlBlocks, .size = {480, 140}});
    gallery.add(Shot {.name = QStringLiteral("picker"), .make = picker, .size = {400, 120}});
    gallery.add(Shot {.name = QStringLiteral("progress-rings"), .make = progressRings, .size = {kColumn, 260}});
    gallery.add(Shot {.name = QStringLiteral("avatar-rings"), .make = avatarRings, .size = {520, 160}});
    gallery.add(Shot {.name = QStringLiteral("avatar-busts"), .make = busts, .size = {kColumn, 220}});
    gallery.add(Shot {.name = QStringLiteral("aura-icons"), .make = auraIcons, .size = {560, 160}});
    gallery.add(Shot {
        .name = QStringLiteral("swipe-chevrons"),
        .make = [](GalleryFixture &) { return onBackdrop(new MacSwipeRightHintChevrons(aura()), auraBackdrop()); },
        .size = {240, 100}});
}
