#include "TamsoMac/Views/Social/MacQRPairingView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTextBoundaryFinder>
#include <QUrl>
#include <QVBoxLayout>

#include "TamsoMac/Components/ActivitySpinner.h"
#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/MacFocusModePill.h"
#include "TamsoMac/Components/MixedTextLabel.h"
#include "TamsoMac/Components/PlainButton.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/RoundSymbolButton.h"
#include "TamsoMac/Components/RoundedPanel.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/StackBox.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Components/WidthCap.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/ProductLinks.h"
#include "TamsoMac/Helpers/QRCode.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

using GlassPainting::white;
using Kind = MacAccountManager::PairingState::Kind;

namespace {

// Where a label puts its text in the room it is given, unless a screen says otherwise.
constexpr Qt::Alignment kLeading = Qt::AlignLeft | Qt::AlignVCenter;

// The white card behind the QR code: the code with hard module edges, or a dark spinner while one is
// on its way.
class QRCard final : public QWidget
{
public:
    QRCard()
        : m_spinner(new ActivitySpinner(ActivitySpinner::Size::large, Qt::black, this))
    {
        setObjectName(QStringLiteral("pairingQRCard"));
        setFixedSize(MacQRPairingView::qrCardSide, MacQRPairingView::qrCardSide);
        setAttribute(Qt::WA_TranslucentBackground);
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    }

    void setImage(const QImage &image, bool expected)
    {
        m_image = image;
        m_spinner->setVisible(m_image.isNull() && expected);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(GlassPainting::continuousRoundedRect(QRectF(rect()), 20), Qt::white);
        if (m_image.isNull())
            return;
        // Scaled without smoothing: every module keeps hard edges at any size.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const int side = MacQRPairingView::qrImageSide;
        painter.drawImage(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side), m_image);
    }

private:
    ActivitySpinner *m_spinner;
    QImage m_image;
};

// A filled disc, optionally with a short text on it: the mark of a status line that is fine, a step's
// number.
class Disc final : public QWidget
{
public:
    Disc(int side, const QColor &fill, const QString &text = {}, const QColor &textColor = {})
        : m_fill(fill)
        , m_text(text)
        , m_textColor(textColor)
    {
        setFixedSize(side, side);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawEllipse(QRectF(rect()));
        if (m_text.isEmpty())
            return;
        painter.setFont(appFont(QStringLiteral("Outfit-Bold"), 13));
        painter.setPen(m_textColor);
        painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
    }

private:
    QColor m_fill;
    QString m_text;
    QColor m_textColor;
};

bool isOpenRequest(const MacAccountManager::PairingState &pairing)
{
    return pairing.kind() == Kind::waiting && MacQRPairingView::isValidRequestId(pairing.rid());
}

} // namespace

MacQRPairingView::MacQRPairingView(MacAccountManager *account, QWidget *parent)
    : QWidget(parent)
    , m_account(account)
{
    setObjectName(QStringLiteral("MacQRPairingView"));
    auto *stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    auto *background = new TamsoAnimatedBackground(
        QList<QColor>(AppColors::defaultBlobTrio().begin(), AppColors::defaultBlobTrio().end()), 1.0, false, this);
    background->setCornerRadius(Sheet::cornerRadius);
    stack->addWidget(background, 0, 0);

    auto *content = new StackBox(StackBox::Axis::column, 0);
    QBoxLayout *column = content->stack();
    column->addWidget(buildHeader());
    m_panels = new QStackedWidget;
    m_panels->setAttribute(Qt::WA_TranslucentBackground);
    m_panels->addWidget(buildPairingContent());
    m_panels->addWidget(buildSyncingContent());
    m_panels->addWidget(buildLinkedContent());
    column->addWidget(m_panels, 1);
    stack->addWidget(content, 0, 0);

    if (m_account) {
        connect(m_account, &MacAccountManager::pairingChanged, this, [this] { refresh(); });
        connect(m_account, &MacAccountManager::linkedUidChanged, this, [this] { refresh(); });
        connect(m_account, &MacAccountManager::mirrorChanged, this, [this] { refresh(); });
    }
    refresh();
}

MacQRPairingView::~MacQRPairingView()
{
    // A sheet that goes away while on screen abandons its request too. One that was closed before has
    // done so already, and must not stop the loop of a sheet opened since.
    if (m_account && m_runsPairing)
        m_account->stopPairing();
}

