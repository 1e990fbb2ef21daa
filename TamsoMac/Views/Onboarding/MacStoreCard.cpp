#include "TamsoMac/Views/Onboarding/MacStoreCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/RoundedPanel.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Views/Onboarding/OnboardingText.h"

namespace {

// The code on its white tile, drawn without smoothing so every module stays a crisp square.
class CodeTile final : public QWidget
{
public:
    CodeTile(const QImage &code, QWidget *parent)
        : QWidget(parent)
        , m_code(code)
    {
        setFixedSize(MacStoreCard::codeSide + 2 * MacStoreCard::codeMargin,
                     MacStoreCard::codeSide + 2 * MacStoreCard::codeMargin);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(GlassPainting::continuousRoundedRect(QRectF(rect()), 12), Qt::white);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(
            QRect(MacStoreCard::codeMargin, MacStoreCard::codeMargin, MacStoreCard::codeSide, MacStoreCard::codeSide),
            m_code);
    }

private:
    QImage m_code;
};

} // namespace

MacStoreCard::MacStoreCard(const QImage &code, QWidget *parent)
    : QWidget(parent)
    , m_code(code)
    , m_tile(new CodeTile(code, this))
{
    setObjectName(QStringLiteral("storeCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(14);
    row->addWidget(m_tile, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel *title = OnboardingText::label(tamsoText(QStringLiteral("tamso on iPhone")),
                                          appFont(QStringLiteral("Outfit-SemiBold"), 14), GlassPainting::white(0.9),
                                          this, Qt::AlignLeading, textWidth);
    QLabel *body = OnboardingText::label(
        tamsoText(QStringLiteral("scan to get the app — claim tokens, shield your phone, dress up your avatar.")),
        appFont(QStringLiteral("Outfit-Regular"), 12), GlassPainting::white(0.55), this, Qt::AlignLeading, textWidth);
    // Wrapped to the column's width and always as tall as its lines.
    title->setFixedWidth(textWidth);
    body->setFixedWidth(textWidth);
    body->setMinimumHeight(body->heightForWidth(textWidth));
    texts->addStretch(1);
    texts->addWidget(title);
    texts->addWidget(body);
    texts->addStretch(1);
    row->addLayout(texts);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MacStoreCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    RoundedPanel::paint(&painter, QRectF(rect()), cornerRadius, GlassPainting::white(0.05), GlassPainting::white(0.10));
}
