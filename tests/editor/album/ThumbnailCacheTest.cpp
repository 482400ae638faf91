// The shared thumbnail cache as the desktop's other programs read it, and
// the loader that fills it: entries named by the MD5 of the file's URI,
// private files in a private folder, URI and modification time checked, a
// stale entry ignored and rewritten.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QImage>
#include <QString>

#include "TempEnvironment.h"
#include "WaitUntil.h"
#include "imaging/ErrorCodes.h"
#include "imaging/codecs/JpegCodec.h"
#include "imaging/codecs/PictureFile.h"
#include "imaging/thumbnails/ThumbnailCache.h"
#include "imaging/thumbnails/ThumbnailLoader.h"

using namespace imaging;
using imaging::thumbnails::ThumbnailCache;
using imaging::thumbnails::ThumbnailLoader;

namespace {

void WriteJpeg(const std::string& path, int width, int height) {
    Pixels pixels = Pixels::Make(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.Row(y)[x * 3 + 2] = static_cast<std::uint8_t>(x * 255 / width);
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(codecs::EncodeJpeg(pixels, 90, bytes), kSuccess);
    ASSERT_EQ(codecs::ReplaceFile(path, bytes), kSuccess);
}

int ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

std::int64_t MTimeOf(const std::string& path) {
    std::int64_t mtime = 0, size = 0;
    EXPECT_TRUE(ThumbnailCache::FileStamp(path, mtime, size));
    return mtime;
}

// Runs the loader on the files, wanting the first `wanted`, until every file
// is checked; the results in the order they came.
std::vector<ThumbnailLoader::Result> Load(const ThumbnailCache& cache, const std::vector<std::string>& files, int wanted) {
    ThumbnailLoader loader(&cache, 2, [] {});
    loader.Open(files, 0, wanted);
    std::vector<ThumbnailLoader::Result> results;
    EXPECT_TRUE(kivo::test::WaitUntil(
        [&] {
            for (auto& r : loader.TakeResults()) results.push_back(std::move(r));
            return loader.IndexedCount() == static_cast<int>(files.size());
        },
        20000));
    for (auto& r : loader.TakeResults()) results.push_back(std::move(r));
    return results;
}

class ThumbnailCacheTest : public ::testing::Test {
protected:
    kivo::test::TempEnvironment m_env;
    std::string m_folder = m_env.Root() + "/cache/thumbnails/normal";
    ThumbnailCache m_cache{m_folder};
};

TEST_F(ThumbnailCacheTest, NamesAndUrisAreTheDesktopsOwn) {
    EXPECT_EQ(ThumbnailCache::EntryName("file:///home/jens/photos/me.png"), "c6ee772d9e49320e97ec29a7eb5b1697.png");
    EXPECT_EQ(ThumbnailCache::FileUri("/a b/가#%.jpg"), "file:///a%20b/%EA%B0%80%23%25.jpg");
    EXPECT_EQ(ThumbnailCache::FileUri("/x/(1)-~_.+,=@&$!'*:.jpg"), "file:///x/(1)-~_.+,=@&$!'*:.jpg");
}

TEST_F(ThumbnailCacheTest, AWrittenEntryIsValidForEveryReader) {
    const std::string picture = m_env.Root() + "/photo one.jpg";
    WriteJpeg(picture, 400, 300);
    const auto results = Load(m_cache, {picture}, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, kSuccess);
    EXPECT_EQ(results[0].pixels.width, 128);
    EXPECT_EQ(results[0].pixels.height, 96);

    const std::string entry = m_folder + "/" + ThumbnailCache::EntryName(ThumbnailCache::FileUri(picture));
    EXPECT_EQ(ModeOf(m_folder), 0700);
    EXPECT_EQ(ModeOf(m_env.Root() + "/cache/thumbnails"), 0700);
    EXPECT_EQ(ModeOf(entry), 0600);
    // Read back by Qt's PNG reader, as another program would.
    const QImage image(QString::fromStdString(entry));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 128);
    EXPECT_EQ(image.height(), 96);
    EXPECT_EQ(image.text("Thumb::URI").toStdString(), "file://" + m_env.Root() + "/photo%20one.jpg");
    EXPECT_EQ(image.text("Thumb::MTime").toLongLong(), MTimeOf(picture));
    // No temporary files left beside it.
    EXPECT_EQ(QDir(QString::fromStdString(m_folder)).entryList(QDir::Files).size(), 1);
}

TEST_F(ThumbnailCacheTest, AStaleEntryIsIgnoredAndRewritten) {
    const std::string picture = m_env.Root() + "/a.jpg";
    WriteJpeg(picture, 400, 300);
    const std::int64_t mtime = MTimeOf(picture);
    // An entry made for an older version of the file: a 7 x 5 picture.
    ASSERT_EQ(m_cache.Write(picture, mtime - 60, 1, Pixels::Make(7, 5, 24)), kSuccess);
    Pixels read;
    EXPECT_NE(m_cache.Read(picture, mtime, read), kSuccess);
    EXPECT_FALSE(m_cache.IsValid(picture, mtime));

    const auto results = Load(m_cache, {picture}, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].pixels.width, 128) << "made from the file, not the stale entry";
    EXPECT_TRUE(m_cache.IsValid(picture, mtime));
    ASSERT_EQ(m_cache.Read(picture, mtime, read), kSuccess);
    EXPECT_EQ(read.width, 128);
}

TEST_F(ThumbnailCacheTest, EveryFileIsCheckedOnceAndOnlyWantedThumbnailsComeBack) {
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i) {
        files.push_back(m_env.Root() + "/p" + std::to_string(i) + ".jpg");
        WriteJpeg(files.back(), 160, 120);
    }
    files.insert(files.begin() + 3, m_env.Root() + "/notes.txt");
    m_env.WriteFile(files[3], "not a picture");

    auto results = Load(m_cache, files, 2);
    // Two wanted thumbnails and one failure; nothing for the other files.
    ASSERT_EQ(results.size(), 3u);
    int failures = 0;
    for (const auto& r : results) {
        if (r.code == kSuccess) {
            EXPECT_LT(r.index, 2);
            EXPECT_EQ(r.pixels.width, 128);
        } else {
            ++failures;
            EXPECT_EQ(r.index, 3);
            EXPECT_EQ(r.code, kErrorFormat);
            EXPECT_TRUE(r.pixels.IsEmpty());
        }
    }
    EXPECT_EQ(failures, 1);
    for (const std::string& file : files) {
        if (file == files[3]) continue;
        EXPECT_TRUE(m_cache.IsValid(file, MTimeOf(file))) << file;
    }
}

}  // namespace