MacQRPairingView::Panel MacQRPairingView::panel(bool linked, bool mirrored, PairingState::Kind pairing)
{
    if (linked)
        return mirrored ? Panel::linked : Panel::syncing;
    return pairing == Kind::signingIn ? Panel::syncing : Panel::pairing;
}

bool MacQRPairingView::isValidRequestId(const QString &rid)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return form.match(rid).hasMatch();
}

std::optional<QString> MacQRPairingView::qrPayload(const PairingState &pairing, const QString &deviceName)
{
    if (!isOpenRequest(pairing))
        return std::nullopt;
    const QString name = MacAccountManager::deviceName(deviceName);
    // Only the unreserved characters stay as they are: a name holding "&", "=" or "#" cannot add a
    // parameter to the link or cut it short.
    return QStringLiteral("https://") + ProductLinks::websiteHost() + QStringLiteral("/link?rid=")
        + QString::fromLatin1(QUrl::toPercentEncoding(pairing.rid())) + QStringLiteral("&n=")
        + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

std::optional<QString> MacQRPairingView::fallbackCode(const PairingState &pairing)
{
    if (!isOpenRequest(pairing))
        return std::nullopt;
    const QString &code = pairing.code();
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, code);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        boundaries.append(at);
    if (boundaries.size() != 8)
        return std::nullopt;
    const qsizetype middle = boundaries.at(3);
    return code.left(middle) + QLatin1Char('-') + code.mid(middle);
}

QImage MacQRPairingView::qrImage(const QString &payload)
{
    return QRCode::image(payload.toUtf8());
}

MacQRPairingView::Status MacQRPairingView::status(const PairingState &pairing)
{
    if (pairing.kind() == Kind::unavailable)
        return Status::unavailable;
    if (pairing.kind() == Kind::failed)
        return Status::failed;
    // A request the sheet cannot offer is as good as a failed one.
    if (pairing.kind() == Kind::waiting && !isOpenRequest(pairing))
        return Status::failed;
    return Status::waiting;
}

QString MacQRPairingView::statusText(Status status)
{
    switch (status) {
    case Status::waiting:
        break;
    case Status::failed:
        return QStringLiteral("can't reach the server — retrying…");
    case Status::unavailable:
        return QStringLiteral("this copy has no account service configured");
    }
    return QStringLiteral("waiting for scan…");
}

MacQRPairingView::Panel MacQRPairingView::currentPanel() const
{
    return Panel(m_panels->currentIndex());
}

QString MacQRPairingView::shownCode() const
{
    return m_codeLabel->text();
}

QWidget *MacQRPairingView::buildHeader()
{
    auto *header = new StackBox(StackBox::Axis::row, 0);
    QBoxLayout *row = header->stack();
    row->setContentsMargins(28, 24, 28, 18);

    auto *title = new MixedTextLabel(
        {{appFont(QStringLiteral("InstrumentSerif-Regular"), 26), tamsoText(QStringLiteral("link your "))},
         {appFont(QStringLiteral("InstrumentSerif-Italic"), 26), tamsoText(QStringLiteral("account"))}},
        Qt::white);
    title->setObjectName(QStringLiteral("pairingTitle"));
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addStretch(1);

    m_closeButton = new RoundSymbolButton(QStringLiteral("xmark"), 30, 13, white(0.6), white(0.08));
    m_closeButton->setObjectName(QStringLiteral("pairingClose"));
    m_closeButton->setAccessibleName(tamsoText(QStringLiteral("close")));
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { dismiss(); });
    row->addWidget(m_closeButton, 0, Qt::AlignVCenter);
    return header;
}

