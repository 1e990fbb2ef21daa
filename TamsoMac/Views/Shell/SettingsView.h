#pragma once

#include <QWidget>

// Stands in for the settings page until it is built: an empty page that names itself.
class SettingsView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsView)

public:
    explicit SettingsView(QWidget *parent = nullptr);
};
