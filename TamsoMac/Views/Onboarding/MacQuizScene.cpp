#include "TamsoMac/Views/Onboarding/MacQuizScene.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Helpers/TabularDigits.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Onboarding/MacIntroAnswers.h"
#include "TamsoMac/Views/Onboarding/MacIntroPillButton.h"
#include "TamsoMac/Views/Onboarding/MacQuizLoaderView.h"

using Curve = AnimatedValue::Curve;
using GlassPainting::white;
using GlassPainting::withOpacity;

namespace {

constexpr qreal kHeaderTop = 40;
constexpr qreal kHeaderSpacing = 6;
constexpr qreal kHeaderBottom = 28;
constexpr qreal kCapsuleWidth = 28;
constexpr qreal kCapsuleHeight = 4;
constexpr qreal kCapsuleSpacing = 6;
constexpr qreal kCardRadius = 14;

QLabel *textLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// Emoji in the colour face where the desktop has it; some text faces carry plain outlines of a few.
QFont emojiFont(qreal size)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Color Emoji"), font.family()});
    font.setPixelSize(int(size));
    return font;
}

// A choice of the quiz: an optional emoji, the text, and for apps a check mark once chosen, on the
// shared choice card — a rounded rectangle tinted with the brand colour when chosen. The whole card
// takes the click.
class QuizChoiceButton final : public QAbstractButton
{
public:
    struct Look
    {
        QString emoji;
        qreal emojiSize = 0;
        QFont font;
        qreal spacing = 8;
        qreal horizontalPadding = 14;
        qreal verticalPadding = 12;
        bool checkWhenSelected = false;
    };

    QuizChoiceButton(const QString &text, Look look, QWidget *parent)
        : QAbstractButton(parent)
        , m_look(std::move(look))
    {
        setText(text);
        setFont(m_look.font);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TranslucentBackground);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Checked means chosen; only the answers decide that, never the click itself.
        setCheckable(true);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF text(font());
        qreal width = text.horizontalAdvance(this->text());
        qreal height = text.height();
        if (!m_look.emoji.isEmpty()) {
            const QFontMetricsF emoji(emojiFont(m_look.emojiSize));
            width += emoji.horizontalAdvance(m_look.emoji) + m_look.spacing;
            height = std::max(height, emoji.height());
        }
        return QSize(int(std::ceil(width + 2 * m_look.horizontalPadding)),
                     int(std::ceil(height + 2 * m_look.verticalPadding)));
    }

protected:
    void nextCheckState() override { }

    void paintEvent(QPaintEvent *) override
    {
        const bool selected = isChecked();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath shape = GlassPainting::continuousRoundedRect(card, kCardRadius);
        const QColor &brand = AppColors::brandPrimary();
        painter.fillPath(shape, selected ? withOpacity(brand, 0.25) : white(0.05));
        painter.setPen(QPen(selected ? withOpacity(brand, 0.7) : white(0.1), 1));
        painter.drawPath(shape);

        qreal x = m_look.horizontalPadding;
        qreal right = width() - m_look.horizontalPadding;
        if (!m_look.emoji.isEmpty()) {
            const QFont face = emojiFont(m_look.emojiSize);
            const qreal advance = QFontMetricsF(face).horizontalAdvance(m_look.emoji);
            painter.setFont(face);
            painter.setPen(Qt::white);
            painter.drawText(QRectF(x, 0, advance + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_look.emoji);
            x += advance + m_look.spacing;
        }
        if (m_look.checkWhenSelected && selected) {
            const qreal side = 13;
            Symbol::paint(&painter, QRectF(right - side, (height() - side) / 2, side, side),
                          QStringLiteral("checkmark.circle.fill"), brand);
            right -= side + m_look.spacing;
        }
        // One line: a text too long for its card ends in an ellipsis rather than wrapping.
        const QFontMetricsF metrics(font());
        painter.setFont(font());
        painter.setPen(Qt::white);
        painter.drawText(QRectF(x, 0, std::max<qreal>(0, right - x), height()), Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(text(), Qt::ElideRight, std::max<qreal>(0, right - x)));
    }

private:
    Look m_look;
};

