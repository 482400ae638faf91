#pragma once
// An image list: small pictures of one size, by index, for the item images
// of trees and lists. It copies what it is given. User-interface thread.
#include <QImage>
#include <vector>

#include "Bitmap.h"

namespace platform {

class ImageList {
public:
    // Sets the image size (the colour depth and growth hints of the window
    // system's call are accepted and not needed here); empties the list.
    bool Create(int cx, int cy, UINT flags, int initial, int grow);
    // Appends a copy of the picture, scaled to the image size when it
    // differs; returns its index, -1 before Create or for an empty picture.
    int Add(const Bitmap& image);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    // Picture i, or nullptr outside the list.
    const Bitmap* Image(int i) const;
    // Picture i as it is drawn: magenta transparent; nullptr outside the list.
    const QImage* Drawn(int i) const;
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }

private:
    int m_cx = 0, m_cy = 0;
    std::vector<Bitmap> m_images;
    std::vector<QImage> m_drawn;  // keyed before scaling, so no magenta blends into the edges
};

}  // namespace platform
