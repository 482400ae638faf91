// Pictures in memory: copies, rows, frames from the capture component,
// buffers and the texts of the result codes.
#include <gtest/gtest.h>

#include <set>

#include "imaging/LBitmapBase.h"

using namespace imaging;

namespace {

// A width x height picture whose pixel (x, y) is blue x, green y, red 7.
LBitmapBase Numbered(int width, int height) {
    Pixels p = Pixels::Make(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            p.Row(y)[3 * x] = static_cast<std::uint8_t>(x);
            p.Row(y)[3 * x + 1] = static_cast<std::uint8_t>(y);
            p.Row(y)[3 * x + 2] = 7;
        }
    LBitmapBase picture;
    picture.SetPixels(std::move(p));
    return picture;
}

std::vector<std::uint8_t> RowOf(LBitmapBase& picture, int row) {
    LBuffer buffer;
    picture.Access();
    picture.GetRow(buffer, row);
    picture.Release();
    return buffer.Bytes();
}

// A bottom-up frame as the capture component delivers it: row r of the
// buffer is picture row height - 1 - r.
std::vector<std::uint8_t> Frame(int width, int height, int bytesPerPixel) {
    const int stride = (width * bytesPerPixel + 3) & ~3;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride * height), 0);
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = &bits[static_cast<std::size_t>(r * stride + x * bytesPerPixel)];
            px[0] = static_cast<std::uint8_t>(x);
            px[1] = static_cast<std::uint8_t>(height - 1 - r);
            px[2] = 7;
        }
    return bits;
}

BITMAPINFOHEADER Header(int width, int height, int bits) {
    BITMAPINFOHEADER info;
    info.biWidth = width;
    info.biHeight = height;
    info.biBitCount = static_cast<std::uint16_t>(bits);
    return info;
}

}  // namespace

TEST(PictureTest, CopyIsIndependentBothWays) {
    LBitmapBase original = Numbered(4, 3);
    LBitmapBase copy;
    ASSERT_EQ(copy.Copy(original), kSuccess);
    LBuffer zeros(6);
    copy.Access();
    copy.PutRow(zeros, 1);
    copy.Release();
    EXPECT_EQ(RowOf(original, 1)[1], 1);
    EXPECT_EQ(RowOf(copy, 1)[1], 0);
    original.Free();
    EXPECT_EQ(copy.GetWidth(), 4);

    EXPECT_EQ(copy.Copy(LBitmapBase()), kErrorNotAllocated);
    EXPECT_FALSE(copy.IsAllocated());
}

TEST(PictureTest, SizesOfEmptyAndPaddedPictures) {
    const LBitmapBase empty;
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetBytesPerLine(), 0);
    EXPECT_EQ(empty.GetBitsPerPixel(), 0);
    const LBitmapBase odd = Numbered(5, 2);
    EXPECT_EQ(odd.GetBytesPerLine(), 16);
    EXPECT_EQ(odd.GetBitsPerPixel(), 24);
}

TEST(PictureTest, RowsAreTopDownBgrAndNeedAccess) {
    LBitmapBase picture = Numbered(3, 4);
    LBuffer buffer(5);
    EXPECT_EQ(picture.GetRow(buffer, 0), kErrorNotAccessed);
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(picture.Release(), kErrorNotAccessed);

    ASSERT_EQ(picture.Access(), kSuccess);
    ASSERT_EQ(picture.GetRow(buffer, 2), 12);
    EXPECT_EQ(buffer.Bytes(), (std::vector<std::uint8_t>{0, 2, 7, 1, 2, 7, 2, 2, 7, 0, 0, 0}));
    EXPECT_EQ(picture.Release(), kSuccess);
    EXPECT_EQ(LBitmapBase().Access(), kErrorNotAllocated);
}

TEST(PictureTest, PutRowWritesTheStartOfTheRowOnly) {
    LBitmapBase picture = Numbered(3, 2);
    picture.Access();
    LBuffer shifted;
    const std::uint8_t bytes[] = {9, 9, 9};
    shifted.Copy(bytes, 3);
    EXPECT_EQ(picture.PutRow(shifted, 1), 3);
    picture.Release();
    EXPECT_EQ(RowOf(picture, 1), (std::vector<std::uint8_t>{9, 9, 9, 1, 1, 7, 2, 1, 7, 0, 0, 0}));
}

TEST(PictureTest, BadRowCallsChangeNothing) {
    LBitmapBase picture = Numbered(3, 2);
    const std::vector<std::uint8_t> before = picture.GetPixels().data;
    picture.Access();
    LBuffer row(12), tooLong(13), empty;
    struct Case { const LBuffer* buffer; int row; } cases[] = {{&row, -1}, {&row, 2}, {&tooLong, 0}, {&empty, 0}};
    for (const Case& c : cases) EXPECT_EQ(picture.PutRow(*c.buffer, c.row), kErrorInvalidParameter) << c.row;
    LBuffer out(4);
    EXPECT_EQ(picture.GetRow(out, 2), kErrorInvalidParameter);
    EXPECT_EQ(out.GetSize(), 0u);
    picture.Release();
    EXPECT_EQ(picture.GetPixels().data, before);
}