// The age in whole years, large, with digits of equal width so the figure does not jitter while the
// slider moves.
class AgeFigure final : public QWidget
{
public:
    AgeFigure(MacIntroAnswers *answers, QWidget *parent)
        : QWidget(parent)
        , m_answers(answers)
        , m_font(appFont(QStringLiteral("InstrumentSerif-Regular"), 80))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedHeight(int(std::ceil(QFontMetricsF(m_font).height())));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QObject::connect(answers, &MacIntroAnswers::answersChanged, this, [this] { update(); });
    }

    QString figure() const { return fillFormat(QStringLiteral("%lld"), {qint64(std::trunc(m_answers->age()))}); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(m_font);
        painter.setPen(Qt::white);
        const QFontMetricsF metrics(m_font);
        const QString text = figure();
        TabularDigits::draw(painter, metrics,
                            QPointF((width() - TabularDigits::width(metrics, text)) / 2, metrics.ascent()), text);
    }

private:
    MacIntroAnswers *m_answers;
    QFont m_font;
};

QString sliderStyle()
{
    const QColor &brand = AppColors::brandPrimary();
    const QString fill = QStringLiteral("rgb(%1, %2, %3)").arg(brand.red()).arg(brand.green()).arg(brand.blue());
    return QStringLiteral("QSlider { background: transparent; min-height: 24px; }"
                          "QSlider::groove:horizontal { height: 4px; border-radius: 2px;"
                          " background: rgba(255, 255, 255, 46); }"
                          "QSlider::sub-page:horizontal { height: 4px; border-radius: 2px; background: %1; }"
                          "QSlider::add-page:horizontal { height: 4px; border-radius: 2px;"
                          " background: rgba(255, 255, 255, 46); }"
                          "QSlider::handle:horizontal { width: 20px; height: 20px; margin: -8px 0;"
                          " border-radius: 10px; background: white; }")
        .arg(fill);
}

} // namespace

MacQuizScene::MacQuizScene(MacIntroAnswers *answers, Action onDone, QWidget *parent)
    : MacIntroSceneWidget(parent)
    , m_answers(answers)
    , m_onDone(std::move(onDone))
    , m_step(answers->quizStep())
    , m_headerTitle(TextBlock::plain(tamsoText(QStringLiteral("just 4 questions.")),
                                     appFont(QStringLiteral("InstrumentSerif-Regular"), 30)))
{
    setObjectName(QStringLiteral("MacQuizScene"));
    for (int i = 0; i < int(m_capsules.size()); ++i)
        m_capsules[std::size_t(i)].setValue(i <= m_step ? 1 : 0);
    m_headerOpacity.setValue(showsHeader() ? 1 : 0);
    m_page = makePage(m_step);
    connect(m_answers, &MacIntroAnswers::quizStepChanged, this, [this](int step) { showStep(step); });
    connect(m_answers, &MacIntroAnswers::answersChanged, this, [this] { refreshSelection(); });
}

QString MacQuizScene::emoji(ScreenTimeBucket bucket)
{
    switch (bucket) {
    case ScreenTimeBucket::lt2:
        return QStringLiteral("\U0001F331");
    case ScreenTimeBucket::h2to4:
        return QStringLiteral("\u2615\uFE0F");
    case ScreenTimeBucket::h4to6:
        return QStringLiteral("\U0001F4F1");
    case ScreenTimeBucket::h6to8:
        return QStringLiteral("\U0001F971");
    case ScreenTimeBucket::gt8:
        return QStringLiteral("\U0001F635");
    }
    return {};
}

QString MacQuizScene::emoji(WhyReason reason)
{
    switch (reason) {
    case WhyReason::boredom:
        return QStringLiteral("\U0001F634");
    case WhyReason::fomo:
        return QStringLiteral("\U0001F440");
    case WhyReason::habit:
        return QStringLiteral("\U0001F916");
    case WhyReason::procrastination:
        return QStringLiteral("\U0001F4CC");
    case WhyReason::dopamine:
        return QStringLiteral("\u26A1");
    case WhyReason::stress:
        return QStringLiteral("\U0001F624");
    case WhyReason::loneliness:
        return QStringLiteral("\U0001FAE5");
    case WhyReason::sleep:
        return QStringLiteral("\U0001F319");
    }
    return {};
}

bool MacQuizScene::showsHeader() const
{
    return m_step < MacIntroAnswers::loaderStep;
}

double MacQuizScene::capsuleFill(int index) const
{
    if (index < 0 || index >= int(m_capsules.size()))
        return 0;
    return m_capsules[std::size_t(index)].value(now());
}

