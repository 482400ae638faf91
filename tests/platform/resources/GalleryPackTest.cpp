// The Gallery skin pack the build paints: every bitmap its table lists, at
// its size, keyed cleanly, with button states that can be told apart.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <map>

#include "platform/resources/ResourcePack.h"

namespace {

using platform::COLORREF;
using platform::ResourcePack;

constexpr COLORREF kKey = platform::RGB(255, 0, 255);

struct TableRow {
    int id;
    int width;
    int height;
    QString role;
};

// Reads the id, size and role columns of the table, independently of the generator.
std::map<int, TableRow> ReadTable(const QString& path) {
    std::map<int, TableRow> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return rows;
    static const QRegularExpression kRow(R"(^\s*(-?\d+)\s+(\d+)\s+(\d+)\s+(\S+))");
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QRegularExpressionMatch m = kRow.match(line);
        if (!m.hasMatch()) continue;
        const int id = m.captured(1).toInt();
        rows[id] = {id, m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4)};
    }
    return rows;
}

std::string BinDir() {
    const QByteArray env = qgetenv("KIVO_BIN_DIR");
    return env.isEmpty() ? std::string(KIVO_DEFAULT_BIN_DIR) : env.toStdString();
}

class GalleryPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        table = ReadTable(KIVO_SOURCE_DIR "/resources/skins/Gallery.table");
        ASSERT_FALSE(table.empty());
        pack = ResourcePack::Open(BinDir() + "/Gallery.kvpack");
        ASSERT_NE(pack, nullptr) << "no Gallery.kvpack in " << BinDir();
    }

    std::map<int, TableRow> table;
    std::unique_ptr<ResourcePack> pack;
};

TEST_F(GalleryPackTest, HoldsEveryTableIdAtItsSize) {
    std::vector<int> tableIds;
    for (const auto& [id, row] : table) {
        SCOPED_TRACE(id);
        tableIds.push_back(id);
        const platform::BitmapPtr bitmap = pack->LoadBitmap(id);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ((platform::SIZE{bitmap->Width(), bitmap->Height()}), (platform::SIZE{row.width, row.height}));
        EXPECT_EQ(pack->Kind(id), row.role == "icon" ? platform::ResourceKind::Icon : platform::ResourceKind::Bitmap);
    }
    EXPECT_EQ(pack->Ids(), tableIds);
}

TEST_F(GalleryPackTest, OutlinesAreCutByExactMagentaWithoutFringe) {
    for (const auto& [id, row] : table) {
        SCOPED_TRACE(id);
        const platform::BitmapPtr bitmap = pack->LoadBitmap(id);
        ASSERT_NE(bitmap, nullptr);
        const int w = bitmap->Width(), h = bitmap->Height();
        // Every shape is rounded or cut at its corners and solid in the middle.
        EXPECT_EQ(bitmap->GetPixel(0, 0), kKey);
        EXPECT_EQ(bitmap->GetPixel(w - 1, 0), kKey);
        EXPECT_EQ(bitmap->GetPixel(0, h - 1), kKey);
        EXPECT_EQ(bitmap->GetPixel(w - 1, h - 1), kKey);
        EXPECT_NE(bitmap->GetPixel(w / 2, h / 2), kKey);
        // Nothing pinkish next to the cut: an edge blended with magenta would
        // fall outside the key's tolerance and show as a pink seam.
        int pinkish = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const COLORREF c = bitmap->GetPixel(x, y);
                if (c != kKey && platform::GetRValue(c) > 160 && platform::GetBValue(c) > 160 &&
                    platform::GetGValue(c) < 100)
                    ++pinkish;
            }
        }
        EXPECT_EQ(pinkish, 0);
    }
}

TEST_F(GalleryPackTest, ButtonStatesDifferFromEachOther) {
    // Buttons and glyphs take four consecutive ids: normal, hover, pressed, disabled.
    for (const auto& [id, row] : table) {
        if (!row.role.endsWith("-normal")) continue;
        SCOPED_TRACE(id);
        std::vector<platform::BitmapPtr> states;
        for (int state = 0; state < 4; ++state) {
            ASSERT_TRUE(table.contains(id + state));
            states.push_back(pack->LoadBitmap(id + state));
            ASSERT_NE(states.back(), nullptr);
        }
        for (int a = 0; a < 4; ++a) {
            for (int b = a + 1; b < 4; ++b) {
                EXPECT_NE(states[static_cast<std::size_t>(a)]->Image(), states[static_cast<std::size_t>(b)]->Image())
                    << "states " << a << " and " << b;
            }
        }
    }
}

}  // namespace
