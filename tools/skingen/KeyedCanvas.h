#pragma once
// A transparent drawing surface that becomes a key-coloured bitmap: whatever
// is painted at least half opaque stays, the rest turns magenta.
#include <QImage>
#include <QPoint>

namespace skingen {

class KeyedCanvas {
public:
    KeyedCanvas(int width, int height);

    QImage& Image() { return m_image; }

    // The finished bitmap (32-bit, opaque). Edge pixels are cut hard at half
    // coverage rather than blended with magenta, which would leave a pink
    // fringe outside the key's tolerance. A painted pixel that happens to fall
    // inside the key range is nudged out of it so it is not cut away.
    QImage Flatten() const;
    // Gives every key-coloured pixel of a flattened bitmap the pixel of
    // backdrop under it, the bitmap lying at at on backdrop.
    static void FillKeyFrom(QImage& flattened, const QImage& backdrop, QPoint at);

private:
    QImage m_image;  // premultiplied ARGB, transparent at the start
};

}  // namespace skingen