void MacQuizScene::chooseScreenTime(ScreenTimeBucket bucket)
{
    // The answer is the row clicked last; every click arms its own move, and a move to a page already
    // shown changes nothing.
    m_answers->setScreenTime(bucket);
    MacIntroAnswers *answers = m_answers;
    Scheduler::current().after(std::chrono::milliseconds(qRound64(screenTimeDelay * 1000)), answers,
                               [answers] { answers->setQuizStep(2); });
}

void MacQuizScene::toggleWhy(WhyReason reason)
{
    QList<WhyReason> whys = m_answers->whys();
    if (whys.contains(reason)) {
        whys.removeAll(reason);
        m_answers->setWhys(whys);
        return;
    }
    if (whys.size() >= maxWhys)
        return;
    whys.append(reason);
    m_answers->setWhys(whys);
    if (whys.size() == maxWhys) {
        // The page moves on even if a reason is taken back meanwhile.
        MacIntroAnswers *answers = m_answers;
        Scheduler::current().after(std::chrono::milliseconds(qRound64(whyDelay * 1000)), answers,
                                   [answers] { answers->setQuizStep(3); });
    }
}

void MacQuizScene::toggleApp(ToxicApp app)
{
    QList<ToxicApp> apps = m_answers->toxicApps();
    if (apps.contains(app)) {
        apps.removeAll(app);
        m_answers->setToxicApps(apps);
        return;
    }
    if (apps.size() >= maxApps)
        return;
    apps.append(app);
    m_answers->setToxicApps(apps);
    if (apps.size() != maxApps)
        return;
    MacIntroAnswers *answers = m_answers;
    Action onDone = m_onDone;
    Scheduler::current().after(std::chrono::milliseconds(qRound64(appsDelay * 1000)), answers, [answers, onDone] {
        // A third app chosen again within the delay arms a second move: only the first one shows the
        // loader and starts its timer, so the quiz ends once.
        if (answers->quizStep() >= MacIntroAnswers::loaderStep)
            return;
        answers->setQuizStep(MacIntroAnswers::loaderStep);
        Scheduler::current().after(std::chrono::milliseconds(qRound64(loaderSeconds * 1000)), answers, [onDone] {
            if (onDone)
                onDone();
        });
    });
}

void MacQuizScene::showStep(int step)
{
    if (step == m_step)
        return;
    m_step = step;
    for (int i = 0; i < int(m_capsules.size()); ++i) {
        AnimatedValue &capsule = m_capsules[std::size_t(i)];
        const double target = i <= step ? 1 : 0;
        if (capsule.target() != target)
            animate(capsule, target, stepAnimationSeconds, Curve::easeInOut);
    }
    if (!showsHeader() && m_headerOpacity.target() != 0)
        animate(m_headerOpacity, 0, stepAnimationSeconds, Curve::easeInOut);

    // The old page fades out where it stands while the new one fades in; only the new one takes clicks.
    delete m_outgoingPage;
    m_outgoingPage = m_page;
    m_outgoingPage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_page = makePage(step);
    m_pageFade.setValue(0);
    animate(m_pageFade, 1, pageFadeSeconds, Curve::easeInOut);
    animationFrame();
    m_page->show();
    after(pageFadeSeconds, [this, outgoing = QPointer<QWidget>(m_outgoingPage)] {
        delete outgoing;
        if (!m_outgoingPage)
            m_page->setGraphicsEffect(nullptr);
    });
}

void MacQuizScene::animationFrame()
{
    if (!m_outgoingPage)
        return;
    const qreal fade = std::clamp(m_pageFade.value(now()), 0.0, 1.0);
    setFadeOpacity(m_page, fade);
    setFadeOpacity(m_outgoingPage, 1 - fade);
}

QRect MacQuizScene::pageArea(int step) const
{
    if (step >= MacIntroAnswers::loaderStep)
        return rect();
    const int w = int(std::min<qreal>(pageMaxWidth, width()));
    return QRect((width() - w) / 2, int(m_headerBottom), w, std::max(0, height() - int(m_headerBottom)));
}

QWidget *MacQuizScene::makePage(int step)
{
    QWidget *page = nullptr;
    switch (step) {
    case 0:
        page = agePage();
        break;
    case 1:
        page = screenTimePage();
        break;
    case 2:
        page = whyPage();
        break;
    case 3:
        page = appsPage();
        break;
    default:
        page = new MacQuizLoaderView(this);
        break;
    }
    page->setGeometry(pageArea(step));
    refreshSelection();
    return page;
}

