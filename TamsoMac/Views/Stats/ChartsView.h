#pragma once

#include <QWidget>

// Stands in for the usage statistics page until it is built: an empty page that names itself.
class ChartsView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartsView)

public:
    explicit ChartsView(QWidget *parent = nullptr);
};
