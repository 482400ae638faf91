// Saving and loading through LBitmapBase: round trips, the JPEG quality
// scale, file errors, and saves that fail without harming an old file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "TempEnvironment.h"
#include "TestFiles.h"
#include "imaging/LBitmapBase.h"
#include "imaging/codecs/JpegCodec.h"

using namespace kivo::test;
using namespace imaging;
namespace fs = std::filesystem;

namespace {

class SaveLoadTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return env.Root() + "/" + name; }
    static LBitmapBase Picture(Pixels pixels) {
        LBitmapBase picture;
        picture.SetPixels(std::move(pixels));
        return picture;
    }
    std::vector<std::string> FilesIn(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempEnvironment env;
};

double MeanAbsoluteError(const Pixels& a, const Pixels& b) {
    double sum = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width * 3; ++x) sum += std::abs(a.Row(y)[x] - b.Row(y)[x]);
    return sum / (double(a.width) * a.height * 3);
}

}  // namespace

TEST_F(SaveLoadTest, Bmp24IsBitExactAtAnOddWidth) {
    const LBitmapBase original = Picture(BusyPicture(7, 5, 24));
    ASSERT_EQ(original.Save(Path("a.bmp"), kFileBmp, 24, 30), kSuccess);
    LBitmapBase loaded;
    ASSERT_EQ(loaded.Load(Path("a.bmp"), 0, kOrderBgrOrGray, nullptr, nullptr), kSuccess);
    EXPECT_EQ(loaded.GetBitsPerPixel(), 24);
    EXPECT_EQ(loaded.GetBytesPerLine(), 24);
    EXPECT_EQ(loaded.GetPixels().data, original.GetPixels().data);
}

TEST_F(SaveLoadTest, GreyWrittenAs24BitsComesBackAsEqualChannels) {
    const LBitmapBase grey = Picture(BusyPicture(5, 3, 8));
    ASSERT_EQ(grey.Save(Path("g.bmp"), kFileBmp, 24, 30), kSuccess);
    LBitmapBase loaded;
    ASSERT_EQ(loaded.Load(Path("g.bmp")), kSuccess);
    EXPECT_EQ(loaded.GetBitsPerPixel(), 24);
    EXPECT_EQ(AllRgb(loaded.GetPixels()), AllRgb(grey.GetPixels()));
}

TEST_F(SaveLoadTest, GreyAtItsOwnDepthStaysGrey) {
    const LBitmapBase grey = Picture(BusyPicture(5, 3, 8));
    ASSERT_EQ(grey.Save(Path("g8.bmp"), kFileBmp, 0, 30), kSuccess);
    ASSERT_EQ(grey.Save(Path("g8.jpg"), kFileJpeg, 0, 30), kSuccess);
    LBitmapBase loaded;
    ASSERT_EQ(loaded.Load(Path("g8.bmp")), kSuccess);
    EXPECT_EQ(loaded.GetPixels().data, grey.GetPixels().data);
    ASSERT_EQ(loaded.Load(Path("g8.jpg")), kSuccess);
    EXPECT_EQ(loaded.GetBitsPerPixel(), 8);
    ASSERT_EQ(loaded.Load(Path("g8.jpg"), 24), kSuccess);
    EXPECT_EQ(loaded.GetBitsPerPixel(), 24);
}

TEST_F(SaveLoadTest, JpegAtFactor30IsCloseOnASmoothPicture) {
    const LBitmapBase original = Picture(SmoothPicture(64, 48));
    ASSERT_EQ(original.Save(Path("s.jpg"), kFileJpeg, 24, 30, 0, nullptr), kSuccess);
    LBitmapBase loaded;
    ASSERT_EQ(loaded.Load(Path("s.jpg"), 0, kOrderBgrOrGray, nullptr, nullptr), kSuccess);
    ASSERT_EQ(loaded.GetWidth(), 64);
    ASSERT_EQ(loaded.GetHeight(), 48);
    EXPECT_LT(MeanAbsoluteError(loaded.GetPixels(), original.GetPixels()), 3.0);
}

// Load decodes into the memory of the picture it replaces when that is large
// enough: whatever was there, the result (row padding included) is that of
// a load into an empty picture.
TEST_F(SaveLoadTest, JpegLoadedOverAnotherPictureEqualsAFreshLoad) {
    ASSERT_EQ(Picture(BusyPicture(37, 21, 24)).Save(Path("odd.jpg"), kFileJpeg, 24, 30), kSuccess);
    LBitmapBase fresh;
    ASSERT_EQ(fresh.Load(Path("odd.jpg")), kSuccess);
    ASSERT_GT(fresh.GetPixels().stride, 37 * 3);
    for (Pixels before : {BusyPicture(64, 48, 24), BusyPicture(80, 60, 8), BusyPicture(5, 3, 24)}) {
        std::fill(before.data.begin(), before.data.end(), std::uint8_t{0xEE});  // padding too
        LBitmapBase picture = Picture(before);
        ASSERT_EQ(picture.Load(Path("odd.jpg")), kSuccess);
        EXPECT_EQ(picture.GetPixels().stride, fresh.GetPixels().stride);
        EXPECT_EQ(picture.GetPixels().data, fresh.GetPixels().data) << before.width;
    }
}

