// libPicFx.so as a host meets it: only the dialog classes are exported, and
// a dialog made, run and read through the library returns the effect.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <memory>

#include "effects/CPhotoEffectDlg.h"
#include "platform/core/Messages.h"
#include "tests/support/TempEnvironment.h"
#include "toolkit/InstallFolders.h"

namespace {

struct Library {
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so the test looks
    // at the copy it runs with and never loads another. The handle still counts as a reference,
    // which the destructor gives back.
    Library() : handle(dlopen(PICFX_PATH, RTLD_NOW | RTLD_NOLOAD)) {}
    ~Library() {
        if (handle) dlclose(handle);
    }
    // dlsym also searches the libraries this one depends on, so a hidden name must not be exported
    // by those either.
    bool Has(const char* symbol) const { return dlsym(handle, symbol) != nullptr; }
    void* handle;
};

TEST(PicFxLibraryTest, ExportsTheDialogClassesAndHidesTheRest) {
    const Library library;
    ASSERT_NE(library.handle, nullptr) << dlerror();
    // These are mangled C++ names, which include the parameter types: the fourth is
    // CEffectBaseDlg::CopyBitmap(imaging::LBitmap*). Changing a signature changes the name and
    // fails this list.
    for (const char* exported : {
             "_ZN15CPhotoEffectDlgC1EPN8platform6WindowE",
             "_ZN16CPhotoEffect2DlgC1EPN8platform6WindowE",
             "_ZN16CPhotoEffect3DlgC1EPN8platform6WindowE",
             "_ZN14CEffectBaseDlg10CopyBitmapEPN7imaging7LBitmapE",
             "_ZN14CEffectBaseDlg9GetBitmapEv",
             "_ZN14CEffectBaseDlg7DoModalEv",
         })
        EXPECT_TRUE(library.Has(exported)) << exported;
    for (const char* hidden : {
             "_ZN16LatestOnlyWorker8WaitIdleEv",  // the library's own helpers
             "_ZN8platform14AllocateHandleEv",   // the window layer it carries
         })
        EXPECT_FALSE(library.Has(hidden)) << hidden;
}

TEST(PicFxLibraryTest, HostRunsADialogThroughTheLibrary) {
    kivo::test::TempEnvironment env;
    const char* bin = std::getenv("KIVO_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    ResetInstallRootCacheForTesting();
    ASSERT_TRUE(RecordInstallRoot(std::filesystem::path(bin).parent_path().string()));

    imaging::LBitmap picture;
    imaging::Pixels pixels = imaging::Pixels::Make(32, 24, 24);
    // The values wrap at 256: byte 51 is 255 and byte 52 is 4.
    for (std::size_t i = 0; i < pixels.data.size(); ++i) pixels.data[i] = static_cast<std::uint8_t>(i * 5);
    picture.SetPixels(pixels);
    imaging::LBitmap expected;
    expected.SetPixels(std::move(pixels));
    // Twenty is typed below, and brightness passes ten times that on.
    expected.ChangeIntensity(200);

    auto dialog = std::make_unique<CPhotoEffectDlg>();
    dialog->m_nEffectType = 2;  // brightness
    dialog->CopyBitmap(&picture);
    QTimer::singleShot(0, [] {
        // The host sees the dialog's controls as Qt widgets only.
        QLineEdit* box = nullptr;
        // The first visible window with a line edit is taken, and the later ones are skipped.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && !box) box = window->findChild<QLineEdit*>();
        }
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "20");
        QTest::keyClick(box, Qt::Key_Return);
    });
    ASSERT_EQ(dialog->DoModal(), platform::IDOK);
    // The result belongs to the dialog, so it is copied out before the dialog is destroyed.
    // Comparing afterwards shows that the copy stands on its own.
    picture.Copy(dialog->GetBitmap());
    dialog.reset();
    EXPECT_EQ(picture.GetPixels().data, expected.GetPixels().data);
    ResetInstallRootCacheForTesting();
}

}  // namespace
