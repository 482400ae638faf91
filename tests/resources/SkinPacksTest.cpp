// The six skin packs of the programs: every id a program loads by name is in
// its pack at the size its table promises, the sizes the windows are built
// around are exact, and the looks of a button can be told apart.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <set>

#include "SkinPackFiles.h"

namespace {

using platform::ResourceKind;
using skintest::OpenPack;
using skintest::ReadIds;
using skintest::ReadTable;

const char* const kPacks[] = {"KvRes", "KvRes2", "PicFx", "MpegPack", "PeerAlbum", "KivoView", "KivoEdit"};

class SkinPackTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SkinPackTest, EveryNamedIdIsInThePackAtItsTableSize) {
    const QString pack = GetParam();
    const auto table = ReadTable(pack);
    const auto ids = ReadIds(pack);
    ASSERT_FALSE(table.empty());
    ASSERT_FALSE(ids.empty());
    const auto resources = OpenPack(pack);
    ASSERT_NE(resources, nullptr) << "no " << GetParam() << ".kvpack";

    for (const auto& [name, id] : ids) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(table.contains(id)) << "the table has no row " << id;
        const skintest::TableRow& row = table.at(id);
        ASSERT_TRUE(resources->Contains(id));
        const platform::SIZE size = resources->BitmapSize(id);
        EXPECT_EQ(size.cx, row.width);
        EXPECT_EQ(size.cy, row.height);
        EXPECT_EQ(resources->Kind(id), row.role == "icon" ? ResourceKind::Icon : ResourceKind::Bitmap);
        // Names say what they are: IDI_ for icons, IDB_ for bitmaps.
        EXPECT_EQ(name.startsWith("IDI_"), row.role == "icon");
    }
}

TEST_P(SkinPackTest, EveryBitmapHasANameAndThePackHoldsNothingElse) {
    const QString pack = GetParam();
    const auto table = ReadTable(pack);
    std::set<int> named;
    for (const auto& [name, id] : ReadIds(pack)) {
        EXPECT_TRUE(named.insert(id).second) << id << " named twice";
    }
    std::vector<int> tableIds;
    for (const auto& [id, row] : table) {
        tableIds.push_back(id);
        EXPECT_TRUE(named.contains(id)) << id << " has no constant";
    }
    const auto resources = OpenPack(pack);
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources->Ids(), tableIds);
}

