#pragma once
// A picture of one skinned window as a user would see it on the desktop: the
// background with its key colour cut away and bitmaps laid at their client
// positions, on a dark desktop with a soft shadow.
#include <QImage>
#include <QPoint>
#include <vector>

namespace skingen {

class WindowShot {
public:
    // background: the window's bitmap, magenta 0xFF00FF where it is cut away.
    explicit WindowShot(const QImage& background) : m_background(background) {}

    // Lays a bitmap (keyed the same way) at a client position.
    void Place(const QImage& bitmap, QPoint at) { m_parts.push_back({bitmap, at}); }

    // The finished picture, the window centred with margin pixels around it.
    QImage Render(int margin = 28) const;

private:
    struct Part {
        QImage bitmap;
        QPoint at;
    };
    QImage m_background;
    std::vector<Part> m_parts;
};

}  // namespace skingen
