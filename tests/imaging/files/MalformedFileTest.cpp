// Damaged, hostile and huge-dimension files: each gives its code, never a
// crash, and never an allocation past the limits (AddressSanitizer runs
// these too).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "TestFiles.h"
#include "imaging/ErrorCodes.h"
#include "imaging/codecs/JpegCodec.h"
#include "imaging/codecs/PictureFile.h"

using namespace kivo::test;
using namespace imaging;

namespace {

BmpFile Good24() {
    BmpFile f;
    f.data.assign(16, 0x80);
    return f;
}

BmpFile Rle8(Bytes data) {
    BmpFile f;
    f.bitCount = 8;
    f.compression = 1;
    f.palette = {0xFF0000, 0x00FF00};
    f.coloursUsed = 2;
    f.data = std::move(data);
    return f;
}

Bytes GoodJpeg() {
    Bytes bytes;
    codecs::EncodeJpeg(SmoothPicture(32, 24), 90, bytes);
    return bytes;
}

// The JPEG with its frame header's size replaced.
Bytes JpegWithSize(std::uint16_t width, std::uint16_t height) {
    Bytes jpeg = GoodJpeg();
    for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

Bytes Cut(Bytes bytes, std::size_t keep) {
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

Bytes GoodPng() { return BuildPng(4, 3, 2, Bytes(36, 0x40)); }

struct MalformedCase {
    const char* name;
    std::function<Bytes()> file;
    int expected;
};

std::vector<MalformedCase> Cases() {
    auto bmp = [](std::function<void(BmpFile&)> change) {
        return [change] {
            BmpFile f = Good24();
            change(f);
            return f.Build();
        };
    };
    return {
        {"empty file", [] { return Bytes{}; }, kErrorFormat},
        {"text", [] { return Bytes{'h', 'e', 'l', 'l', 'o'}; }, kErrorFormat},
        {"BM alone", [] { return Bytes{'B', 'M'}; }, kErrorCorrupt},
        {"file header cut", [] { return Cut(Good24().Build(), 12); }, kErrorCorrupt},
        {"info header cut", [] { return Cut(Good24().Build(), 30); }, kErrorCorrupt},
        {"info size 0", bmp([](BmpFile& f) { f.infoSize = 0; }), kErrorCorrupt},
        {"info size 64", bmp([](BmpFile& f) { f.infoSize = 64; }), kErrorUnsupported},
        {"width 0", bmp([](BmpFile& f) { f.width = 0; }), kErrorCorrupt},
        {"height 0", bmp([](BmpFile& f) { f.height = 0; }), kErrorCorrupt},
        {"negative width", bmp([](BmpFile& f) { f.width = -2; }), kErrorCorrupt},
        {"height of INT_MIN", bmp([](BmpFile& f) { f.height = INT32_MIN; }), kErrorTooLarge},
        {"100000 wide", bmp([](BmpFile& f) { f.width = 100000; }), kErrorTooLarge},
        {"65535 square", bmp([](BmpFile& f) { f.width = f.height = 65535; }), kErrorTooLarge},
        {"huge, data missing", bmp([](BmpFile& f) { f.width = f.height = 16000; }), kErrorCorrupt},
        {"7 bits", bmp([](BmpFile& f) { f.bitCount = 7; }), kErrorCorrupt},
        {"0 bits (embedded JPEG)", bmp([](BmpFile& f) { f.bitCount = 0; f.compression = 4; }), kErrorUnsupported},
        {"offset past the end", bmp([](BmpFile& f) { f.dataOffset = 5000; }), kErrorCorrupt},
        {"offset inside the header", bmp([](BmpFile& f) { f.dataOffset = 20; }), kErrorCorrupt},
        {"rows missing", bmp([](BmpFile& f) { f.data.resize(8); }), kErrorCorrupt},
        {"no pixel data", bmp([](BmpFile& f) { f.data.clear(); }), kErrorCorrupt},
        {"palette past the end", bmp([](BmpFile& f) { f.bitCount = 8; f.coloursUsed = 0x40000000; f.data.clear(); }),
         kErrorCorrupt},
        {"24 bits run-length", bmp([](BmpFile& f) { f.compression = 1; }), kErrorCorrupt},
        {"RLE4 on 8 bits", [] { BmpFile f = Rle8({0, 1}); f.compression = 2; return f.Build(); }, kErrorCorrupt},
        {"fields that are not one run", bmp([](BmpFile& f) { f.bitCount = 16; f.compression = 3; f.masks = {0x0F0F, 0xF0, 0x0F}; }),
         kErrorCorrupt},
        {"fields cut off", [] { BmpFile f = Good24(); f.bitCount = 16; f.compression = 3; f.data.clear(); return Cut(f.Build(), 56); },
         kErrorCorrupt},
        {"RLE without end mark", [] { return Rle8({2, 0, 0, 0, 2, 1}).Build(); }, kErrorCorrupt},
        {"RLE literal past the end", [] { return Rle8({0, 200, 1, 1}).Build(); }, kErrorCorrupt},
        {"RLE move cut", [] { return Rle8({0, 2, 1}).Build(); }, kErrorCorrupt},
        {"RLE top-down", [] { BmpFile f = Rle8({0, 1}); f.height = -2; return f.Build(); }, kErrorCorrupt},
        {"JPEG marker alone", [] { return Bytes{0xFF, 0xD8, 0xFF}; }, kErrorCorrupt},
        {"JPEG header only", [] { return Cut(GoodJpeg(), 200); }, kErrorCorrupt},
        {"JPEG cut in half", [] { const Bytes j = GoodJpeg(); return Cut(j, j.size() / 2); }, kErrorCorrupt},
        {"JPEG 65000 square", [] { return JpegWithSize(65000, 65000); }, kErrorTooLarge},
        {"JPEG zero width", [] { return JpegWithSize(0, 24); }, kErrorCorrupt},
        {"JPEG garbage after the start", [] { return Bytes{0xFF, 0xD8, 0xFF, 0x00, 0x12, 0x34, 0x56, 0x78}; },
         kErrorCorrupt},
        {"PNG signature only", [] { return Cut(GoodPng(), 8); }, kErrorCorrupt},
        {"PNG cut in its data", [] { const Bytes p = GoodPng(); return Cut(p, p.size() - 20); }, kErrorCorrupt},
        {"PNG 70000 square", [] { return BuildPng(70000, 70000, 2, {}); }, kErrorTooLarge},
    };
}

}  // namespace

TEST(MalformedFileTest, EachGivesItsCodeAndLeavesTheOutputAlone) {
    for (const MalformedCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Pixels out = Pixels::Make(1, 1, 24);
        EXPECT_EQ(codecs::DecodePicture(c.file(), {}, out), c.expected);
        EXPECT_EQ(out.width, 1);
    }
}

TEST(MalformedFileTest, TheGoodFilesTheCasesStartFromLoad) {
    Pixels out;
    EXPECT_EQ(codecs::DecodePicture(Good24().Build(), {}, out), kSuccess);
    EXPECT_EQ(codecs::DecodePicture(GoodJpeg(), {}, out), kSuccess);
    EXPECT_EQ(codecs::DecodePicture(GoodPng(), {}, out), kSuccess);
    EXPECT_EQ(codecs::DecodePicture(Rle8({2, 1, 0, 0, 2, 0, 0, 1}).Build(), {}, out), kSuccess);
}

TEST(MalformedFileTest, TheCallersLimitIsKeptBelowTheLibrarysOwn) {
    BmpFile f = Good24();
    f.width = 3000;
    f.height = 2000;
    Pixels out;
    EXPECT_EQ(codecs::DecodePicture(f.Build(), {0, 1 << 20}, out), kErrorTooLarge);
    EXPECT_EQ(codecs::DecodePicture(GoodJpeg(), {0, 100}, out), kErrorTooLarge);
}
