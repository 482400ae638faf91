// The gallery's main window against the pack the build paints, driven with
// real mouse events: the buttons' looks, tips and actions, the scroll bars'
// text line and the popup.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "CGalleryDlg.h"
#include "GalleryResources.h"
#include "GallerySkin.h"
#include "TempEnvironment.h"
#include "platform/profile/Registry.h"
#include "toolkit/InstallFolders.h"

using namespace platform;
using kivo::test::TempEnvironment;

namespace {

constexpr const char* kRootKey = "SoftWare\\Velmora_Com\\Kivo\\MainPath";

std::string BuildBinFolder() {
    const char* bin = std::getenv("KIVO_BIN_DIR");
    return bin ? bin : "";
}

// Points the install root at `root` through the "registry".
void SetInstallRoot(const std::string& root) {
    ResetInstallRootCacheForTesting();
    ASSERT_TRUE(WriteRegistryString(kRootKey, "MainPath", root.c_str()));
}

// A left click at the middle of a control, delivered to its top-level window.
void Click(Window& control) {
    QWidget* widget = control.Widget();
    ASSERT_NE(widget, nullptr);
    const QPoint at = widget->mapTo(widget->window(), widget->rect().center());
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, at);
}

class GalleryWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(BuildBinFolder().empty()) << "KIVO_BIN_DIR names the build's Bin folder";
        SetInstallRoot(BuildBinFolder() + "/..");
        skin = LoadGallerySkin("");
        ASSERT_NE(skin, nullptr) << "Gallery.kvpack in " << GetBinFolder();
        Open();
    }
    void TearDown() override {
        dialog.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetInstallRootCacheForTesting();
    }

    void Open() {
        dialog = std::make_unique<CGalleryDlg>(skin.get());
        ASSERT_TRUE(dialog->Create());
        dialog->ShowWindow(SW_SHOW);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog->Widget()));
    }
    template <class T>
    T& Control(int id) {
        auto* control = dynamic_cast<T*>(dialog->GetDlgItem(id));
        EXPECT_NE(control, nullptr) << "control " << id;
        return *control;
    }
    // Whether the button shows the pack's bitmap `id` (the window's own copy).
    bool Shows(int buttonId, int bitmapId) {
        const HBITMAP shown = Control<CSkinButton>(buttonId).GetBitmap();
        const BitmapPtr expected = skin->LoadBitmap(bitmapId);
        return shown && expected && shown->Image() == expected->Image();
    }
    std::string PositionText() { return Control<Window>(IDC_POSITION).GetWindowText(); }

    TempEnvironment env;
    ResourceModule skin;
    std::unique_ptr<CGalleryDlg> dialog;
};

}  // namespace

TEST_F(GalleryWindowTest, WindowTakesTheSkinsShapeAndButtonsTheirPlacesAndTips) {
    EXPECT_EQ(dialog->GetClientRect(), (RECT{0, 0, 420, 300}));
    EXPECT_EQ(dialog->GetWindowText(), kGalleryCaption);
    ASSERT_NE(dialog->GetWindowRgn(), nullptr);
    EXPECT_TRUE(dialog->GetWindowRgn()->Contains(POINT{200, 150}));
    EXPECT_FALSE(dialog->GetWindowRgn()->Contains(POINT{419, 299}));  // the cut corner

    const struct {
        int id;
        POINT at;
        const char* tip;
    } buttons[] = {
        {IDC_SHOOT, {94, 264}, "촬영"},  {IDC_ALBUM, {174, 264}, "앨범"},    {IDC_QUIT, {254, 264}, "종료"},
        {IDC_CLOSE, {390, 16}, "닫기"}, {IDC_MINIMIZE, {368, 16}, "최소화"},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.tip);
        CSkinButton& button = Control<CSkinButton>(b.id);
        const QRect geometry = button.Widget()->geometry();
        EXPECT_EQ(geometry.topLeft(), QPoint(b.at.x, b.at.y));
        EXPECT_FALSE(geometry.isEmpty());
        EXPECT_EQ(button.Tip().GetText(&button), b.tip);
    }
}

