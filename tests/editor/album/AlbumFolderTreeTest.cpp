// The album folder tree: folders first then files at every level, in the
// sorted order; the roots' spellings; item paths; case-free full paths; the
// item colours.
#include <gtest/gtest.h>

#include <QDir>
#include <memory>

#include "TempEnvironment.h"
#include "editor/album/CAlbumFolderTree.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"
#include "toolkit/InstallFolders.h"

using namespace platform;

namespace {

// The id 1025 is the one the fixture passes to SubclassDlgItem, so the two must change together.
constexpr DialogItemTemplate kItems[] = {
    {"SysTreeView32", 1025, "", RECT{0, 0, 200, 200}, WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT},
};
const DialogTemplate kTemplate{138, "tree", RECT{0, 0, 220, 220}, WS_POPUP, kItems};

// Builds a small install folder on disk, then a real dialog with a tree control, and binds m_album
// to that tree. Nothing is listed until a test calls Rebuild.
class AlbumFolderTreeTest : public ::testing::Test {
protected:
    AlbumFolderTreeTest() {
        m_root = m_env.Root() + "/Kivo";
        // On disk the folder is "Cctv", while the tree may show "CCTV", so full paths can be told
        // apart from item texts.
        for (const char* folder : {"/Pictures/Trip/Inner", "/Pictures/zeta", "/Cctv"})
            QDir().mkpath(QString::fromStdString(m_root + folder));
        // Written with b.jpg before A.jpg, unlike the order the tree must show.
        for (const char* file : {"/Pictures/b.jpg", "/Pictures/A.jpg", "/Pictures/Trip/x.jpg",
                                 "/Pictures/Trip/Inner/y.jpg", "/Cctv/cctv000.jpg"})
            m_env.WriteFile(m_root + file, "x");
        // The root is recorded before the cache is reset, so that the tests work with this root
        // and not with one left by an earlier test.
        EXPECT_TRUE(RecordInstallRoot(m_root));
        ResetInstallRootCacheForTesting();
        m_host = std::make_unique<Dialog>(kTemplate);
        EXPECT_TRUE(m_host->Create());
        // The control exists only once the dialog has been created, so this must follow Create,
        // and Init must follow this.
        EXPECT_TRUE(m_tree.SubclassDlgItem(1025, m_host.get()));
        m_album.Init(m_tree, nullptr);
    }
    ~AlbumFolderTreeTest() override {
        // Detached first, because m_tree is destroyed only after this body, when the window it was
        // bound to has gone.
        m_tree.Detach();
        m_host->DestroyWindow();
        ResetInstallRootCacheForTesting();
    }

    // Every item as its path, depth first, in tree order.
    void Walk(HTREEITEM item, std::vector<std::string>& out) const {
        // The loop runs along the siblings and the recursion goes down. A null item ends both, so
        // a leaf or an empty tree adds nothing.
        for (; item; item = m_tree.GetNextSiblingItem(item)) {
            out.push_back(m_album.BuildItemPath(item));
            Walk(m_tree.GetChildItem(item), out);
        }
    }
    std::vector<std::string> Items() const {
        std::vector<std::string> out;
        Walk(m_tree.GetRootItem(), out);
        return out;
    }
    // Searches by exact, case-sensitive item path. Each stack entry starts a chain of siblings;
    // the null pushed for a childless item is popped and skipped by the inner loop. Returns null
    // when no item has the path.
    HTREEITEM Find(const std::string& path) const {
        std::vector<HTREEITEM> stack{m_tree.GetRootItem()};
        while (!stack.empty()) {
            HTREEITEM item = stack.back();
            stack.pop_back();
            for (; item; item = m_tree.GetNextSiblingItem(item)) {
                if (m_album.BuildItemPath(item) == path) return item;
                stack.push_back(m_tree.GetChildItem(item));
            }
        }
        return nullptr;
    }