TEST(PictureTest, BottomUpFrameBecomesTopDownPicture) {
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        const auto frame = Frame(3, 4, bits / 8);
        LBitmapBase picture;
        ASSERT_EQ(picture.ConvertFromDIB(Header(3, 4, bits), frame), kSuccess);
        EXPECT_EQ(picture.GetBitsPerPixel(), 24);
        EXPECT_EQ(RowOf(picture, 0), (std::vector<std::uint8_t>{0, 0, 7, 1, 0, 7, 2, 0, 7, 0, 0, 0}));
        EXPECT_EQ(RowOf(picture, 3)[1], 3);
    }
}

TEST(PictureTest, TopDownFrameKeepsItsOrder) {
    auto frame = Frame(2, 2, 3);  // rows (green 1), (green 0)
    LBitmapBase picture;
    ASSERT_EQ(picture.ConvertFromDIB(Header(2, -2, 24), frame), kSuccess);
    EXPECT_EQ(RowOf(picture, 0)[1], 1);
}

TEST(PictureTest, BadFramesAreRefusedAndLeaveNoPicture) {
    const auto frame = Frame(4, 4, 3);
    struct Case { const char* name; BITMAPINFOHEADER info; std::size_t bytes; int expected; };
    auto with = [](auto change) { BITMAPINFOHEADER h = Header(4, 4, 24); change(h); return h; };
    const Case cases[] = {
        {"header size 0", with([](auto& h) { h.biSize = 0; }), frame.size(), kErrorInvalidParameter},
        {"two planes", with([](auto& h) { h.biPlanes = 2; }), frame.size(), kErrorInvalidParameter},
        {"16 bits", with([](auto& h) { h.biBitCount = 16; }), frame.size(), kErrorInvalidParameter},
        {"compressed", with([](auto& h) { h.biCompression = BI_RLE8; }), frame.size(), kErrorInvalidParameter},
        {"width 0", with([](auto& h) { h.biWidth = 0; }), frame.size(), kErrorInvalidParameter},
        {"height 0", with([](auto& h) { h.biHeight = 0; }), frame.size(), kErrorInvalidParameter},
        {"bytes short by one", Header(4, 4, 24), frame.size() - 1, kErrorInvalidParameter},
        {"taller than the bytes", Header(4, 5, 24), frame.size(), kErrorInvalidParameter},
        {"huge", Header(70000, 70000, 24), frame.size(), kErrorTooLarge},
    };
    for (const Case& c : cases) {
        LBitmapBase picture = Numbered(2, 2);
        EXPECT_EQ(picture.ConvertFromDIB(c.info, std::span(frame.data(), c.bytes)), c.expected) << c.name;
        EXPECT_FALSE(picture.IsAllocated()) << c.name;
    }
}

TEST(PictureTest, SetHandleTakesOnlyNull) {
    LBitmapBase picture = Numbered(2, 2);
    int handle = 0;
    EXPECT_EQ(picture.SetHandle(&handle, true), kErrorInvalidParameter);
    EXPECT_TRUE(picture.IsAllocated());
    EXPECT_EQ(picture.SetHandle(nullptr, true), kSuccess);
    EXPECT_FALSE(picture.IsAllocated());
}

TEST(PictureTest, SetPixelsRefusesLayoutsThatAreNotPictures) {
    LBitmapBase picture;
    Pixels wrongStride = Pixels::Make(3, 2, 24);
    wrongStride.stride = 9;
    Pixels shortData = Pixels::Make(3, 2, 24);
    shortData.data.pop_back();
    Pixels sixteen = Pixels::Make(2, 2, 24);
    sixteen.bitsPerPixel = 16;
    for (Pixels* p : {&wrongStride, &shortData, &sixteen}) EXPECT_EQ(picture.SetPixels(*p), kErrorInvalidParameter);
    EXPECT_FALSE(picture.IsAllocated());
}

TEST(BufferTest, CopyOwnsTheBytes) {
    LBuffer buffer;
    std::uint8_t bytes[] = {1, 2, 3};
    ASSERT_EQ(buffer.Copy(bytes, 3), kSuccess);
    bytes[0] = 9;
    EXPECT_EQ(buffer.GetSize(), 3u);
    EXPECT_EQ(buffer.Lock()[0], 1);
    EXPECT_EQ(buffer.Unlock(), 1);
    EXPECT_EQ(buffer.Copy(nullptr, 4), kErrorInvalidParameter);
    EXPECT_EQ(buffer.GetSize(), 3u);
    EXPECT_EQ(LBuffer().Lock(), nullptr);
}

TEST(BaseTest, EveryCodeHasItsOwnTextAndUnknownCodesNameTheNumber) {
    std::set<std::string> texts;
    for (int code = kErrorNoWindow; code <= kSuccess; ++code) {
        if (code == 0) continue;
        const std::string text = LBase::GetErrorString(code);
        EXPECT_EQ(text.find("Unknown"), std::string::npos) << code;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(kSuccess - kErrorNoWindow));
    EXPECT_NE(LBase::GetErrorString(-999).find("-999"), std::string::npos);
    EXPECT_EQ(LBase::LoadLibraries(4096), 1);
    EXPECT_EQ(LBase::SetErrorListDepth(100), 1);
    LBase base;
    EXPECT_FALSE(base.EnableCallBack(true));
    EXPECT_TRUE(base.EnableCallBack(false));
}