QWidget *MacQRPairingView::buildPairingContent()
{
    auto *panel = new StackBox(StackBox::Axis::column, 0);
    QBoxLayout *column = panel->stack();

    auto *qrCard = new QRCard;
    m_qrCard = qrCard;
    column->addWidget(qrCard, 0, Qt::AlignHCenter);
    column->addSpacing(14);
    auto *caption = new PlainLabel(tamsoText(QStringLiteral("or enter this code in the iphone app")),
                                   appFont(QStringLiteral("Outfit-Medium"), 11), white(0.45));
    column->addWidget(caption);
    column->addSpacing(4);
    QFont codeFont = appFont(QStringLiteral("JetBrainsMono-Bold"), 20);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    m_codeLabel = new PlainLabel(codePlaceholder, codeFont, white(placeholderOpacity));
    m_codeLabel->setObjectName(QStringLiteral("pairingCode"));
    column->addWidget(m_codeLabel);
    column->addSpacing(22);

    auto *steps = new RoundedPanel(20, white(0.05), white(0.1));
    steps->setObjectName(QStringLiteral("pairingSteps"));
    auto *stepColumn = new QVBoxLayout(steps);
    stepColumn->setContentsMargins(18, 18, 18, 18);
    stepColumn->setSpacing(12);
    stepColumn->addWidget(stepRow(1, tamsoText(QStringLiteral("on your iphone: open tamso → profile → ⚙ settings"))));
    stepColumn->addWidget(stepRow(2, tamsoText(QStringLiteral("tap tamso on mac → link a mac, scan this code"))));
    stepColumn->addWidget(stepRow(3, tamsoText(QStringLiteral("confirm on your iphone — done"))));
    column->addWidget(new WidthCap(steps, 340));
    column->addSpacing(16);

    auto *statusLine = new StackBox(StackBox::Axis::row, 7);
    QBoxLayout *statusRow = statusLine->stack();
    m_statusDot = new Disc(7, AppColors::brandPrimary());
    m_statusSymbol = new SymbolView(QStringLiteral("wifi.exclamationmark"), 11, AppColors::systemOrange());
    m_statusLabel = new PlainLabel(QString(), appFont(QStringLiteral("Outfit-Medium"), 12), white(0.55), kLeading);
    m_statusLabel->setObjectName(QStringLiteral("pairingStatus"));
    statusRow->addWidget(m_statusDot, 0, Qt::AlignVCenter);
    statusRow->addWidget(m_statusSymbol, 0, Qt::AlignVCenter);
    statusRow->addWidget(m_statusLabel, 0, Qt::AlignVCenter);
    column->addWidget(statusLine, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto *storeContent = new StackBox(StackBox::Axis::row, 5);
    QBoxLayout *storeRow = storeContent->stack();
    storeRow->addWidget(new SymbolView(QStringLiteral("arrow.down.circle"), 11, white(0.55)), 0, Qt::AlignVCenter);
    QFont linkFont = appFont(QStringLiteral("Outfit-Medium"), 11);
    linkFont.setUnderline(true);
    auto *storeText = new PlainLabel(tamsoText(QStringLiteral("don't have the iphone app? get it on the app store")),
                                     linkFont, white(0.55), kLeading);
    storeRow->addWidget(storeText, 0, Qt::AlignVCenter);
    m_storeButton = new PlainButton(storeContent);
    m_storeButton->setObjectName(QStringLiteral("pairingStore"));
    m_storeButton->setAccessibleName(storeText->text());
    connect(m_storeButton, &QAbstractButton::clicked, this,
            [] { Platform::workspace().openUrl(ProductLinks::phoneAppStorePage()); });
    column->addWidget(m_storeButton, 0, Qt::AlignHCenter);
    column->addSpacing(18);
    return panel;
}

QWidget *MacQRPairingView::stepRow(int number, const QString &text)
{
    auto *row = new StackBox(StackBox::Axis::row, 12);
    QBoxLayout *layout = row->stack();
    layout->addWidget(new Disc(26, white(0.12), QString::number(number), white(0.9)), 0, Qt::AlignVCenter);
    auto *label = new PlainLabel(text, appFont(QStringLiteral("Outfit-Regular"), 14), white(0.85), kLeading);
    label->setWordWrap(true);
    layout->addWidget(label, 1, Qt::AlignVCenter);
    return row;
}

QWidget *MacQRPairingView::buildSyncingContent()
{
    auto *panel = new StackBox(StackBox::Axis::column, 16);
    QBoxLayout *column = panel->stack();
    column->addStretch(1);
    column->addWidget(new ActivitySpinner(ActivitySpinner::Size::large, Qt::white), 0, Qt::AlignHCenter);
    auto *title = new PlainLabel(tamsoText(QStringLiteral("linking your account…")),
                                 appFont(QStringLiteral("Outfit-Bold"), 18), Qt::white);
    column->addWidget(title);
    auto *text = new PlainLabel(tamsoText(QStringLiteral("syncing your streak, balance and avatar from the iphone.")),
                                appFont(QStringLiteral("Outfit-Regular"), 13), white(0.6));
    text->setCentredParagraph();
    column->addWidget(new WidthCap(text, 320));
    column->addStretch(1);
    return panel;
}

QWidget *MacQRPairingView::buildLinkedContent()
{
    auto *panel = new StackBox(StackBox::Axis::column, 14);
    QBoxLayout *column = panel->stack();
    column->addStretch(1);
    column->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), 52, AppColors::brandPrimary()), 0,
                      Qt::AlignHCenter);
    auto *title = new PlainLabel(tamsoText(QStringLiteral("account linked!")),
                                 appFont(QStringLiteral("Outfit-Bold"), 18), Qt::white);
    column->addWidget(title);
    auto *text = new PlainLabel(tamsoText(QStringLiteral("your streak, balance and avatar now sync from your iphone.")),
                                appFont(QStringLiteral("Outfit-Regular"), 13), white(0.6));
    text->setCentredParagraph();
    column->addWidget(new WidthCap(text, 320));
    column->addStretch(1);

    auto *doneText
        = new PlainLabel(tamsoText(QStringLiteral("done")), appFont(QStringLiteral("Outfit-Bold"), 14), Qt::white);
    auto *done = new PlainButton(doneText);
    done->setObjectName(QStringLiteral("pairingDone"));
    done->setAccessibleName(doneText->text());
    done->setContentMargins(QMargins(36, 12, 36, 12));
    done->setBackground([](QPainter *painter, const QRectF &rect, bool pressed) {
        painter->fillPath(GlassPainting::capsule(rect),
                          pressed ? MacFocusModePill::darkened(AppColors::brandPrimary(), 0.85)
                                  : AppColors::brandPrimary());
    });
    connect(done, &QAbstractButton::clicked, this, [this] { dismiss(); });
    // Return presses "done" wherever the focus is in the window, while the button is on screen.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(QKeySequence(key), done);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, done, &QAbstractButton::click);
    }
    m_doneButton = done;
    column->addWidget(done, 0, Qt::AlignHCenter);
    // A layout puts no spacing next to a fixed space, so this is the whole gap below the button.
    column->addSpacing(28);
    return panel;
}

