// The skin bitmaps against the windows built from them: buttons at their
// positions fit their background and do not overlap, fixed areas (links,
// trees, views, the title) lie on the background's body, and the places of
// controls are painted in the colours the controls erase with.
#include <gtest/gtest.h>

#include <QRect>
#include <vector>

#include "SkinPackFiles.h"

namespace {

using platform::COLORREF;
using skintest::OpenPack;

constexpr COLORREF kKey = platform::RGB(255, 0, 255);

struct Placed {
    int id;
    int x;
    int y;
};

struct Window {
    const char* name;
    const char* pack;
    int background;
    std::vector<Placed> bitmaps;  // at their client positions
};

std::vector<Placed> EffectButtons() {
    const int left[] = {13035, 13023, 13026, 13042, 13039, 13045, 13029};
    const int right[] = {13048, 13057, 13020, 13032, 13051, 13054};
    std::vector<Placed> out;
    for (int i = 0; i < 7; ++i) out.push_back({left[i], 358, 210 + 22 * i});
    for (int i = 0; i < 6; ++i) out.push_back({right[i], 514, 210 + 22 * i});
    return out;
}

std::vector<Window> Windows() {
    std::vector<Placed> editPage = {{13010, 269, 12}, {13008, 546, 374}, {13009, 608, 374}, {13110, 354, 374}};
    for (const Placed& p : EffectButtons()) editPage.push_back(p);
    return {
        {"viewer", "KvRes", 7111,
         {{7012, 351, 7}, {7101, 323, 7}, {7146, 15, 41}, {7168, 48, 41}, {7145, 90, 41}, {7148, 138, 41},
          {7147, 188, 41}, {7173, 298, 42}, {7162, 318, 45}, {7065, 293, 66}, {7024, 19, 73}, {7028, 61, 73},
          {7032, 103, 73}, {7016, 145, 73}, {7020, 187, 73}, {7171, 242, 93}, {7172, 242, 108}}},
        {"capture view", "KvRes", 7177, {{7090, 138, 290}, {7094, 193, 290}, {7178, 0, 0}}},
        {"about", "KvRes", 7161, {{7158, 158, 130}, {7012, 340, 0}}},
        {"editor", "KvRes2", 13103,
         {{7081, 10, 54}, {7068, 87, 54}, {13000, 159, 54}, {7077, 259, 54}, {7073, 310, 54}, {13105, 641, 8},
          {7012, 668, 8}}},
        {"picture editor page", "KvRes2", 13109, editPage},
        {"movie page", "KvRes2", 13113, {{13010, 269, 12}, {13063, 357, 289}, {13067, 382, 289}, {13060, 406, 289}}},
        {"mail page", "KvRes2", 13090, {{13010, 269, 12}, {13092, 605, 478}, {13114, 17, 478}}},
        {"address dialog", "KvRes2", 13089, {{13086, 126, 77}, {13083, 189, 77}, {7012, 340, 1}}},
        {"capture save", "KvRes2", 7089, {{7090, 138, 290}, {7094, 193, 290}}},
        {"effect", "PicFx", 6005, {{6020, 126, 294}, {6017, 189, 294}, {6002, 339, 2}, {6016, 7, 6}}},
        {"effect 2", "PicFx", 6006, {{6020, 122, 250}, {6017, 185, 250}, {6002, 339, 2}, {6015, 7, 6}}},
        {"effect 3", "PicFx", 6007, {{6020, 125, 314}, {6017, 188, 314}, {6002, 339, 2}}},
        {"converter", "MpegPack", 129, {{130, 122, 144}, {134, 187, 144}, {142, 271, 48}, {138, 342, 1}}},
    };
}

TEST(SkinPlaces, ButtonsFitTheirWindowAndDoNotOverlap) {
    for (const Window& window : Windows()) {
        SCOPED_TRACE(window.name);
        const auto pack = OpenPack(window.pack);
        ASSERT_NE(pack, nullptr);
        const platform::SIZE back = pack->BitmapSize(window.background);
        const QRect body(0, 0, back.cx, back.cy);
        std::vector<QRect> rects;
        for (const Placed& placed : window.bitmaps) {
            const platform::SIZE size = pack->BitmapSize(placed.id);
            ASSERT_GT(size.cx, 0) << placed.id;
            rects.emplace_back(placed.x, placed.y, size.cx, size.cy);
            EXPECT_TRUE(body.contains(rects.back())) << placed.id;
        }
        for (std::size_t a = 0; a < rects.size(); ++a) {
            for (std::size_t b = a + 1; b < rects.size(); ++b) {
                EXPECT_FALSE(rects[a].intersects(rects[b]))
                    << window.bitmaps[a].id << " overlaps " << window.bitmaps[b].id;
            }
        }
    }
}

TEST(SkinPlaces, EditorPageTitlesEndAtTheirRightEdgeBesideThePageButtons) {
    const auto pack = OpenPack("KvRes2");
    ASSERT_NE(pack, nullptr);
    const platform::SIZE share = pack->BitmapSize(7073);
    for (int id = 13098; id <= 13102; ++id) {
        SCOPED_TRACE(id);
        const platform::SIZE size = pack->BitmapSize(id);
        ASSERT_GT(size.cx, 0);
        // Placed with its right edge at x 685 and its top at y 49.
        EXPECT_GT(685 - size.cx, 310 + share.cx);
        EXPECT_LE(49 + size.cy, 86);
    }
}

struct Area {
    const char* pack;
    int id;
    QRect rect;
};

// Areas that must lie on the body of their background, not on the cut.
const Area kAreas[] = {
    {"KvRes", 7111, QRect(QPoint(258, 303), QPoint(369, 326))},  // home-page link
    {"KvRes", 7111, QRect(8, 132, 343, 158)},                     // thumbnails
    {"KvRes", 7111, QRect(357, 131, 18, 148)},                    // album scroll bar
    {"KvRes", 7177, QRect(24, 40, 320, 240)},                     // picture view
    {"KvRes2", 13103, QRect(QPoint(577, 607), QPoint(688, 630))}, // home-page link
    {"KvRes2", 13103, QRect(485, 49, 200, 28)},                   // page title
    {"KvRes2", 13108, QRect(7, 272, 320, 244)},                   // tree
    {"KvRes2", 13108, QRect(350, 44, 289, 468)},                  // 32 thumbnails
    {"KvRes2", 13108, QRect(655, 44, 15, 470)},                   // scroll bar
    {"KvRes2", 13109, QRect(18, 34, 309, 472)},                   // tree
    {"KvRes2", 13109, QRect(350, 53, 326, 120)},                  // stored and working views
    {"KvRes2", 13113, QRect(352, 44, 320, 240)},                  // video
    {"KvRes2", 13113, QRect(665, 335, 15, 146)},                  // strip bar
    {"KvRes2", 13090, QRect(352, 336, 318, 139)},                 // message
    {"KvRes2", 7089, QRect(23, 39, 322, 242)},                    // picture frame
    {"PicFx", 6005, QRect(104, 34, 160, 120)},                    // preview
    {"PicFx", 6006, QRect(206, 199, 111, 70)},                    // list
    {"PicFx", 6007, QRect(QPoint(171, 271), QPoint(198, 299))},   // colour swatch
    {"MpegPack", 129, QRect(90, 104, 196, 12)},                   // progress bar
};

TEST(SkinPlaces, FixedAreasLieOnTheBody) {
    for (const Area& area : kAreas) {
        SCOPED_TRACE(std::string(area.pack) + " " + std::to_string(area.id));
        const auto pack = OpenPack(area.pack);
        ASSERT_NE(pack, nullptr);
        const platform::BitmapPtr bitmap = pack->LoadBitmap(area.id);
        ASSERT_NE(bitmap, nullptr);
        const QRect r = area.rect;
        for (const QPoint& p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()}) {
            ASSERT_TRUE(QRect(0, 0, bitmap->Width(), bitmap->Height()).contains(p)) << p.x() << "," << p.y();
            EXPECT_NE(bitmap->GetPixel(p.x(), p.y()), kKey) << p.x() << "," << p.y();
        }
    }
}

