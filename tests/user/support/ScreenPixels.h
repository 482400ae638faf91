#pragma once
// Looking at grabbed pixels the way the tests judge what a user sees.
#include <QImage>

namespace kivo::usertest {

// How many pixels differ (every pixel when the sizes differ).
int DifferentPixels(const QImage& a, const QImage& b);
// The mean of the grey values (0 for no picture).
double Brightness(const QImage& image);
// The mean colour (black for no picture).
QRgb MeanColour(const QImage& image);
// The mean difference of the colour channels, 0 .. 255 (255 when the sizes
// differ): how far apart two pictures of the same scene are after lossy
// coding, where DifferentPixels counts nearly every pixel.
double MeanDifference(const QImage& a, const QImage& b);
// How many distinct colours it has: a drawn picture has many, a flat area one.
int ColourCount(const QImage& image);
inline bool IsRed(QRgb p) { return qRed(p) >= 200 && qGreen(p) <= 60 && qBlue(p) <= 60; }
// Whether two colours are alike within tolerance in every channel.
bool Near(QRgb a, QRgb b, int tolerance);

}  // namespace kivo::usertest
