#pragma once
// Where a picture lands in its view for each zoom mode. The whole picture is
// always inside the view (never cut) and keeps its aspect; it is centred and
// at least one pixel each way.
//   kZoomOwnSize (0): its own size when it fits, else shrunk to fit.
//   kZoomFit (1):     scaled up or down until it touches two opposite edges.
// So at a view the size of the picture both modes show it pixel for pixel.
#include "platform/core/WinTypes.h"

namespace imaging {

// The picture's rectangle in view coordinates; empty when the picture or the
// view is empty or the mode is unknown. Any thread.
platform::RECT PictureRectInView(int pictureWidth, int pictureHeight, int viewWidth, int viewHeight, int zoomMode);

}  // namespace imaging