TEST_P(SkinPackTest, TheLooksOfOneButtonDiffer) {
    // NAME_NORMAL, NAME_HOVER (or _APPLIED), NAME_PRESSED (or _SELECTED), where present.
    const QString pack = GetParam();
    const auto ids = ReadIds(pack);
    const auto resources = OpenPack(pack);
    ASSERT_NE(resources, nullptr);
    static const QRegularExpression kNormal("^(.*)_NORMAL$");
    int buttons = 0;
    for (const auto& [name, id] : ids) {
        const QRegularExpressionMatch m = kNormal.match(name);
        if (!m.hasMatch()) continue;
        SCOPED_TRACE(name.toStdString());
        std::vector<platform::BitmapPtr> looks;
        looks.push_back(resources->LoadBitmap(id));
        for (const char* suffix : {"_HOVER", "_APPLIED", "_PRESSED", "_SELECTED"}) {
            const auto other = ids.find(m.captured(1) + suffix);
            if (other != ids.end()) looks.push_back(resources->LoadBitmap(other->second));
        }
        ASSERT_GE(looks.size(), 2u);
        for (std::size_t a = 0; a < looks.size(); ++a) {
            ASSERT_NE(looks[a], nullptr);
            for (std::size_t b = a + 1; b < looks.size(); ++b) {
                ASSERT_NE(looks[b], nullptr);
                EXPECT_FALSE(looks[a]->Image() == looks[b]->Image()) << "looks " << a << " and " << b;
            }
        }
        ++buttons;
    }
    // The programs' own icon packs hold no buttons.
    if (pack != "KivoView" && pack != "KivoEdit" && pack != "PeerAlbum") {
        EXPECT_GT(buttons, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Packs, SkinPackTest, ::testing::ValuesIn(kPacks));

// Sizes the windows are built around, fixed by the programs, not by taste.
struct FixedSize {
    const char* pack;
    int id;
    int width;
    int height;
};

const FixedSize kFixedSizes[] = {
    {"MpegPack", 129, 367, 181},  // converter background
    {"MpegPack", 130, 59, 19},    {"MpegPack", 131, 59, 19},  {"MpegPack", 132, 59, 19},
    {"MpegPack", 134, 59, 19},    {"MpegPack", 135, 59, 19},  {"MpegPack", 136, 59, 19},
    {"MpegPack", 142, 59, 19},    {"MpegPack", 143, 59, 19},  {"MpegPack", 144, 59, 19},
    {"MpegPack", 138, 24, 23},    {"MpegPack", 139, 24, 23},  {"MpegPack", 140, 24, 23},
    {"PicFx", 6005, 367, 330},    {"PicFx", 6006, 367, 292},  {"PicFx", 6007, 367, 350},
    {"PicFx", 6002, 26, 25},      {"PicFx", 6003, 26, 25},    {"PicFx", 6004, 26, 25},
    {"PicFx", 6017, 59, 19},      {"PicFx", 6018, 59, 19},    {"PicFx", 6019, 59, 19},
    {"PicFx", 6020, 59, 19},      {"PicFx", 6021, 59, 19},    {"PicFx", 6022, 59, 19},
    {"KvRes", 7162, 55, 10},      {"KvRes", 7163, 55, 10},    {"KvRes", 7164, 55, 10},
    {"KvRes", 7165, 55, 10},      // status control 1063
    {"KivoView", 134, 16, 15},    // one menu icon cell: the check mark
    {"KivoEdit", 133, 16, 16},    {"KivoEdit", 134, 16, 16},  {"KivoEdit", 135, 16, 16},
    {"KivoEdit", 136, 16, 16},    // tree image list
};

TEST(SkinPackSizes, MatchWhatTheWindowsAreBuiltAround) {
    for (const FixedSize& fixed : kFixedSizes) {
        SCOPED_TRACE(std::string(fixed.pack) + " " + std::to_string(fixed.id));
        const auto resources = OpenPack(fixed.pack);
        ASSERT_NE(resources, nullptr);
        const platform::SIZE size = resources->BitmapSize(fixed.id);
        EXPECT_EQ(size.cx, fixed.width);
        EXPECT_EQ(size.cy, fixed.height);
    }
}

TEST(SkinPackSizes, EffectLabelsFitTheirStatic) {
    const auto resources = OpenPack("PicFx");
    ASSERT_NE(resources, nullptr);
    for (int id = 6009; id <= 6016; ++id) {
        SCOPED_TRACE(id);
        const platform::SIZE size = resources->BitmapSize(id);
        EXPECT_GE(size.cx, 25);
        EXPECT_LE(size.cx, 57);
        EXPECT_GE(size.cy, 11);
        EXPECT_LE(size.cy, 13);
    }
}

TEST(SkinPackSizes, TheConverterHasNoDisabledImages) {
    // Its buttons are given these ids for a disabled look, but none is ever disabled.
    const auto resources = OpenPack("MpegPack");
    ASSERT_NE(resources, nullptr);
    for (int id : {133, 137, 141, 145}) EXPECT_FALSE(resources->Contains(id)) << id;
}

TEST(SkinPackLooks, PicturesThatReplaceEachOtherDiffer) {
    struct Pair {
        const char* what;
        const char* pack;
        int first;
        int second;
    };
    const Pair pairs[] = {
        {"audio off and on", "KvRes", 7173, 7174},       {"preview shown and hidden", "KvRes", 7171, 7172},
        {"live picture off and on", "KvRes", 7024, 7026}, {"play and pause", "KvRes2", 13063, 13116},
        {"open and closed folder", "KivoEdit", 133, 134}, {"selected and plain document", "KivoEdit", 135, 136},
        {"effect plain and applied", "KvRes2", 13035, 13036},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.what);
        const auto resources = OpenPack(pair.pack);
        ASSERT_NE(resources, nullptr);
        const auto first = resources->LoadBitmap(pair.first), second = resources->LoadBitmap(pair.second);
        ASSERT_TRUE(first && second);
        EXPECT_FALSE(first->Image() == second->Image());
    }
}

TEST(SkinPackLooks, StatusFramesAreFourDifferentPictures) {
    const auto resources = OpenPack("KvRes");
    ASSERT_NE(resources, nullptr);
    for (int a = 7162; a <= 7165; ++a) {
        for (int b = a + 1; b <= 7165; ++b) {
            const auto first = resources->LoadBitmap(a), second = resources->LoadBitmap(b);
            ASSERT_TRUE(first && second);
            EXPECT_FALSE(first->Image() == second->Image()) << a << " and " << b;
        }
    }
}

}  // namespace
