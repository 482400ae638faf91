// Saving from the picture editor page: the names and formats, the trees
// refreshed without reloading the views, and saves that fail.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FileSizeLimit.h"
#include "PictureEditorFixture.h"
#include "editor/pictureeditor/PictureEditorTemplate.h"
#include "editor/pictureeditor/SaveNaming.h"
#include "imaging/ErrorCodes.h"

using namespace platform;
using namespace editor;

namespace {

using PictureEditorSaveTest = PictureEditorFixture;

// Decides by the leading bytes and not by the extension, so a bitmap saved under a .jpg name would
// still be told apart. Calling rfind with position 0 tries only the start of the string, which
// makes it a prefix test. No bytes at all gives "none".
std::string Kind(const std::string& path) {
    const std::string bytes = kivo::test::TempEnvironment::ReadFile(path);
    if (bytes.rfind("\xFF\xD8\xFF", 0) == 0) return "jpeg";
    if (bytes.rfind("BM", 0) == 0) return "bmp";
    return bytes.empty() ? "none" : "other";
}

// Inverts a copy, so the picture passed in can still serve as the reference for the state before
// the effect.
imaging::Pixels Inverted(const imaging::LBitmap& picture) {
    imaging::LBitmap copy;
    copy.Copy(picture);
    copy.Invert();
    return copy.GetPixels();
}

TEST(SaveNamingTest, TheNameDecidesTheFormatCaseCounting) {
    struct Case {
        const char* current;
        const char* path;
        int format;
    };
    // The comparison is exact: "a.JPG" and "a.BMP" do not count as known extensions and get ".jpg"
    // appended. "a.jpg.bak" keeps its name and is a JPEG, so ".jpg" need not come last. Only the
    // file name is looked at: the folder "x.jpg" does not stop "a.png" from becoming "a.png.jpg",
    // and "x.bmp" does not make "a" a bitmap.
    for (const Case c : {
             Case{"/p/a.jpg", "/p/a.jpg", imaging::kFileJpeg},
             Case{"/p/a.JPG", "/p/a.JPG.jpg", imaging::kFileJpeg},
             Case{"/p/a.bmp", "/p/a.bmp", imaging::kFileBmp},
             Case{"/p/a.BMP", "/p/a.BMP.jpg", imaging::kFileJpeg},
             Case{"/p/a.png", "/p/a.png.jpg", imaging::kFileJpeg},
             Case{"/p/a.jpg.bak", "/p/a.jpg.bak", imaging::kFileJpeg},
             Case{"/p/x.jpg/a.png", "/p/x.jpg/a.png.jpg", imaging::kFileJpeg},
             Case{"/p/x.bmp/a", "/p/x.bmp/a.jpg", imaging::kFileJpeg},
         }) {
        const SaveTarget target = SaveTargetFor(c.current);
        EXPECT_EQ(target.path, c.path) << c.current;
        EXPECT_EQ(target.format, c.format) << c.current;
    }
    struct AsCase {
        const char* chosen;
        int filter;
        const char* path;
        int format;
    };
    // Here the filter alone picks the format, 1 for JPEG and 2 for bitmap, and its extension is
    // appended unless the name already ends in exactly that. So "b.jpg" with filter 2 becomes
    // "b.jpg.bmp", while "b.bmp" with filter 2 stays as it is.
    for (const AsCase c : {
             AsCase{"/p/b", 1, "/p/b.jpg", imaging::kFileJpeg},
             AsCase{"/p/b", 2, "/p/b.bmp", imaging::kFileBmp},
             AsCase{"/p/b.jpg", 2, "/p/b.jpg.bmp", imaging::kFileBmp},
             AsCase{"/p/b.bmp", 1, "/p/b.bmp.jpg", imaging::kFileJpeg},
             AsCase{"/p/b.JPG", 1, "/p/b.JPG.jpg", imaging::kFileJpeg},
             AsCase{"/p/b.bmp", 2, "/p/b.bmp", imaging::kFileBmp},
         }) {
        const SaveTarget target = SaveAsTargetFor(c.chosen, c.filter);
        EXPECT_EQ(target.path, c.path) << c.chosen << " " << c.filter;
        EXPECT_EQ(target.format, c.format) << c.chosen << " " << c.filter;
    }
}

TEST_F(PictureEditorSaveTest, SavingAnUpperCaseJpgWritesBesideItAndDoesNotReloadTheWorkingView) {
    const imaging::LBitmap a = Picture(7), b = Picture(8);
    Write(a, Pictures() + "/a.JPG", imaging::kFileJpeg);
    Write(b, Pictures() + "/b.bmp", imaging::kFileBmp);
    const std::string before = kivo::test::TempEnvironment::ReadFile(Pictures() + "/a.JPG");
    OpenPage();
    ClickTreeItem("/Pictures/a.JPG");
    // JPEG is lossy, so the expected pixels come from decoding the written file and not from the
    // generated picture.
    imaging::LBitmap decoded;
    ASSERT_EQ(decoded.Load(Pictures() + "/a.JPG"), imaging::kSuccess);
    ClickButton(IDC_EFFECT_INVERT);
    const imaging::Pixels inverted = Inverted(decoded);
    ASSERT_TRUE(SamePixels(Working(), inverted));

    // The main window's refresh selects another picture meanwhile, as a
    // tree that notifies its rebuild does: the views must not follow it.
    m_main->duringRefresh = [&] {
        TreeCtrl& tree = m_page->Tree();
        HTREEITEM pictures = tree.GetRootItem();
        // Only the direct children of the first root item are searched, which is where the files
        // of Pictures hang. Selecting b.bmp here happens while the save is still running its
        // refresh.
        for (HTREEITEM item = tree.GetChildItem(pictures); item; item = tree.GetNextSiblingItem(item))
            if (tree.GetItemText(item) == "b.bmp") tree.SelectItem(item);
    };
    ClickButton(IDC_EDIT_SAVE);
    // The hook is cleared so that a later refresh in this test cannot move the selection again.
    m_main->duringRefresh = nullptr;

    EXPECT_EQ(Kind(Pictures() + "/a.JPG.jpg"), "jpeg");
    EXPECT_EQ(kivo::test::TempEnvironment::ReadFile(Pictures() + "/a.JPG"), before) << "the old file is kept";
    EXPECT_EQ(m_main->foldersChanged, 1);
    // The second root item must still be Cctv after the save, so refreshing the tree may not drop
    // or reorder the root folders.
    EXPECT_EQ(m_page->Tree().GetItemText(m_page->Tree().GetNextSiblingItem(m_page->Tree().GetRootItem())), "Cctv");
    EXPECT_TRUE(SamePixels(Working(), inverted)) << "the working view is not read back from the file";
    // The two views now differ on purpose. The stored view matches the new file as decoded, with
    // its JPEG losses, while the working view keeps the exact inverted pixels. Comparing the
    // stored view with the inverted pixels would therefore be the wrong check.
    imaging::LBitmap saved;
    ASSERT_EQ(saved.Load(Pictures() + "/a.JPG.jpg"), imaging::kSuccess);
    EXPECT_TRUE(SamePixels(Stored(), saved.GetPixels()));
    EXPECT_EQ(m_page->CurrentPath(), Pictures() + "/a.JPG.jpg");
    EXPECT_FALSE(m_page->ShowsApplied(IDC_EFFECT_INVERT));
    ClickButton(IDC_EDIT_UNDO);  // a save starts afresh: nothing to undo
    EXPECT_TRUE(SamePixels(Working(), inverted));
    EXPECT_EQ(MessageBoxes(), 0u);

    // A selection by the user afterwards opens as before.
    ClickTreeItem("/Pictures/a.JPG");
    EXPECT_TRUE(SamePixels(Working(), decoded.GetPixels()));
    EXPECT_EQ(m_page->CurrentPath(), Pictures() + "/a.JPG");
}

TEST_F(PictureEditorSaveTest, SaveAsAppendsTheChosenFiltersExtensionAndMakesTheNameCurrent) {
    const imaging::LBitmap a = Picture(9);
    Write(a, Pictures() + "/a.bmp", imaging::kFileBmp);
    OpenPage();
    HandOver(Pictures() + "/a.bmp");
    ClickButton(IDC_EFFECT_INVERT);

    m_dialogs->QueueFileAnswer(FileDialogResult{});  // cancelled: nothing changes
    // Both answers are queued before the first click and are used in order: the first Save As is
    // cancelled and the second gets this name. Filter 2 with "c.jpg" has to give "c.jpg.bmp".
    m_dialogs->QueueFileAnswer(Pictures() + "/c.jpg", 2);
    ClickButton(IDC_EDIT_SAVE_AS);
    EXPECT_TRUE(m_page->ShowsApplied(IDC_EFFECT_INVERT));
    EXPECT_EQ(m_main->foldersChanged, 0);
    ClickButton(IDC_EDIT_SAVE_AS);

    EXPECT_EQ(Kind(Pictures() + "/c.jpg.bmp"), "bmp");
    // Nothing may be left under the name as it was typed, only under the name with the appended
    // extension.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Pictures() + "/c.jpg")));
    EXPECT_EQ(m_main->foldersChanged, 1);
    EXPECT_EQ(m_page->CurrentPath(), Pictures() + "/c.jpg.bmp");
    EXPECT_EQ(m_page->PathLabel().GetWindowText(), Pictures() + "/c.jpg.bmp");
    // A bitmap loses nothing, so unlike in the JPEG test the stored view can be compared directly
    // with the inverted source.
    EXPECT_TRUE(SamePixels(Stored(), Inverted(a)));
    EXPECT_TRUE(SamePixels(Working(), Inverted(a)));
    EXPECT_FALSE(m_page->ShowsApplied(IDC_EFFECT_INVERT));

    const std::vector<DialogCall> calls = m_dialogs->Calls();
    // The cancelled dialog is recorded too, hence two calls. The assertion stops the test before
    // calls[0] would read an empty vector.
    ASSERT_EQ(calls.size(), 2u);
    const FileDialogRequest& request = calls[0].request;
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.title, "Save Picture Image");
    EXPECT_EQ(request.initialDir, Pictures());
    EXPECT_TRUE(request.fileName.empty());
    EXPECT_TRUE(request.defaultExt.empty());
    // Testing for equality rules out any further flag, such as OFN_OVERWRITEPROMPT.
    EXPECT_EQ(request.flags, OFN_PATHMUSTEXIST);
    // The order of the entries matters, because the filter index counts them from 1: JPEG is 1 and
    // bitmap is 2, as the naming function expects. Swapping them would save in the other format.
    EXPECT_EQ(request.filter, "JPEG Files|*.jpg|Bitmap File|*.bmp||");
}

