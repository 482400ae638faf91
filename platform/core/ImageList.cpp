#include "ImageList.h"

#include <QImage>

namespace platform {

bool ImageList::Create(int cx, int cy, UINT, int initial, int) {
    if (cx <= 0 || cy <= 0) return false;
    m_cx = cx;
    m_cy = cy;
    m_images.clear();
    m_drawn.clear();
    m_images.reserve(static_cast<std::size_t>(std::max(0, initial)));
    return true;
}

int ImageList::Add(const Bitmap& image) {
    if (m_cx <= 0 || image.IsEmpty()) return -1;
    QImage drawn = WithTransparentKey(image.Image());
    if (image.Width() == m_cx && image.Height() == m_cy) {
        m_images.push_back(image);
    } else {
        m_images.emplace_back(image.Image().scaled(m_cx, m_cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        drawn = drawn.scaled(m_cx, m_cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    m_drawn.push_back(std::move(drawn));
    return GetImageCount() - 1;
}

const Bitmap* ImageList::Image(int i) const {
    return i >= 0 && i < GetImageCount() ? &m_images[static_cast<std::size_t>(i)] : nullptr;
}

const QImage* ImageList::Drawn(int i) const {
    return i >= 0 && i < GetImageCount() ? &m_drawn[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace platform
