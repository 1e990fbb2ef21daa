#pragma once

class QImage;
class QRect;

// A picture of one colour throughout (sampled every few pixels): nothing was drawn.
bool isBlank(const QImage &image);

// The largest difference of any channel (alpha too) between two pictures of one size, within a place
// of device pixels, or all over: 0 is the same picture, 1 is a rounding apart.
int largestDifference(const QImage &a, const QImage &b, const QRect &within);
int largestDifference(const QImage &a, const QImage &b);
