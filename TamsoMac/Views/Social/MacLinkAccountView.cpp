#include "TamsoMac/Views/Social/MacLinkAccountView.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "TamsoMac/Helpers/Bundle.h"

MacLinkAccountView::MacLinkAccountView(const QString &icon, const QString &title, const QString &subtitle,
                                       const QColor &auraColor, std::function<void()> onConnect, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_title(title)
    , m_subtitle(subtitle)
    , m_auraColor(auraColor)
    , m_onConnect(std::move(onConnect))
    , m_connectButton(new QPushButton(tamsoText(QStringLiteral("connect account")), this))
{
    setObjectName(QStringLiteral("MacLinkAccountView"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    for (const QString &text : {m_title, m_subtitle}) {
        auto *label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.6);"));
        layout->addWidget(label);
    }
    layout->addWidget(m_connectButton, 0, Qt::AlignCenter);
    layout->addStretch(1);
    m_connectButton->setEnabled(bool(m_onConnect));
    connect(m_connectButton, &QPushButton::clicked, this, [this] {
        if (m_onConnect)
            m_onConnect();
    });
}
