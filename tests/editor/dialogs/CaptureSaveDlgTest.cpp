// The capture save window: the names the save gives (the filter's extension
// added unless the name holds it, case counting), the formats written, the
// notice to the pages, cancelling, and a failed save that keeps the window
// and its picture and announces nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DialogTestSupport.h"
#include "editor/dialogs/CCaptureSaveDlg.h"
#include "editor/pagehost/EditorIds.h"
#include "imaging/Dib.h"
#include "imaging/ErrorCodes.h"
#include "platform/dialogs/ScopedDialogProvider.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// The editor's main window as the notice's receiver.
class NoticeWindow : public Window {
public:
    int notices = 0;

protected:
    // Counts only the notice with wParam 0. The same message with another wParam goes to the base
    // class, so a wrong notice shows up as a missing count.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_FOLDERS_CHANGED && wParam == 0) {
            ++notices;
            return 0;
        }
        return Window::WindowProc(message, wParam, lParam);
    }
};

// Returns the first two bytes, enough to tell the formats apart. If the file is missing or
// shorter, the unread bytes stay zero and the comparison with the expected magic fails.
std::string Magic(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes(2, '\0');
    file.read(bytes.data(), 2);
    return bytes;
}

// Each test gets its own install root with an empty Pictures folder, scripted dialogs, and a shown
// save window that already holds a picture.
class CaptureSaveDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pictures = m_env.Root() + "/Kivo/Pictures";
        fs::create_directories(m_pictures);
        // The install root is cached for the whole process. It is reset before the temporary root
        // is recorded and again in TearDown, so no test sees the folder of another.
        ResetInstallRootCacheForTesting();
        ASSERT_TRUE(RecordInstallRoot(m_env.Root() + "/Kivo"));
        m_skin = test::LoadSkin();
        ASSERT_TRUE(m_skin);
        ASSERT_TRUE(m_notice.Create("notice", RECT{0, 0, 10, 10}));
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // Ownership moves into the scope below. This raw pointer stays usable for queueing answers
        // and reading calls until TearDown resets m_scope.
        m_dialogs = dialogs.get();
        m_scope = std::make_unique<ScopedDialogProvider>(std::move(dialogs));

        m_window = std::make_unique<CCaptureSaveDlg>(m_skin.get());
        ASSERT_TRUE(m_window->Create());
        m_window->SetNotifyWindow(m_notice.GetSafeHwnd());
        m_window->SetBaseName("Kivo5");
        imaging::BITMAPINFOHEADER header;
        header.biWidth = 32;
        // A negative height marks a top-down bitmap. A row takes 32 * 3 = 96 bytes, already a
        // multiple of four, so no padding is needed and the buffer is 96 * 24 = 2304 bytes.
        header.biHeight = -24;
        header.biBitCount = 24;
        const std::vector<std::uint8_t> bits(32 * 3 * 24, 0x80);
        imaging::LBitmapBase frame;
        ASSERT_EQ(frame.ConvertFromDIB(header, bits), imaging::kSuccess);
        m_window->ShowFrame(frame);
        m_window->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        // The window goes first, while the dialog provider and the skin it was built from still
        // exist.
        m_window.reset();
        m_scope.reset();
        FreeLibrary(m_skin);
        ResetInstallRootCacheForTesting();
    }
    void ClickSave() { test::Click(*m_window->GetDlgItem(IDC_CAPTURE_SAVE)); }

    kivo::test::TempEnvironment m_env;
    std::string m_pictures;
    ResourceModule m_skin;
    NoticeWindow m_notice;
    ScriptedDialogs* m_dialogs = nullptr;
    std::unique_ptr<ScopedDialogProvider> m_scope;
    std::unique_ptr<CCaptureSaveDlg> m_window;
};