    // Members are destroyed from the last to the first: m_album goes before the tree it was given,
    // and the temporary folder goes last.
    kivo::test::TempEnvironment m_env;
    std::string m_root;
    std::unique_ptr<Dialog> m_host;
    TreeCtrl m_tree;
    CAlbumFolderTree m_album;
};

TEST_F(AlbumFolderTreeTest, FoldersComeFirstThenFilesAtEveryLevel) {
    m_album.Rebuild(CAlbumFolderTree::PictureRoots(false));
    // Inner stands before x.jpg, and zeta before A.jpg: a folder precedes the files beside it
    // whatever its name, and its contents follow it directly.
    const std::vector<std::string> expected = {
        "/Pictures",       "/Pictures/Trip",   "/Pictures/Trip/Inner", "/Pictures/Trip/Inner/y.jpg",
        "/Pictures/Trip/x.jpg", "/Pictures/zeta", "/Pictures/A.jpg", "/Pictures/b.jpg",
        "/CCTV",           "/CCTV/cctv000.jpg",
    };
    EXPECT_EQ(Items(), expected);
}

TEST_F(AlbumFolderTreeTest, TheSurveillanceRootIsSpelledAnewOnRebuildAndNamesTheFolderEitherWay) {
    m_album.Rebuild(CAlbumFolderTree::PictureRoots(false));
    // The surveillance root is the second root, hence the next sibling of "/Pictures".
    const HTREEITEM first = m_tree.GetNextSiblingItem(m_tree.GetRootItem());
    EXPECT_EQ(m_tree.GetItemText(first), "CCTV");
    EXPECT_EQ(m_album.FullPath(first), m_root + "/Cctv");
    EXPECT_EQ(m_album.FullPath(Find("/CCTV/cctv000.jpg")), m_root + "/Cctv/cctv000.jpg");

    m_album.Rebuild(CAlbumFolderTree::PictureRoots(true));
    // Fetched again, since the rebuild replaced the items and the earlier handle is no longer of
    // use.
    const HTREEITEM rebuilt = m_tree.GetNextSiblingItem(m_tree.GetRootItem());
    EXPECT_EQ(m_tree.GetItemText(rebuilt), "Cctv");
    EXPECT_EQ(m_album.FullPath(rebuilt), m_root + "/Cctv");
    // Eight items from "/Pictures" down and two from "/CCTV" down; items left from the first build
    // would make it 20.
    EXPECT_EQ(m_tree.GetCount(), 10) << "the old items are gone";
}

TEST_F(AlbumFolderTreeTest, ItemPathsJoinTheTextsFromTheRootDown) {
    m_album.Rebuild(CAlbumFolderTree::PictureRoots(false));
    const HTREEITEM y = Find("/Pictures/Trip/Inner/y.jpg");
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(m_tree.GetItemText(y), "y.jpg");
    EXPECT_EQ(m_album.FullPath(y), m_root + "/Pictures/Trip/Inner/y.jpg");
}

TEST(AlbumFolderTreeColours, SelectedWithFocusIsBlackOnWhiteEverythingElseWhiteOnBlack) {
    NMTVCUSTOMDRAW draw;
    // At the stage for the whole control the answer asks for a further notification for each item;
    // without it no item would get its colours.
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    EXPECT_EQ(CAlbumFolderTree::OnCustomDraw(draw), CDRF_NOTIFYITEMDRAW);
    struct Case {
        UINT state;
        COLORREF text, back;
    } const cases[] = {
        {CDIS_SELECTED | CDIS_FOCUS, 0x000000, 0xFFFFFF},
        {CDIS_SELECTED, 0xFFFFFF, 0x000000},
        {CDIS_FOCUS, 0xFFFFFF, 0x000000},
        {CDIS_SELECTED | CDIS_FOCUS | 0x40, 0xFFFFFF, 0x000000},  // not exactly selected with focus
        {0, 0xFFFFFF, 0x000000},
    };
    for (const Case& c : cases) {
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        draw.nmcd.uItemState = c.state;
        // The default answer leaves the drawing to the control, which uses the two colours just
        // set in the structure.
        EXPECT_EQ(CAlbumFolderTree::OnCustomDraw(draw), CDRF_DODEFAULT);
        EXPECT_EQ(draw.clrText, c.text) << c.state;
        EXPECT_EQ(draw.clrTextBk, c.back) << c.state;
    }
}

}  // namespace