TEST_F(PictureEditorSaveTest, AFailedSaveIsReportedAndKeepsThePictureItsEffectsAndTheUndoStep) {
    const imaging::LBitmap a = Picture(10);
    Write(a, Pictures() + "/a.bmp", imaging::kFileBmp);
    // A regular file in the place of a folder makes every path below it impossible to create,
    // which the second case relies on.
    m_env.WriteFile(Pictures() + "/file", "a file, not a folder");
    OpenPage();
    HandOver(Pictures() + "/a.bmp");
    const std::string before = kivo::test::TempEnvironment::ReadFile(Pictures() + "/a.bmp");

    struct Case {
        const char* what;
        std::function<void()> save;
    };
    const Case cases[] = {
        {"save on a full disk",
         [&] {
             // The limit is local to the lambda, so it covers the save alone. The inversion before
             // it and the undo after it run without the limit.
             kivo::test::FileSizeLimit full(64);
             ASSERT_TRUE(full.Set());
             ClickButton(IDC_EDIT_SAVE);
         }},
        {"save as into a folder that is a file",
         [&] {
             // The name already ends in the extension of filter 1, so it is used unchanged and the
             // failure comes from its parent being a file.
             m_dialogs->QueueFileAnswer(Pictures() + "/file/x.jpg", 1);
             ClickButton(IDC_EDIT_SAVE_AS);
         }},
        {"save as over a folder",
         [&] {
             // The folder's name ends in .bmp so that filter 2 appends nothing and the save really
             // aims at the existing folder.
             QDir().mkpath(QString::fromStdString(Pictures() + "/folder.bmp"));
             m_dialogs->QueueFileAnswer(Pictures() + "/folder.bmp", 2);
             ClickButton(IDC_EDIT_SAVE_AS);
         }},
    };
    // The cases share one page. Each starts from the original picture because the undo at the end
    // of the round before restored it, and k + 1 is the number of message boxes expected so far.
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        ClickButton(IDC_EFFECT_INVERT);
        ASSERT_TRUE(SamePixels(Working(), Inverted(a)));
        // The answer has to be waiting before the save, since the box is raised while the click is
        // still being handled.
        m_dialogs->QueueMessageBoxAnswer(IDOK);
        cases[k].save();

        const std::vector<DialogCall> calls = m_dialogs->Calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().kind, DialogKind::MessageBox);
        EXPECT_EQ(calls.back().caption, "KIVOEDIT");
        EXPECT_NE(calls.back().text.find("저장하지 못했습니다"), std::string::npos) << calls.back().text;
        EXPECT_EQ(MessageBoxes(), k + 1);
        EXPECT_EQ(m_main->foldersChanged, 0);
        EXPECT_EQ(m_page->CurrentPath(), Pictures() + "/a.bmp");
        EXPECT_EQ(kivo::test::TempEnvironment::ReadFile(Pictures() + "/a.bmp"), before);
        EXPECT_TRUE(SamePixels(Working(), Inverted(a)));
        // The effect lives only in the working view. The stored view and the file on disk must
        // both still hold the original after the failure.
        EXPECT_TRUE(SamePixels(Stored(), a.GetPixels()));
        EXPECT_TRUE(m_page->ShowsApplied(IDC_EFFECT_INVERT));
        // The undo step is still there.
        ClickButton(IDC_EDIT_UNDO);
        // Getting the original pixels back shows that the failed save did not discard the undo
        // picture, as a successful save does.
        EXPECT_TRUE(SamePixels(Working(), a.GetPixels()));
        EXPECT_FALSE(m_page->ShowsApplied(IDC_EFFECT_INVERT));
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Pictures() + "/a.bmp.jpg")));
    // The two files are a.bmp and "file", so no partly written output remains. The folder.bmp made
    // by the last case is a directory and is not counted by QDir::Files.
    EXPECT_EQ(QDir(QString::fromStdString(Pictures())).entryList(QDir::Files).size(), 2);
    EXPECT_FALSE(m_dialogs->HadUnexpectedCall());
}