QWidget *MacQuizScene::page(const QString &questionKey, const QString &helperKey, int spacing)
{
    auto *page = new QWidget(this);
    page->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    auto *question = new QWidget(page);
    auto *questionLayout = new QVBoxLayout(question);
    questionLayout->setContentsMargins(0, 0, 0, 0);
    questionLayout->setSpacing(6);
    questionLayout->addWidget(
        textLabel(tamsoText(questionKey), appFont(QStringLiteral("Outfit-Bold"), 22), Qt::white, question));
    questionLayout->addWidget(
        textLabel(tamsoText(helperKey), appFont(QStringLiteral("Outfit-Regular"), 13), white(0.5), question));
    layout->addWidget(question);
    return page;
}

void MacQuizScene::addCentred(QWidget *page, QWidget *choices)
{
    // Under the centred question: as wide as the page allows up to the block's own limit, with equal
    // room on either side. Left to the page's layout alone, a narrower block sits at its left edge.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    row->addWidget(choices, 1000);
    row->addStretch(1);
    static_cast<QVBoxLayout *>(page->layout())->addLayout(row);
}

QWidget *MacQuizScene::agePage()
{
    QWidget *result = page(QStringLiteral("how old are you?"),
                           QStringLiteral("drag the slider \u2014 we use it to make the next part real"), 30);
    auto *layout = static_cast<QVBoxLayout *>(result->layout());
    layout->addWidget(new AgeFigure(m_answers, result));

    auto *slider = new QSlider(Qt::Horizontal, result);
    slider->setObjectName(QStringLiteral("ageSlider"));
    slider->setRange(int(MacIntroAnswers::minimumAge), int(MacIntroAnswers::maximumAge));
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setValue(int(m_answers->age()));
    slider->setMaximumWidth(340);
    slider->setCursor(Qt::PointingHandCursor);
    slider->setStyleSheet(sliderStyle());
    connect(slider, &QSlider::valueChanged, m_answers, [answers = m_answers](int value) { answers->setAge(value); });
    layout->addWidget(slider, 0, Qt::AlignHCenter);
    slider->setMinimumWidth(340);

    layout->addSpacing(8);
    auto *next = MacIntroPillButton::forKey(QStringLiteral("next"), result);
    next->setObjectName(QStringLiteral("ageNext"));
    connect(next, &QAbstractButton::clicked, m_answers, [answers = m_answers] { answers->setQuizStep(1); });
    layout->addWidget(next, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return result;
}

QWidget *MacQuizScene::screenTimePage()
{
    QWidget *result = page(QStringLiteral("what's your average screen time per day?"),
                           QStringLiteral("honest guess \u2014 we'll personalise the rest"), 22);
    auto *rows = new QWidget(result);
    rows->setMaximumWidth(380);
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(8);
    for (ScreenTimeBucket bucket : allScreenTimeBuckets()) {
        QuizChoiceButton::Look look;
        look.emoji = emoji(bucket);
        look.emojiSize = 18;
        look.font = appFont(QStringLiteral("Outfit-SemiBold"), 15);
        look.spacing = 12;
        look.horizontalPadding = 16;
        auto *row = new QuizChoiceButton(label(bucket), look, rows);
        row->setObjectName(QStringLiteral("screenTime.") + rawValue(bucket));
        addChoice(row, [this, bucket] { return m_answers->screenTime() == bucket; });
        connect(row, &QAbstractButton::clicked, this, [this, bucket] { chooseScreenTime(bucket); });
        rowsLayout->addWidget(row);
    }
    // As wide as the page allows up to the row's limit, centred.
    addCentred(result, rows);
    static_cast<QVBoxLayout *>(result->layout())->addStretch(1);
    return result;
}

QWidget *MacQuizScene::whyPage()
{
    QWidget *result = page(QStringLiteral("what makes you reach for your phone?"),
                           QStringLiteral("pick the 2 that hit hardest"), 22);
    auto *grid = new QWidget(result);
    grid->setMaximumWidth(480);
    auto *gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(10);
    const QList<WhyReason> &reasons = allWhyReasons();
    for (int i = 0; i < reasons.size(); ++i) {
        const WhyReason reason = reasons.at(i);
        QuizChoiceButton::Look look;
        look.emoji = emoji(reason);
        look.emojiSize = 16;
        look.font = appFont(QStringLiteral("Outfit-SemiBold"), 14);
        look.spacing = 10;
        auto *chip = new QuizChoiceButton(title(reason), look, grid);
        chip->setObjectName(QStringLiteral("why.") + rawValue(reason));
        addChoice(chip, [this, reason] { return m_answers->whys().contains(reason); });
        connect(chip, &QAbstractButton::clicked, this, [this, reason] { toggleWhy(reason); });
        gridLayout->addWidget(chip, i / 2, i % 2);
    }
    gridLayout->setColumnStretch(0, 1);
    gridLayout->setColumnStretch(1, 1);
    addCentred(result, grid);
    static_cast<QVBoxLayout *>(result->layout())->addStretch(1);
    return result;
}

QWidget *MacQuizScene::appsPage()
{
    QWidget *result = page(QStringLiteral("which one steals you?"), QStringLiteral("pick the top 3"), 22);
    auto *block = new QWidget(result);
    block->setMaximumWidth(440);
    auto *blockLayout = new QVBoxLayout(block);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->setSpacing(10);
    auto *gridLayout = new QGridLayout;
    gridLayout->setSpacing(10);
    const auto chipFor = [this, block](ToxicApp app) {
        QuizChoiceButton::Look look;
        look.font = appFont(QStringLiteral("Outfit-SemiBold"), 14);
        look.checkWhenSelected = true;
        auto *chip = new QuizChoiceButton(displayName(app), look, block);
        chip->setObjectName(QStringLiteral("app.") + rawValue(app));
        addChoice(chip, [this, app] { return m_answers->toxicApps().contains(app); });
        connect(chip, &QAbstractButton::clicked, this, [this, app] { toggleApp(app); });
        return chip;
    };
    const QList<ToxicApp> &apps = gridCases();
    for (int i = 0; i < apps.size(); ++i)
        gridLayout->addWidget(chipFor(apps.at(i)), i / 2, i % 2);
    gridLayout->setColumnStretch(0, 1);
    gridLayout->setColumnStretch(1, 1);
    blockLayout->addLayout(gridLayout);
    blockLayout->addWidget(chipFor(ToxicApp::other));
    addCentred(result, block);
    static_cast<QVBoxLayout *>(result->layout())->addStretch(1);
    return result;
}

void MacQuizScene::addChoice(QAbstractButton *chip, std::function<bool()> isChosen)
{
    m_choices.append({chip, std::move(isChosen)});
}

void MacQuizScene::refreshSelection()
{
    m_choices.removeIf([](const Choice &choice) { return !choice.button; });
    for (const Choice &choice : std::as_const(m_choices))
        choice.button->setChecked(choice.isChosen());
}

void MacQuizScene::relayout()
{
    const QSizeF title = m_headerTitle.layout(width());
    m_headerTitleAt = QPointF((width() - title.width()) / 2, kHeaderTop);
    const qreal rowWidth = 4 * kCapsuleWidth + 3 * kCapsuleSpacing;
    m_capsuleRow
        = QRectF((width() - rowWidth) / 2, kHeaderTop + title.height() + kHeaderSpacing, rowWidth, kCapsuleHeight);
    m_headerBottom = m_capsuleRow.bottom() + kHeaderBottom;
    if (m_page)
        m_page->setGeometry(pageArea(m_step));
}

void MacQuizScene::paintEvent(QPaintEvent *)
{
    const qreal opacity = headerOpacity();
    if (opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    m_headerTitle.draw(&painter, m_headerTitleAt, QColor(Qt::white));
    for (int i = 0; i < 4; ++i) {
        const QColor fill
            = GlassPainting::mix(white(0.18), AppColors::brandPrimary(), std::clamp(capsuleFill(i), 0.0, 1.0));
        const QRectF capsule(m_capsuleRow.left() + i * (kCapsuleWidth + kCapsuleSpacing), m_capsuleRow.top(),
                             kCapsuleWidth, kCapsuleHeight);
        painter.fillPath(GlassPainting::capsule(capsule), fill);
    }
}

QRect MacQuizScene::animatedArea(const AnimatedValue *value) const
{
    if (value == &m_headerOpacity)
        return QRect(0, 0, width(), int(std::ceil(m_headerBottom)));
    if (value == &m_pageFade)
        return rect();
    return around(m_capsuleRow, 1);
}