struct Colour {
    const char* what;
    const char* pack;
    int id;
    QPoint at;
    COLORREF colour;
};

// The places of controls in the colours those controls erase with.
const Colour kColours[] = {
    {"picture viewer tree", "KvRes2", 13108, {167, 400}, platform::RGB(0, 0, 0)},
    {"picture editor tree", "KvRes2", 13109, {170, 270}, platform::RGB(0, 0, 0)},
    {"movie tree", "KvRes2", 13113, {170, 270}, platform::RGB(0, 0, 0)},
    {"mail tree", "KvRes2", 13090, {170, 250}, platform::RGB(0, 0, 0)},
    {"mail recipient", "KvRes2", 13090, {545, 297}, platform::RGB(0xCC, 0xCC, 0xCC)},
    {"mail subject", "KvRes2", 13090, {545, 322}, platform::RGB(0xCC, 0xCC, 0xCC)},
    {"mail message", "KvRes2", 13090, {511, 405}, platform::RGB(0x33, 0x33, 0x33)},
    {"address edit", "KvRes2", 13089, {183, 50}, platform::RGB(0xCC, 0xCC, 0xCC)},
};

TEST(SkinPlaces, ControlPlacesHaveTheirControlsColours) {
    for (const Colour& c : kColours) {
        SCOPED_TRACE(c.what);
        const auto pack = OpenPack(c.pack);
        ASSERT_NE(pack, nullptr);
        const platform::BitmapPtr bitmap = pack->LoadBitmap(c.id);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->GetPixel(c.at.x(), c.at.y()), c.colour);
    }
}