TEST_F(PictureEditorSaveTest, WhenTheUndoPictureCannotBeWrittenTheEffectAppliesWithoutAnUndoStep) {
    const imaging::LBitmap a = Picture(11);
    Write(a, Pictures() + "/a.bmp", imaging::kFileBmp);
    OpenPage();

    struct Case {
        const char* what;
        // The returned object keeps the fault in force for as long as the caller holds it. The
        // second case returns a null pointer, because its fault is on the disk and is undone by
        // mend instead.
        std::function<std::unique_ptr<kivo::test::FileSizeLimit>()> breakUndo;
        std::function<void()> mend;
    };
    const std::string away = m_root + "/Undo.away";
    const Case cases[] = {
        {"a full disk", [] { return std::make_unique<kivo::test::FileSizeLimit>(64); }, [] {}},
        {"the Undo folder is a file",
         [&] {
             // The folder is moved aside and not deleted, so the undo.bmp written by the Flip step
             // survives and can be put back by mend.
             QDir().rename(QString::fromStdString(Undo()), QString::fromStdString(away));
             m_env.WriteFile(Undo(), "not a folder");
             return std::unique_ptr<kivo::test::FileSizeLimit>();
         },
         [&] {
             QFile::remove(QString::fromStdString(Undo()));
             QDir().rename(QString::fromStdString(away), QString::fromStdString(Undo()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandOver(Pictures() + "/a.bmp");
        // Boxes add up over both cases, so each round counts from the number it started with.
        const std::size_t boxes = MessageBoxes();
        ClickButton(IDC_EFFECT_FLIP);  // undo.bmp now holds the picture before Flip
        imaging::LBitmap expected;
        expected.Copy(a);
        expected.Flip();
        {
            // The limit ends with this block, before the undo and the later Flip. Both effects run
            // inside it but only one answer is queued, so a second box would go unanswered.
            auto limit = c.breakUndo();
            m_dialogs->QueueMessageBoxAnswer(IDOK);
            ClickButton(IDC_EFFECT_INVERT);
            ClickButton(IDC_EFFECT_REVERSE);
        }
        // The expected picture has had Flip, Invert and Reverse applied in the order of the
        // clicks. Its own Flip was done before the fault began.
        expected.Invert();
        expected.Reverse();
        EXPECT_TRUE(SamePixels(Working(), expected.GetPixels())) << "both effects applied";
        EXPECT_TRUE(m_page->ShowsApplied(IDC_EFFECT_INVERT));
        EXPECT_TRUE(m_page->ShowsApplied(IDC_EFFECT_REVERSE));
        EXPECT_EQ(MessageBoxes(), boxes + 1) << "told once";
        EXPECT_NE(m_dialogs->Calls().back().text.find("되돌릴 수 없습니다"), std::string::npos);

        // Undo never brings back the older picture (the one before Flip).
        ClickButton(IDC_EDIT_UNDO);
        // A stale undo.bmp would show up here as the picture without Flip. The click must instead
        // leave the pixels and the applied marks alone.
        EXPECT_TRUE(SamePixels(Working(), expected.GetPixels()));
        EXPECT_TRUE(m_page->ShowsApplied(IDC_EFFECT_REVERSE));

        // Writable again: the next effect can be undone.
        c.mend();
        ClickButton(IDC_EFFECT_FLIP);
        ClickButton(IDC_EDIT_UNDO);
        // The new Flip is taken back and nothing more: the three earlier effects stay, so expected
        // needs no change.
        EXPECT_TRUE(SamePixels(Working(), expected.GetPixels()));
        // The count has not moved since the single warning, so the effect after mending raised no
        // box.
        EXPECT_EQ(MessageBoxes(), boxes + 1);
    }
    EXPECT_FALSE(m_dialogs->HadUnexpectedCall());
}

}  // namespace
