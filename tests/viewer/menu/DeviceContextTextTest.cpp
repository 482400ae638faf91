// The drawing calls the popup menu adds to the device context: measuring on
// an information context, end-exclusive lines, key-colour copies and menu text.
#include <gtest/gtest.h>

#include "platform/core/Bitmap.h"
#include "platform/core/DeviceContext.h"

using platform::Bitmap;
using platform::COLORREF;
using platform::DeviceContext;
using platform::RGB;

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kKey = RGB(255, 0, 255);
}  // namespace

TEST(DeviceContextText, InformationContextMeasuresTheKoreanDialogFont) {
    DeviceContext info;
    info.SelectFont("굴림", 12, 400);
    const platform::TEXTMETRIC metrics = info.GetTextMetrics();
    EXPECT_GT(metrics.tmHeight, 10);
    EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
    EXPECT_EQ(info.GetTextExtent("").cx, 0);
    const int save = info.GetTextExtent("Save").cx;
    EXPECT_GT(save, 0);
    EXPECT_GT(info.GetTextExtent("&Save").cx, save);  // the ampersand is measured too
    EXPECT_GT(info.GetTextExtent("미리보기").cx, 0);
    info.SelectFont("굴림", 12, 700);
    EXPECT_GE(info.GetTextExtent("Save").cx, save);
}

TEST(DeviceContextText, MissingFaceFallsBackToNanumGothic) {
    const std::string sample = "Save 미리보기(Preview)";
    DeviceContext info;
    info.SelectFont("NanumGothic", 12, 400);
    const int nanum = info.GetTextExtent(sample).cx;
    for (const char* face : {"굴림", "No Such Face"}) {
        info.SelectFont(face, 12, 400);
        EXPECT_EQ(info.GetTextExtent(sample).cx, nanum) << face;
    }
}

TEST(DeviceContextText, LinesLeaveOutTheirEndPoint) {
    struct Case {
        int x1, y1, x2, y2;
        int firstX, firstY, lastX, lastY, pastX, pastY;  // first and last pixel drawn, end pixel left out
    };
    const Case cases[] = {
        {2, 5, 8, 5, 2, 5, 7, 5, 8, 5},  // right
        {8, 5, 2, 5, 8, 5, 3, 5, 2, 5},  // left
        {5, 2, 5, 8, 5, 2, 5, 7, 5, 8},  // down
        {5, 8, 5, 2, 5, 8, 5, 3, 5, 2},  // up
    };
    for (const Case& c : cases) {
        Bitmap bitmap(12, 12);
        bitmap.Fill(kWhite);
        {
            DeviceContext dc(bitmap);
            dc.DrawLine(c.x1, c.y1, c.x2, c.y2, kRed);
        }
        EXPECT_EQ(bitmap.GetPixel(c.firstX, c.firstY), kRed) << c.x1 << "," << c.y1;
        EXPECT_EQ(bitmap.GetPixel(c.lastX, c.lastY), kRed) << c.x1 << "," << c.y1;
        EXPECT_EQ(bitmap.GetPixel(c.pastX, c.pastY), kWhite) << c.x1 << "," << c.y1;
    }
}

TEST(DeviceContextText, TransparentBltLeavesOutTheKeyColour) {
    Bitmap strip(4, 2);  // two 2x2 cells: red with one key pixel, then all key
    strip.Fill(kKey);
    strip.SetPixel(0, 0, kRed);
    strip.SetPixel(1, 0, kRed);
    strip.SetPixel(0, 1, kRed);
    Bitmap target(6, 6);
    target.Fill(kWhite);
    {
        DeviceContext dc(target);
        dc.TransparentBlt(1, 1, 2, 2, strip, 0, 0, kKey);
        dc.TransparentBlt(3, 3, 2, 2, strip, 2, 0, kKey);
        dc.TransparentBlt(4, 0, 2, 2, strip, 6, 0, kKey);  // a cell past the strip copies nothing
    }
    EXPECT_EQ(target.GetPixel(1, 1), kRed);
    EXPECT_EQ(target.GetPixel(2, 1), kRed);
    EXPECT_EQ(target.GetPixel(1, 2), kRed);
    EXPECT_EQ(target.GetPixel(2, 2), kWhite);
    for (int y = 3; y < 5; ++y) {
        for (int x = 3; x < 5; ++x) EXPECT_EQ(target.GetPixel(x, y), kWhite) << x << "," << y;
    }
    EXPECT_EQ(target.GetPixel(4, 0), kWhite);
}

TEST(DeviceContextText, PrefixedTextLeavesOutTheAmpersand) {
    // "&&" writes one ampersand, "&x" writes x: both draw as much ink as the
    // plain text, unlike the text written as it stands.
    auto ink = [](std::string_view text, bool prefixed) {
        Bitmap bitmap(80, 20);
        bitmap.Fill(kWhite);
        {
            DeviceContext dc(bitmap);
            dc.SelectFont("굴림", 12, 400);
            dc.SetTextColor(RGB(0, 0, 0));
            if (prefixed) dc.TextOutPrefixed(2, 2, text);
            else dc.TextOut(2, 2, text);
        }
        int right = -1;
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) {
                if (bitmap.GetPixel(x, y) != kWhite) right = std::max(right, x);
            }
        }
        return right;
    };
    const int plain = ink("AB", false);
    EXPECT_GT(plain, 2);
    EXPECT_NEAR(ink("&AB", true), plain, 1);
    EXPECT_GT(ink("&AB", false), plain + 3);
    EXPECT_NEAR(ink("A&&B", true), ink("A&B", false), 1);
}
