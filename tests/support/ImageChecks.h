#pragma once

#include <QtGlobal>

class QImage;
class QRect;
class QWidget;

// A picture of one colour throughout (sampled every few pixels): nothing was drawn.
bool isBlank(const QImage &image);

// The largest difference of any channel (alpha too) between two pictures of one size, within a place
// of device pixels, or all over: 0 is the same picture, 1 is a rounding apart.
int largestDifference(const QImage &a, const QImage &b, const QRect &within);
int largestDifference(const QImage &a, const QImage &b);

// What the widget's window shows now, once everything waiting to be painted is: the pixels the platform
// holds for the window, as Qt painted them there, not a fresh rendering of its widgets.
QImage onScreen(QWidget *widget);

// How many pixels within a place of `dimmed` are not those of `live` under a black veil of that opacity:
// where something beneath a dimmed backdrop is not shown as it is. Text drawn in other pieces of a repaint
// comes out a few levels apart at the edges of its letters, so up to six levels count as the same.
int pixelsNotDimmed(const QImage &dimmed, const QImage &live, qreal opacity, const QRect &within);
