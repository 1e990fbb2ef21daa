#pragma once

#include <QColor>
#include <QLabel>
#include <QList>

#include "TamsoMac/Helpers/MixedText.h"

// A heading set in several fonts ("link your " in the serif, "account" in its italic), in one colour.
class MixedTextLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MixedTextLabel)

public:
    MixedTextLabel(const QList<TextRun> &runs, const QColor &color, QWidget *parent = nullptr);
};
