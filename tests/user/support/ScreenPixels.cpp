/*
 * Reduces grabbed images to numbers or a yes/no that a test can compare, by walking the pixels one
 * at a time. The functions keep no state, and those that divide by the pixel count handle null
 * images first.
 */
#include "ScreenPixels.h"

#include <cstdlib>
#include <set>

namespace kivo::usertest {

int DifferentPixels(const QImage& a, const QImage& b) {
    // The area of a stands for the count: 320 x 240 against another size gives 76800.
    if (a.size() != b.size()) return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

double Brightness(const QImage& image) {
    if (image.isNull()) return 0;
    double sum = 0;
    // qGray weights the channels, so pure red counts as 87 and white as 255.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += qGray(image.pixel(x, y));
    return sum / (image.width() * image.height());
}

QRgb MeanColour(const QImage& image) {
    if (image.isNull()) return qRgb(0, 0, 0);
    long long r = 0, g = 0, b = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    const long long n = static_cast<long long>(image.width()) * image.height();
    // Integer division drops the fraction: reds of 10 and 11 average to 10.
    return qRgb(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
}

double MeanDifference(const QImage& a, const QImage& b) {
    // Two null images have equal sizes, so the null test is what keeps the division below from
    // being 0 by 0.
    if (a.size() != b.size() || a.isNull()) return 255;
    long long sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // Averaged over channels as well as pixels: a single pixel differing by 30 in red alone gives
    // 10.
    return static_cast<double>(sum) / (3.0 * a.width() * a.height());
}

int ColourCount(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

bool Near(QRgb a, QRgb b, int tolerance) {
    // The limit is inclusive and applies per channel: with tolerance 10, 100 and 110 match, 100
    // and 111 do not.
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace kivo::usertest
