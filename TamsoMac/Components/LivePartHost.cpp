#include "TamsoMac/Components/LivePartHost.h"

#include <QGraphicsEffect>
#include <QWidget>

bool LivePartHost::notify(QWidget *part)
{
    for (QWidget *w = part ? part->parentWidget() : nullptr; w; w = w->parentWidget()) {
        QGraphicsEffect *effect = w->graphicsEffect();
        if (!effect || !effect->isEnabled())
            continue;
        // Only the nearest effect can take the part: an outer one holds the inner one's picture.
        if (auto *host = dynamic_cast<LivePartHost *>(effect)) {
            host->partChanged(part);
            return true;
        }
        return false;
    }
    return false;
}