TEST(SkinPlaces, AboutCloseButtonSitsInASocketAboveTheTopEdge) {
    // The about box's close button is placed at the window's very top: the
    // frame rises around it, so the rest of the top edge lies lower.
    const auto pack = OpenPack("KvRes");
    ASSERT_NE(pack, nullptr);
    const platform::BitmapPtr about = pack->LoadBitmap(7161);
    ASSERT_NE(about, nullptr);
    const QRect button(340, 0, 20, 20);
    for (const QPoint& p : {button.center(), QPoint(button.left() - 3, 10), QPoint(button.right() + 3, 10),
                            QPoint(button.center().x(), button.bottom() + 3)}) {
        EXPECT_NE(about->GetPixel(p.x(), p.y()), kKey) << p.x() << "," << p.y();
    }
    for (const QPoint& p : {QPoint(40, 1), QPoint(button.left() - 10, 1)}) {
        EXPECT_EQ(about->GetPixel(p.x(), p.y()), kKey) << p.x() << "," << p.y();
    }
}

TEST(SkinPlaces, BackgroundsAreCutByTheKey) {
    // Shaped windows need a real outline: some corner pixels are the key.
    const Area backgrounds[] = {{"KvRes", 7111, {}},   {"KvRes2", 13103, {}}, {"KvRes2", 13109, {}},
                                {"PicFx", 6005, {}},   {"MpegPack", 129, {}}, {"KvRes", 7161, {}}};
    for (const Area& b : backgrounds) {
        SCOPED_TRACE(std::string(b.pack) + " " + std::to_string(b.id));
        const auto pack = OpenPack(b.pack);
        ASSERT_NE(pack, nullptr);
        const platform::BitmapPtr bitmap = pack->LoadBitmap(b.id);
        ASSERT_NE(bitmap, nullptr);
        const int w = bitmap->Width(), h = bitmap->Height();
        EXPECT_EQ(bitmap->GetPixel(w - 1, 0), kKey);
        EXPECT_EQ(bitmap->GetPixel(0, h - 1), kKey);
        EXPECT_NE(bitmap->GetPixel(w / 2, h / 2), kKey);
    }
}

}  // namespace
