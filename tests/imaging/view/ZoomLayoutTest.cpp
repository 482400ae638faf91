// Where each zoom mode puts a picture in its view.
#include <gtest/gtest.h>

#include "imaging/ErrorCodes.h"
#include "imaging/view/ZoomLayout.h"

using imaging::PictureRectInView;
using platform::RECT;

TEST(ZoomLayoutTest, TheWholePictureIsAlwaysInsideTheView) {
    struct Case { int pw, ph, vw, vh, mode; RECT expected; };
    const Case cases[] = {
        {320, 240, 320, 240, imaging::kZoomOwnSize, {0, 0, 320, 240}},  // same size: pixel for pixel
        {320, 240, 320, 240, imaging::kZoomFit, {0, 0, 320, 240}},
        {640, 480, 160, 120, imaging::kZoomOwnSize, {0, 0, 160, 120}},  // shrunk to fit
        {640, 480, 58, 42, imaging::kZoomFit, {1, 0, 57, 42}},          // height limits, centred across
        {200, 100, 160, 120, imaging::kZoomOwnSize, {0, 20, 160, 100}}, // width limits, centred down
        {32, 24, 160, 120, imaging::kZoomOwnSize, {64, 48, 96, 72}},    // small: own size, centred
        {32, 24, 160, 120, imaging::kZoomFit, {0, 0, 160, 120}},        // small: enlarged
        {10000, 1, 100, 100, imaging::kZoomFit, {0, 49, 100, 50}},      // at least one pixel high
        {0, 10, 100, 100, imaging::kZoomFit, {}},
        {10, 10, 0, 100, imaging::kZoomFit, {}},
        {10, 10, 100, 100, 7, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureRectInView(c.pw, c.ph, c.vw, c.vh, c.mode), c.expected)
            << c.pw << "x" << c.ph << " in " << c.vw << "x" << c.vh << " mode " << c.mode;
}