void MacQRPairingView::refresh()
{
    const bool linked = m_account && m_account->linkedUid().has_value();
    const bool mirrored = m_account && m_account->mirror().has_value();
    const PairingState pairing = m_account ? m_account->pairing() : PairingState::idle();
    m_panels->setCurrentIndex(int(panel(linked, mirrored, pairing.kind())));

    const std::optional<QString> payload = qrPayload(pairing, MacAccountManager::deviceName());
    m_qrImage = payload ? qrImage(*payload) : QImage();
    m_status = status(pairing);
    static_cast<QRCard *>(m_qrCard)->setImage(m_qrImage, m_status != Status::unavailable);

    const std::optional<QString> code = fallbackCode(pairing);
    m_codeLabel->setText(code.value_or(codePlaceholder));
    m_codeLabel->setColor(white(code ? 1.0 : placeholderOpacity));

    const bool failed = m_status != Status::waiting;
    m_statusDot->setVisible(!failed);
    m_statusSymbol->setVisible(failed);
    m_statusSymbol->setName(m_status == Status::unavailable ? QStringLiteral("exclamationmark.triangle.fill")
                                                            : QStringLiteral("wifi.exclamationmark"));
    m_statusLabel->setText(tamsoText(statusText(m_status)));
}

void MacQRPairingView::dismiss()
{
    if (Sheet *sheet = Sheet::of(this))
        sheet->dismiss();
}

void MacQRPairingView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The sheet's header has its own close button.
    if (Sheet *sheet = Sheet::of(this))
        sheet->setShowsCloseButton(false);
    // A window restored after minimising shows its sheet again without opening it anew: the request
    // the phone may be confirming right now stays open.
    if (event->spontaneous() || m_runsPairing || !m_account)
        return;
    m_runsPairing = true;
    m_account->startPairing();
}

void MacQRPairingView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimising the window hides the sheet without closing it; the pairing goes on meanwhile.
    if (event->spontaneous())
        return;
    if (m_account && m_runsPairing) {
        m_runsPairing = false;
        m_account->stopPairing();
    }
}
