#include "ImageChecks.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

bool isBlank(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

int largestDifference(const QImage &a, const QImage &b, const QRect &within)
{
    int largest = 0;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

int largestDifference(const QImage &a, const QImage &b)
{
    return largestDifference(a, b, a.rect());
}

QImage onScreen(QWidget *widget)
{
    QWidget *window = widget->window();
    if (!QTest::qWaitForWindowExposed(window))
        return QImage();
    // A few turns of the event loop: a window that grew hears of its new size from the platform, lays
    // itself out again and repaints.
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
    }
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

int pixelsNotDimmed(const QImage &dimmed, const QImage &live, qreal opacity, const QRect &within)
{
    const QRect place = within & dimmed.rect() & live.rect();
    const int veil = qRound(opacity * 255);
    const auto darkened = [veil](int channel) { return qRound(channel * (255 - veil) / 255.0); };
    int wrong = 0;
    for (int y = place.top(); y <= place.bottom(); ++y) {
        for (int x = place.left(); x <= place.right(); ++x) {
            const QRgb shown = dimmed.pixel(x, y);
            const QRgb beneath = live.pixel(x, y);
            if (std::abs(qRed(shown) - darkened(qRed(beneath))) > 6
                || std::abs(qGreen(shown) - darkened(qGreen(beneath))) > 6
                || std::abs(qBlue(shown) - darkened(qBlue(beneath))) > 6)
                ++wrong;
        }
    }
    return wrong;
}