TEST_F(SaveLoadTest, LowerFactorsGiveLargerJpegFiles) {
    const LBitmapBase picture = Picture(BusyPicture(64, 48, 24));
    ASSERT_EQ(picture.Save(Path("q2.jpg"), kFileJpeg, 24, 2), kSuccess);
    ASSERT_EQ(picture.Save(Path("q30.jpg"), kFileJpeg, 24, 30), kSuccess);
    ASSERT_EQ(picture.Save(Path("q200.jpg"), kFileJpeg, 24, 200), kSuccess);
    EXPECT_GT(fs::file_size(Path("q2.jpg")), fs::file_size(Path("q30.jpg")));
    EXPECT_GT(fs::file_size(Path("q30.jpg")), fs::file_size(Path("q200.jpg")));
}

TEST(JpegQualityTest, FactorMapsToLibjpegQuality) {
    const std::pair<int, int> cases[] = {{-5, 100}, {0, 100}, {2, 100}, {30, 86}, {100, 51}, {200, 1}, {255, 1}, {100000, 1}};
    for (const auto& [factor, quality] : cases) EXPECT_EQ(codecs::JpegQualityForFactor(factor), quality) << factor;
}

TEST_F(SaveLoadTest, FormatComesFromTheContentsNotTheName) {
    const LBitmapBase picture = Picture(SmoothPicture(8, 8));
    ASSERT_EQ(picture.Save(Path("really-a-jpeg.bmp"), kFileJpeg, 24, 30), kSuccess);
    LBitmapBase loaded;
    EXPECT_EQ(loaded.Load(Path("really-a-jpeg.bmp")), kSuccess);
    WriteBytes(Path("p.png"), BuildPng(2, 1, 2, {255, 0, 0, 0, 0, 255}));
    ASSERT_EQ(loaded.Load(Path("p.png")), kSuccess);
    EXPECT_EQ(AllRgb(loaded.GetPixels()), (std::vector<std::uint32_t>{0xFF0000, 0x0000FF}));
}

TEST_F(SaveLoadTest, LoadErrorsAndAFailedLoadEmptiesThePicture) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_directory(Path("folder"));
    WriteBytes(Path("junk.jpg"), {1, 2, 3});
    const std::pair<std::string, int> cases[] = {
        {"missing.bmp", kErrorFileNotFound}, {"missing/x.bmp", kErrorFileNotFound}, {"folder", kErrorFileRead},
        {"fifo", kErrorFileRead},            {"junk.jpg", kErrorFormat},
    };
    for (const auto& [name, code] : cases) {
        LBitmapBase picture = Picture(SmoothPicture(4, 4));
        EXPECT_EQ(picture.Load(Path(name)), code) << name;
        EXPECT_FALSE(picture.IsAllocated()) << name;
    }
    LBitmapBase picture;
    EXPECT_EQ(picture.Load(Path("junk.jpg"), 16), kErrorInvalidParameter);
}

TEST_F(SaveLoadTest, SaveRefusesWhatItCannotWrite) {
    const LBitmapBase colour = Picture(SmoothPicture(4, 4));
    EXPECT_EQ(LBitmapBase().Save(Path("e.bmp"), kFileBmp, 24, 30), kErrorNotAllocated);
    EXPECT_EQ(colour.Save(Path("x.tif"), 7, 24, 30), kErrorInvalidParameter);
    EXPECT_EQ(colour.Save(Path("x.bmp"), kFileBmp, 8, 30), kErrorInvalidParameter);
    EXPECT_EQ(colour.Save(Path("x.bmp"), kFileBmp, 16, 30), kErrorInvalidParameter);
    EXPECT_TRUE(FilesIn(env.Root()).empty());
}

TEST_F(SaveLoadTest, FailedSaveLeavesNoFileAndNoTemporary) {
    const LBitmapBase picture = Picture(SmoothPicture(4, 4));
    EXPECT_EQ(picture.Save(Path("no-such-folder/a.jpg"), kFileJpeg, 24, 30), kErrorFileWrite);
    EXPECT_FALSE(fs::exists(Path("no-such-folder")));
    // A folder where the file should go: the rename fails, the folder and
    // what it holds stay, and the new bytes are cleaned away.
    fs::create_directory(Path("taken"));
    WriteBytes(Path("taken/inside"), {7});
    EXPECT_EQ(picture.Save(Path("taken"), kFileBmp, 24, 30), kErrorFileWrite);
    EXPECT_EQ(FilesIn(env.Root()), std::vector<std::string>{"taken"});
    EXPECT_EQ(ReadBytes(Path("taken/inside")), Bytes{7});
}

TEST_F(SaveLoadTest, SaveReplacesAnOldFileWhole) {
    WriteBytes(Path("old.bmp"), Bytes(100000, 0xAB));
    const LBitmapBase picture = Picture(BusyPicture(3, 2, 24));
    ASSERT_EQ(picture.Save(Path("old.bmp"), kFileBmp, 24, 30), kSuccess);
    EXPECT_EQ(fs::file_size(Path("old.bmp")), 14u + 40u + 2u * 12u);
    EXPECT_EQ(FilesIn(env.Root()), std::vector<std::string>{"old.bmp"});
}
