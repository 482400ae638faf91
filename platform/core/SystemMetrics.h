#pragma once
// Screen and window metrics. Top-level windows are frameless here, so the
// frame and caption metrics are 0: the captioned shape equals the plain one.
#include "platform/core/WinTypes.h"

namespace platform {

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;

// The metric's value in pixels; 0 for the frame and caption metrics and for
// any metric not listed above. User-interface thread.
int GetSystemMetrics(int index);
// The primary screen's rectangle, and the area of it not taken by panels
// (SPI_GETWORKAREA). Without a screen, a 1024 × 768 rectangle at 0, 0.
RECT GetScreenRect();
RECT GetWorkArea();
// Vertical pixels per logical inch of the display (LOGPIXELSY); 96 without a screen.
int GetLogPixelsY();

}  // namespace platform