TEST_F(CaptureSaveDlgTest, SaveNamesFormatsAndNotice) {
    // The filter is a 1-based index into the dialog's filter list: 1 is JPEG, 2 is bitmap. It
    // alone decides the format, whatever extension was typed.
    struct Case {
        const char* typed;
        int filter;
        const char* saved;
        const char* magic;
    };
    // "photo.JPG" becomes "photo.JPG.jpg" because the match is case-sensitive. "a.jpg.bak" stays
    // as it is because ".jpg" occurs inside it, though not at the end. "shot.jpg" under filter 2
    // lacks ".bmp", so it becomes "shot.jpg.bmp" and holds bitmap data.
    const Case cases[] = {
        {"Kivo5", 1, "Kivo5.jpg", "\xFF\xD8"},          {"photo.JPG", 1, "photo.JPG.jpg", "\xFF\xD8"},
        {"a.jpg.bak", 1, "a.jpg.bak", "\xFF\xD8"},      {"shot", 2, "shot.bmp", "BM"},
        {"shot.jpg", 2, "shot.jpg.bmp", "BM"},
    };
    int notices = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A successful save hides the window, so it has to be shown again before the next click.
        m_window->ShowWindow(SW_SHOW);
        m_dialogs->QueueFileAnswer(m_pictures + "/" + c.typed, c.filter);
        ClickSave();
        const std::string saved = m_pictures + "/" + c.saved;
        ASSERT_TRUE(fs::exists(saved));
        EXPECT_EQ(Magic(saved), c.magic);
        EXPECT_FALSE(m_window->IsWindowVisible());
        // The running count goes up by one per case, so both a missing and a doubled notice fail
        // here.
        EXPECT_EQ(m_notice.notices, ++notices);
    }
    // Five cases with five different names must leave exactly five files: no save overwrote
    // another or left an extra file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_pictures), fs::directory_iterator()), 5);
    // The first request is checked because it comes before any save; its file name is built from
    // the base name given in SetUp.
    const FileDialogRequest request = m_dialogs->Calls().front().request;
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.fileName, m_pictures + "/Kivo5");
    EXPECT_EQ(request.initialDir, m_pictures + "/");
    EXPECT_EQ(request.filter, "JPEG Files|*.jpg|Bitmap File|*.bmp||");
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.title, "Save Picture Image");
    EXPECT_EQ(request.flags, 0x8804u);
    EXPECT_EQ(request.owner, m_window->GetSafeHwnd());
}

TEST_F(CaptureSaveDlgTest, CancelLeavesTheWindowShownAndWritesNothing) {
    // A default-constructed result stands for the user cancelling the file dialog.
    m_dialogs->QueueFileAnswer(FileDialogResult{});
    ClickSave();
    EXPECT_TRUE(m_window->IsWindowVisible());
    EXPECT_TRUE(fs::is_empty(m_pictures));
    EXPECT_EQ(m_notice.notices, 0);
}

TEST_F(CaptureSaveDlgTest, FailedSaveIsReportedKeepsTheWindowAndAnnouncesNothing) {
    // The parent folder does not exist, so writing fails after the name has been completed. The
    // error text must therefore name the file with its added ".jpg".
    m_dialogs->QueueFileAnswer(m_pictures + "/no such folder/Kivo5", 1);
    m_dialogs->QueueMessageBoxAnswer(IDOK);
    ClickSave();
    const std::vector<DialogCall> calls = m_dialogs->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].kind, DialogKind::MessageBox);
    EXPECT_NE(calls[1].text.find("no such folder/Kivo5.jpg"), std::string::npos);
    // The mask drops the button bits, so only the icon is compared.
    EXPECT_EQ(calls[1].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_FALSE(m_dialogs->HadUnexpectedCall());
    EXPECT_TRUE(m_window->IsWindowVisible());
    // The width is still that of the 32-pixel frame from SetUp, so the user can try again with the
    // same picture.
    EXPECT_EQ(m_window->PictureView().GetWidth(), 32);
    EXPECT_EQ(m_notice.notices, 0);
}

TEST_F(CaptureSaveDlgTest, CloseHidesAndThePictureViewSitsInItsFrame) {
    EXPECT_EQ(m_window->GetClientRect().Width(), 368);
    EXPECT_EQ(m_window->GetClientRect().Height(), 322);
    // Without a view window the rectangle stays empty, and the checks below fail instead of
    // dereferencing null.
    const RECT view = m_window->PictureView().GetBitmapWnd()
                          ? Window::FromHandle(m_window->PictureView().GetBitmapWnd())->GetWindowRect()
                          : RECT{};
    const POINT at = m_window->ScreenToClient(POINT{view.left, view.top});
    EXPECT_EQ(at.x, 24);
    EXPECT_EQ(at.y, 40);
    // The view keeps its 320 by 240 frame although the picture shown is only 32 by 24.
    EXPECT_EQ(view.Width(), 320);
    EXPECT_EQ(view.Height(), 240);
    EXPECT_EQ(m_window->GetDlgItem(IDC_CAPTURE_UNUSED)->GetClientRect().Width(), 0);
    test::Click(*m_window->GetDlgItem(IDC_CAPTURE_CLOSE));
    EXPECT_FALSE(m_window->IsWindowVisible());
    EXPECT_EQ(m_notice.notices, 0);
}

}  // namespace
}  // namespace editor
