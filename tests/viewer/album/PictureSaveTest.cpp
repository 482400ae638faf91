// Writing pictures: the save button of the picture view with its naming rule,
// Save All with the name dialog, and the notice to the editor.
#include "AlbumFixture.h"

#include <QDir>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "imaging/ErrorCodes.h"
#include "imaging/LBitmapBase.h"
#include "platform/core/Messages.h"
#include "platform/dialogs/ScopedDialogProvider.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "toolkit/KivoMessages.h"
#include "viewer/album/CPictureViewDlg.h"

using namespace platform;

namespace {

using PictureSaveTest = AlbumFixture;

// Returns the first two bytes of the file. A missing file or one shorter than two bytes makes the
// read fail and gives an empty string, which matches neither format.
std::string Magic(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes(2, '\0');
    file.read(bytes.data(), 2);
    return file ? bytes : "";
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // Directory iteration has no defined order, so the names are sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// The start-of-image marker that opens a JPEG file; a bitmap file opens with the letters BM.
const std::string kJpegMagic = "\xFF\xD8";

// The filter number counts from 1: 1 is JPEG, 2 is bitmap. The search for the extension covers the
// whole path and minds case, so "/p/a.JPG" becomes "/p/a.JPG.jpg", while "/p/x.jpgs/a" stays as it
// is because its folder name holds ".jpg".
TEST(SavePathTest, ExtensionIsAppendedUnlessThePathHoldsItWithTheSameCase) {
    struct Case { const char* path; int filter; const char* expected; int format; };
    const Case cases[] = {
        {"/p/a", 2, "/p/a.bmp", imaging::kFileBmp},
        {"/p/a", 1, "/p/a.jpg", imaging::kFileJpeg},
        {"/p/a.jpg", 1, "/p/a.jpg", imaging::kFileJpeg},
        {"/p/a.JPG", 1, "/p/a.JPG.jpg", imaging::kFileJpeg},
        {"/p/a.jpg", 2, "/p/a.jpg.bmp", imaging::kFileBmp},
        {"/p/a.bmp.old", 2, "/p/a.bmp.old", imaging::kFileBmp},  // anywhere in the path counts
        {"/p/x.jpgs/a", 1, "/p/x.jpgs/a", imaging::kFileJpeg},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPictureViewDlg::SavePath(c.path, c.filter), c.expected) << c.path << " filter " << c.filter;
        EXPECT_EQ(CPictureViewDlg::SaveFormat(c.filter), c.format);
    }
}

TEST_F(PictureSaveTest, SaveWritesTheChosenFormatHidesTheViewAndTellsTheEditor) {
    struct Case { const char* name; int filter; const char* written; std::string magic; };
    const Case cases[] = {
        {"a", 2, "a.bmp", "BM"},
        {"b.jpg", 1, "b.jpg", kJpegMagic},
        {"c.JPG", 1, "c.JPG.jpg", kJpegMagic},
    };
    AddPictures(3);
    int notices = 0;
    for (const Case& c : cases) {
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // The reference is taken before the pointer is moved into the scope, and is used only
        // while that scope lives. Each case gets a fresh script, so leftover answers cannot reach
        // the next one.
        ScriptedDialogs& script = *dialogs;
        ScopedDialogProvider scope(std::move(dialogs));
        // The answer has to be queued before the click, because the save button asks for the file
        // name while the click is being handled.
        script.QueueFileAnswer(PicturesFolder() + "/" + c.name, c.filter);
        Press(2, WM_LBUTTONDBLCLK);
        ClickButton(*m_strip->PictureView(), 1053);  // the save button

        const std::string written = PicturesFolder() + "/" + c.written;
        EXPECT_EQ(Magic(written), c.magic) << c.written;
        // Loading the file back shows that it is a complete picture and not just a right header.
        // View 2 shows picture 2, so the width is 12.
        imaging::LBitmapBase back;
        EXPECT_EQ(back.Load(written), imaging::kSuccess);
        EXPECT_EQ(back.GetWidth(), 12);
        EXPECT_FALSE(m_strip->PictureView()->IsWindowVisible());
        // Exactly one notice per save: the expected count goes 1, 2, 3 over the cases.
        EXPECT_EQ(m_editor.folderNotices, ++notices);
        EXPECT_FALSE(script.HadUnexpectedCall());
    }
    EXPECT_EQ(FilesIn(PicturesFolder()), (std::vector<std::string>{"a.bmp", "b.jpg", "c.JPG.jpg"}));
}

TEST_F(PictureSaveTest, SaveDialogOffersBothFormatsInThePicturesFolder) {
    AddPictures(8);
    auto dialogs = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& script = *dialogs;
    ScopedDialogProvider scope(std::move(dialogs));
    // A default-constructed result stands for a cancelled dialog; only the request matters here.
    script.QueueFileAnswer(FileDialogResult{});
    Press(7, WM_LBUTTONDBLCLK);
    m_strip->PictureView()->Save();

    const std::vector<DialogCall> calls = script.Calls();
    ASSERT_EQ(calls.size(), 1u);
    const FileDialogRequest& request = calls.front().request;
    EXPECT_FALSE(request.open);
    // The proposed name carries no extension, since SavePath adds one according to the filter the
    // user picks.
    EXPECT_EQ(request.fileName, PicturesFolder() + "/Kivo7");
    EXPECT_EQ(request.initialDir, PicturesFolder() + "/");
    EXPECT_EQ(request.filter, "JPEG Files (*.jpg)|*.jpg|Bitmap File (*.bmp)|*.bmp||");
    EXPECT_EQ(request.title, "Save Picture Image");
    EXPECT_EQ(request.flags, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN);
    EXPECT_EQ(request.owner, m_strip->PictureView()->GetSafeHwnd());
}

TEST_F(PictureSaveTest, CancelledSaveWritesNothingButStillTellsTheEditor) {
    AddPictures(1);
    auto dialogs = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& script = *dialogs;
    ScopedDialogProvider scope(std::move(dialogs));
    script.QueueFileAnswer(FileDialogResult{});
    Press(0, WM_LBUTTONDBLCLK);
    m_strip->PictureView()->Save();
    EXPECT_TRUE(FilesIn(PicturesFolder()).empty());
    // A cancelled save leaves the picture open, whereas a completed one hides the view.
    EXPECT_TRUE(m_strip->PictureView()->IsWindowVisible());
    EXPECT_EQ(m_editor.folderNotices, 1);
}

// Runs Save All; answer fills in the name dialog and ends it with button.
void RunSaveAll(CAlbumStrip& strip, const std::string& name, int button) {
    // SaveAll does not return until its name dialog has ended, so the answer has to come from
    // inside that call. The timer fires once the dialog's event loop runs. The lambda captures by
    // reference, which holds because name and button outlive the SaveAll call.
    QTimer::singleShot(0, [&] {
        Window* dialog = Window::FromHandle(FindWindow("Dialog"));
        ASSERT_NE(dialog, nullptr);
        dialog->GetDlgItem(1000)->SetWindowText(name);
        ClickButton(*dialog, button);
    });
    strip.SaveAll();
}

TEST_F(PictureSaveTest, SaveAllWritesNumberedJpegsOfEveryPicture) {
    AddPictures(17);
    // An older file with one of the names to be written must be replaced; left as it is, shot3.jpg
    // would fail to load below.
    std::ofstream(PicturesFolder() + "/shot3.jpg") << "old";
    RunSaveAll(*m_strip, "shot", IDOK);
    std::vector<std::string> expected;
    for (int i = 0; i < 17; ++i) {
        const std::string path = PicturesFolder() + "/shot" + std::to_string(i) + ".jpg";
        imaging::LBitmapBase back;
        ASSERT_EQ(back.Load(path), imaging::kSuccess) << path;
        EXPECT_EQ(Magic(path), kJpegMagic);
        EXPECT_EQ(back.GetWidth(), 10 + i);
        EXPECT_EQ(back.GetHeight(), 6);
        expected.push_back("shot" + std::to_string(i) + ".jpg");
    }
    // Text order puts shot10.jpg before shot2.jpg, so the list built in number order is sorted the
    // way FilesIn sorts.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(PicturesFolder()), expected);
    EXPECT_EQ(m_editor.folderNotices, 1);
}

TEST_F(PictureSaveTest, SaveAllWithAnEmptyNameNumbersTheFilesAlone) {
    AddPictures(2);
    RunSaveAll(*m_strip, "", IDOK);
    EXPECT_EQ(FilesIn(PicturesFolder()), (std::vector<std::string>{"0.jpg", "1.jpg"}));
}

TEST_F(PictureSaveTest, CancelledSaveAllWritesNothingAndTellsNoOne) {
    AddPictures(2);
    RunSaveAll(*m_strip, "shot", IDCANCEL);
    EXPECT_TRUE(FilesIn(PicturesFolder()).empty());
    // Unlike a cancelled single save, a cancelled Save All sends no notice.
    EXPECT_EQ(m_editor.folderNotices, 0);
}

}  // namespace
