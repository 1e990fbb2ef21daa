#pragma once

class QImage;

// A picture of one colour throughout (sampled every few pixels): nothing was drawn.
bool isBlank(const QImage &image);
