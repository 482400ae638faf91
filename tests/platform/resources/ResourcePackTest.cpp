// Writing and reading skin packs: what goes in comes out pixel for pixel.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <unistd.h>

#include "PackBytes.h"
#include "TempEnvironment.h"
#include "Unprivileged.h"
#include "platform/resources/ResourceModule.h"
#include "platform/resources/ResourcePack.h"
#include "platform/resources/ResourcePackWriter.h"

namespace {

using platform::ResourceKind;
using platform::ResourcePack;
using platform::ResourcePackWriter;

class ResourcePackTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return env.Root() + "/" + name; }

    // Checks every pixel of a loaded bitmap against the image it was made from.
    static void ExpectSamePixels(const platform::Bitmap& bitmap, const QImage& image) {
        ASSERT_EQ(bitmap.Width(), image.width());
        ASSERT_EQ(bitmap.Height(), image.height());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                ASSERT_EQ(bitmap.GetPixel(x, y), platform::RGB(static_cast<platform::BYTE>(qRed(c)),
                                                               static_cast<platform::BYTE>(qGreen(c)),
                                                               static_cast<platform::BYTE>(qBlue(c))))
                    << "at " << x << "," << y;
            }
        }
    }

    kivo::test::TempEnvironment env;
};

TEST_F(ResourcePackTest, RoundTripKeepsEveryPixelSizeAndKind) {
    const QImage wide = kivo::test::PatternImage(40, 9);
    const QImage tall = kivo::test::PatternImage(3, 50);
    const QImage icon = kivo::test::PatternImage(16, 16);
    ResourcePackWriter writer;
    ASSERT_TRUE(writer.Add(300, wide));
    ASSERT_TRUE(writer.Add(-7, platform::Bitmap(tall)));  // ids may be any int, in any order
    ASSERT_TRUE(writer.Add(12, icon, ResourceKind::Icon));
    std::string error;
    ASSERT_TRUE(writer.Write(PathOf("round.kvpack"), &error)) << error;

    const auto pack = ResourcePack::Open(PathOf("round.kvpack"));
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->Ids(), (std::vector<int>{-7, 12, 300}));
    EXPECT_EQ(pack->BitmapSize(300), (platform::SIZE{40, 9}));
    EXPECT_EQ(pack->Kind(12), ResourceKind::Icon);
    EXPECT_EQ(pack->Kind(300), ResourceKind::Bitmap);

    for (const auto& [id, image] : {std::pair{300, wide}, std::pair{-7, tall}, std::pair{12, icon}}) {
        SCOPED_TRACE(id);
        const platform::BitmapPtr bitmap = pack->LoadBitmap(id);
        ASSERT_NE(bitmap, nullptr);
        ExpectSamePixels(*bitmap, image);
        EXPECT_EQ(bitmap->GetPixel(0, 0), platform::RGB(255, 0, 255));  // the key survives exactly
    }
}