TEST_F(GalleryWindowTest, AlbumSwitchesTheDisabledLookOfShoot) {
    ASSERT_TRUE(Shows(IDC_SHOOT, IDB_SHOOT));
    Click(Control<Window>(IDC_ALBUM));
    EXPECT_TRUE(Shows(IDC_SHOOT, IDB_SHOOT + CButtonBitmaps::Disabled));
    EXPECT_FALSE(Control<CSkinButton>(IDC_SHOOT).IsEnabled());

    Click(Control<Window>(IDC_SHOOT));  // a disabled button opens nothing
    EXPECT_EQ(dialog->PhotoInfo(), nullptr);

    Click(Control<Window>(IDC_ALBUM));
    EXPECT_TRUE(Shows(IDC_SHOOT, IDB_SHOOT));
    EXPECT_TRUE(Control<CSkinButton>(IDC_SHOOT).IsEnabled());
}

TEST_F(GalleryWindowTest, ScrollBarsShowTheirPositionsInTheTextLine) {
    EXPECT_EQ(PositionText(), CGalleryDlg::PositionText(0, 0));

    // A click on the track right of the thumb moves one page.
    auto* horizontal = qobject_cast<QScrollBar*>(Control<Window>(IDC_HSCROLL).Widget());
    ASSERT_NE(horizontal, nullptr);
    QTest::mouseClick(horizontal, Qt::LeftButton, {}, QPoint(horizontal->width() - 30, horizontal->height() / 2));
    EXPECT_EQ(PositionText(), CGalleryDlg::PositionText(10, 0));

    // Dragging the thumb reports every step.
    auto* vertical = qobject_cast<QScrollBar*>(Control<Window>(IDC_VSCROLL).Widget());
    ASSERT_NE(vertical, nullptr);
    vertical->setSliderDown(true);
    vertical->setSliderPosition(37);
    EXPECT_EQ(PositionText(), CGalleryDlg::PositionText(10, 37));
    vertical->setSliderPosition(64);
    vertical->setSliderDown(false);
    EXPECT_EQ(PositionText(), CGalleryDlg::PositionText(10, 64));
}

TEST_F(GalleryWindowTest, ShootOpensOnePopupThatItsCloseGlyphCloses) {
    Click(Control<Window>(IDC_SHOOT));
    CPhotoInfoDlg* popup = dialog->PhotoInfo();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(FindWindow(kPhotoInfoCaption), popup->GetSafeHwnd());
    EXPECT_EQ(popup->GetClientRect(), (RECT{0, 0, 260, 160}));

    Click(Control<Window>(IDC_SHOOT));  // brings the open one forward
    EXPECT_EQ(dialog->PhotoInfo(), popup);

    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->Widget()));
    Click(*popup->GetDlgItem(IDC_INFO_CLOSE));
    EXPECT_EQ(dialog->PhotoInfo(), nullptr);
    EXPECT_EQ(FindWindow(kPhotoInfoCaption), 0);
    EXPECT_NE(dialog->GetSafeHwnd(), 0);  // the main window stays
}

TEST_F(GalleryWindowTest, QuitAndCloseGlyphEndTheWindow) {
    for (int id : {IDC_QUIT, IDC_CLOSE}) {
        SCOPED_TRACE(id);
        if (!dialog->GetSafeHwnd()) Open();
        Click(Control<Window>(id));
        EXPECT_EQ(dialog->GetSafeHwnd(), 0);
        EXPECT_EQ(FindWindow(kGalleryCaption), 0);
    }
}

TEST(GallerySkinTest, FallsBackToTheProgramsFolderWhenTheInstallRootHasNoPack) {
    TempEnvironment env;
    SetInstallRoot(env.Root());
    EXPECT_EQ(LoadGallerySkin(""), nullptr);
    EXPECT_EQ(LoadGallerySkin(env.Root()), nullptr);
    EXPECT_NE(LoadGallerySkin(BuildBinFolder()), nullptr);
    ResetInstallRootCacheForTesting();
}
