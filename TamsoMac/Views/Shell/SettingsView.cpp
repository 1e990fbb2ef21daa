#include "TamsoMac/Views/Shell/SettingsView.h"

#include <QLabel>
#include <QVBoxLayout>

SettingsView::SettingsView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingsView"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("SettingsView"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.35);"));
    layout->addWidget(label);
}