// Prefetched bitmaps are the ones a plain load gives, each handed out once,
// whatever the order they are asked for in; a pack dropped while its thread
// still decodes leaves cleanly (the sanitizer builds check the rest).
TEST_F(ResourcePackTest, PrefetchHandsOutWhatAPlainLoadGives) {
    ResourcePackWriter writer;
    std::vector<std::pair<int, QImage>> images;
    for (int id = 1; id <= 12; ++id) {
        images.emplace_back(id, kivo::test::PatternImage(200 + id, 150 - id));
        ASSERT_TRUE(writer.Add(id, images.back().second));
    }
    ASSERT_TRUE(writer.Write(PathOf("many.kvpack")));

    const std::vector<std::vector<int>> askOrders = {
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},  // in the prefetch's order
        {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},  // the last first, before the thread comes to it
    };
    for (const std::vector<int>& order : askOrders) {
        const auto pack = ResourcePack::Open(PathOf("many.kvpack"));
        ASSERT_NE(pack, nullptr);
        pack->Prefetch({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99});  // 99: no such entry
        for (const int id : order) {
            SCOPED_TRACE(id);
            for (int load = 0; load < 2; ++load) {  // the prefetched one, then a fresh decode
                const platform::BitmapPtr bitmap = pack->LoadBitmap(id);
                ASSERT_NE(bitmap, nullptr);
                ExpectSamePixels(*bitmap, images[static_cast<std::size_t>(id - 1)].second);
            }
        }
        EXPECT_EQ(pack->LoadBitmap(99), nullptr);
    }
    for (int run = 0; run < 20; ++run) {
        auto pack = ResourcePack::Open(PathOf("many.kvpack"));
        ASSERT_NE(pack, nullptr);
        pack->Prefetch({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        if (run % 2) {
            EXPECT_NE(pack->LoadBitmap(2), nullptr);
        }
        pack.reset();
    }
}

TEST_F(ResourcePackTest, MissingIdGivesNothing) {
    ResourcePackWriter writer;
    ASSERT_TRUE(writer.Add(5, kivo::test::PatternImage(4, 4)));
    ASSERT_TRUE(writer.Write(PathOf("one.kvpack")));
    const auto pack = ResourcePack::Open(PathOf("one.kvpack"));
    ASSERT_NE(pack, nullptr);

    for (const int id : {4, 6, 0, -5}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(pack->LoadBitmap(id), nullptr);
        EXPECT_FALSE(pack->Contains(id));
        EXPECT_EQ(pack->BitmapSize(id), (platform::SIZE{0, 0}));
        EXPECT_FALSE(pack->Kind(id).has_value());
    }
    EXPECT_TRUE(pack->Contains(5));
}

TEST_F(ResourcePackTest, EmptyPackOpensWithNoIds) {
    ASSERT_TRUE(ResourcePackWriter().Write(PathOf("empty.kvpack")));
    const auto pack = ResourcePack::Open(PathOf("empty.kvpack"));
    ASSERT_NE(pack, nullptr);
    EXPECT_TRUE(pack->Ids().empty());
}

TEST_F(ResourcePackTest, WriterRefusesWhatTheFormatCannotHold) {
    struct Case {
        const char* what;
        int id;
        QImage image;
        ResourceKind kind;
    };
    const Case cases[] = {
        {"id already taken", 1, kivo::test::PatternImage(2, 2), ResourceKind::Bitmap},
        {"empty image", 2, QImage(), ResourceKind::Bitmap},
        {"icon of an odd size", 3, kivo::test::PatternImage(20, 20), ResourceKind::Icon},
        {"icon not square", 4, kivo::test::PatternImage(16, 32), ResourceKind::Icon},
        {"wider than the format allows", 5, QImage(4097, 1, QImage::Format_RGB32), ResourceKind::Bitmap},
    };
    ResourcePackWriter writer;
    ASSERT_TRUE(writer.Add(1, kivo::test::PatternImage(2, 2)));
    for (const Case& c : cases) {
        EXPECT_FALSE(writer.Add(c.id, c.image, c.kind)) << c.what;
    }
    EXPECT_EQ(writer.Count(), 1u);
    EXPECT_TRUE(writer.Add(6, kivo::test::PatternImage(32, 32), ResourceKind::Icon));
}

TEST_F(ResourcePackTest, FailedWriteReportsAndLeavesTheOldPack) {
    ResourcePackWriter first;
    ASSERT_TRUE(first.Add(1, kivo::test::PatternImage(2, 2)));
    std::string error;
    EXPECT_FALSE(first.Write(PathOf("no-such-folder/pack.kvpack"), &error));
    EXPECT_FALSE(error.empty());

    // A read-only folder, with the rights of a user (root writes anywhere).
    kivo::test::UnprivilegedRun user;
    ASSERT_FALSE(user.Folder().empty());
    const QString locked = QString::fromStdString(user.Folder() + "/locked");
    const std::string path = user.Folder() + "/locked/pack.kvpack";
    EXPECT_TRUE(user.Run([&] {
        if (!QDir().mkpath(locked) || !first.Write(path)) return false;
        ResourcePackWriter second;
        if (!second.Add(2, kivo::test::PatternImage(2, 2))) return false;
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        const bool written = second.Write(path);
        const auto pack = ResourcePack::Open(path);
        return !written && pack && pack->Ids() == std::vector<int>{1};
    }));
}

TEST_F(ResourcePackTest, ModuleCallsGiveNothingForMissingPacksAndBitmaps) {
    QDir().mkpath(QString::fromStdString(PathOf("folder.kvpack")));
    for (const std::string& path : {PathOf("missing.kvpack"), PathOf("folder.kvpack"), std::string("/dev/zero"),
                                    std::string("/dev/null"), std::string()}) {
        SCOPED_TRACE(path);
        platform::ResourceModule module = platform::LoadLibrary(path);
        EXPECT_EQ(module, nullptr);
        EXPECT_EQ(platform::LoadBitmap(module, 10), nullptr);
    }
    EXPECT_EQ(platform::LoadBitmap(static_cast<const ResourcePack*>(nullptr), 10), nullptr);
}

TEST_F(ResourcePackTest, BitmapsOutliveTheFreedModule) {
    env.WriteFile(PathOf("small.kvpack"), kivo::test::SmallPackBytes());
    platform::ResourceModule module = platform::LoadLibrary(PathOf("small.kvpack"));
    ASSERT_NE(module, nullptr);
    platform::BitmapPtr bitmap = platform::LoadBitmap(module, 20);
    EXPECT_EQ(platform::LoadBitmap(module, 21), nullptr);
    platform::FreeLibrary(module);
    EXPECT_EQ(module, nullptr);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetPixel(0, 0), platform::RGB(255, 0, 255));
    EXPECT_EQ(bitmap->Height(), 7);
}

}  // namespace
