// The main window on the test camera: mode transitions with their button
// and menu changes, the refusals while recording, the preview window, the
// device, options and size menus, the home-page corner, keys, and the
// companion programs. Menus are answered through the window's ShowMenu seam.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <deque>
#include <filesystem>
#include <functional>

#include "capture/TestFrameFeed.h"
#include "platform/dialogs/ScopedDialogProvider.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/shell/RecordingShell.h"
#include "platform/shell/Shell.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RealInput.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/WaitUntil.h"
#include "ViewerInstall.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"
#include "viewer/app/CViewerDlg.h"

namespace viewer {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// The viewer with its two outside inputs replaced: menus answer from a queue instead of opening,
// and the clock stands still, so recording names can be predicted.
class TestViewer : public CViewerDlg {
public:
    using CViewerDlg::CViewerDlg;
    std::deque<int> choices;  // what the next menus choose
    int menusShown = 0;
    int lookWhileOpen = 0;    // the normal look of the last menu's button while it was open
    // The button whose look ShowMenu samples; 0 samples none.
    int openedFrom = 0;

protected:
    int ShowMenu(CSkinPopupMenu&, int, int) override {
        ++menusShown;
        // Sampled in here because this call is the time the menu counts as open; after it returns,
        // the viewer puts the normal look back.
        if (openedFrom) lookWhileOpen = NormalLook(openedFrom);
        // With nothing queued the menu counts as dismissed, which is what 0 means to the viewer.
        if (choices.empty()) return 0;
        const int id = choices.front();
        choices.pop_front();
        return id;
    }
    std::tm LocalTime() const override {
        std::tm t{};
        // Day 9 at 10:05 makes the automatic recording name Capture9105.avi, which several tests
        // look for.
        t.tm_mday = 9;
        t.tm_hour = 10;
        t.tm_min = 5;
        return t;
    }
};

template <typename Pred>
bool WaitUntil(Pred pred, int ms = 10000) {
    return kivo::test::WaitUntil(pred, ms);
}

// Gives each test its own install folder, a scripted dialog provider and a shell that records
// launches instead of making them. Tests that need a running viewer call Start, then act through
// Click, Key and Choose.
class ViewerDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_install.Prepare(m_env.Root() + "/Kivo"));
        m_root = m_install.Root();
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // m_dialogs and m_shell are plain pointers to objects whose ownership moves on in the next
        // steps. They are good only until TearDown removes the providers.
        m_dialogs = dialogs.get();
        m_scopedDialogs = std::make_unique<ScopedDialogProvider>(std::move(dialogs));
        auto shell = std::make_unique<RecordingShell>();
        m_shell = shell.get();
        m_previousShell = SetShellProvider(std::move(shell));
    }
    void TearDown() override {
        // The viewer goes first, while the scripted providers are still in place, so nothing it
        // does on closing reaches a real dialog or shell. Widgets queued for deferred deletion are
        // then deleted before the providers are swapped back.
        m_viewer.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetShellProvider(std::move(m_previousShell));
        m_scopedDialogs.reset();
    }

    TestViewer& Start(bool sound = false) {
        m_viewer = std::make_unique<TestViewer>(m_install.Skin(), m_install.Own(), kivo::test::ViewerInstall::Settings(sound));
        EXPECT_TRUE(m_viewer->Create());
        // Sends the start message directly instead of waiting for the first paint, so the capture
        // is set up by the time Start returns.
        m_viewer->SendMessage(WM_VIEWER_START);
        m_viewer->ShowWindow(SW_SHOW);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_viewer->Widget()));
        return *m_viewer;
    }
    // A user's click at the centre of the skin button with that id.
    void Click(int id) {
        QWidget* button = m_viewer->Button(id)->Widget();
        ASSERT_NE(button, nullptr);
        kivo::test::Click(button, button->rect().center());
    }
    void Key(Qt::Key key) { QTest::keyClick(m_viewer->Widget(), key); }
    void Choose(int button, int id) {
        // The choice is queued before the click because ShowMenu takes it while the click is
        // handled. An id of 0 stands for closing the menu without choosing.
        m_viewer->choices.push_back(id);
        m_viewer->openedFrom = button;
        Click(button);
    }
    bool Enabled(int id) { return m_viewer->Button(id)->IsEnabled(); }
    // Returns null if no item has the id. The pointer leads into the menu's own list, so fetch it
    // again after anything that may rebuild the menu.
    const CSkinPopupMenu::Item* ModeItem(int id) {
        for (const auto& item : m_viewer->ModeMenu().Items())
            if (item.id == id) return &item;
        return nullptr;
    }

    kivo::test::TempEnvironment m_env;
    kivo::test::ViewerInstall m_install;
    std::string m_root;
    ScriptedDialogs* m_dialogs = nullptr;
    std::unique_ptr<ScopedDialogProvider> m_scopedDialogs;
    RecordingShell* m_shell = nullptr;
    std::unique_ptr<ShellProvider> m_previousShell;
    std::unique_ptr<TestViewer> m_viewer;
};

// Every transition of the mode machine, in one run: the mode, each named
// button's enabled state and normal look, the mode menu's check and states.
TEST_F(ViewerDlgTest, TheCaptureStartsOnceTheWindowHasPainted) {
    // Start is not used here, since it would send the start message itself and hide what is being
    // tested.
    m_viewer =
        std::make_unique<TestViewer>(m_install.Skin(), m_install.Own(), kivo::test::ViewerInstall::Settings(false));
    ASSERT_TRUE(m_viewer->Create());
    m_viewer->ShowWindow(SW_SHOW);
    QCoreApplication::sendPostedEvents();  // what was posted is not the start
    // An empty device list shows that the capture has not started yet.
    EXPECT_TRUE(m_viewer->DeviceList().empty());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_viewer->Widget()));
    EXPECT_TRUE(WaitUntil([&] { return !m_viewer->DeviceList().empty(); }));
}

TEST_F(ViewerDlgTest, ModeTransitionsSetButtonsAndMenus) {
    Start();
    // The table below assumes a viewer that is already previewing.
    ASSERT_EQ(m_viewer->Capture().m_nPreviewing, 1);
    struct Expect {
        const char* step;
        int button;    // clicked (0: device menu choice 3)
        int mode;
        int liveLook, recordLook, cctvLook;
        bool live, record, still, cctv, mpeg, audio;
        int checked;   // mode menu item with the check, 0: none, 14: items 1 and 4
        bool item1, item2, item3, item4, item5;
    } const steps[] = {
        {"live off", IDC_LIVE, 0, 7024, 7028, 7016, true, false, false, false, true, true, 0, true, false, false, false, true},
        {"live on", IDC_LIVE, 1, 7026, 7028, 7016, true, true, true, true, true, true, 1, true, true, true, true, true},
        {"record on", IDC_RECORD, 2, 7026, 7030, 7016, false, true, false, false, false, false, 3, false, false, true, false, false},
        {"record off", IDC_RECORD, 1, 7026, 7028, 7016, true, true, true, true, true, true, 1, true, true, true, true, true},
        {"cctv on", IDC_SURVEILLANCE, 3, 7026, 7028, 7018, false, false, true, true, true, true, 4, false, true, false, true, true},
        // The watch goes on while the mode reads 1: item 4 keeps its check, item 1 stays off.
        {"device from 3", 0, 1, 7026, 7028, 7018, true, true, true, true, true, true, 14, false, true, true, true, true},
        {"cctv off", IDC_SURVEILLANCE, 1, 7026, 7028, 7016, true, true, true, true, true, true, 1, true, true, true, true, true},
        {"device back from 1", 0, 1, 7026, 7028, 7016, true, true, true, true, true, true, 1, true, true, true, true, true},
        {"live off again", IDC_LIVE, 0, 7024, 7028, 7016, true, false, false, false, true, true, 0, true, false, false, false, true},
        {"device from 0", 0, 1, 7026, 7028, 7016, true, true, true, true, true, true, 1, true, true, true, true, true},
    };
    // Each step starts from the state the previous one left, so rows cannot be reordered or
    // dropped without changing the expected values after them.
    for (const Expect& e : steps) {
        SCOPED_TRACE(e.step);
        // Menu ids count from 1 while DeviceIndex counts from 0. From device 0 this picks id 3,
        // otherwise id 1, which goes back to device 0, so each device step is a real change.
        if (e.button) Click(e.button);
        else Choose(IDC_DEVICE_MENU, m_viewer->DeviceIndex() == 0 ? 3 : 1);
        EXPECT_EQ(m_viewer->Mode(), e.mode);
        EXPECT_EQ(m_viewer->NormalLook(IDC_LIVE), e.liveLook);
        EXPECT_EQ(m_viewer->NormalLook(IDC_RECORD), e.recordLook);
        EXPECT_EQ(m_viewer->NormalLook(IDC_SURVEILLANCE), e.cctvLook);
        EXPECT_EQ(Enabled(IDC_LIVE), e.live);
        EXPECT_EQ(Enabled(IDC_RECORD), e.record);
        EXPECT_EQ(Enabled(IDC_STILL), e.still);
        EXPECT_EQ(Enabled(IDC_SURVEILLANCE), e.cctv);
        EXPECT_EQ(Enabled(IDC_MPEG), e.mpeg);
        EXPECT_EQ(Enabled(IDC_AUDIO), e.audio);
        for (int id : {ID_MODE_PREVIEW, ID_MODE_RECORD, ID_MODE_CCTV})
            EXPECT_EQ(ModeItem(id)->icon, id == e.checked || (e.checked == 14 && (id == 1 || id == 4)) ? kCheckIcon : kNoIcon)
                << "item " << id;
        const bool on[] = {e.item1, e.item2, e.item3, e.item4, e.item5};
        for (int id = 1; id <= 5; ++id)
            EXPECT_EQ((ModeItem(id)->flags & CSkinPopupMenu::kDisabled) == 0, on[id - 1]) << "item " << id;
    }
    // Written by the "record on" step, under the name that follows from the fixed clock.
    EXPECT_TRUE(fs::exists(m_root + "/Movie/Capture9105.avi"));
}

TEST_F(ViewerDlgTest, FailedRecordingStartChangesNothing) {
    Start();
    // Without the Movie folder the recording file cannot be created, so the start fails. The
    // viewer must then still be previewing, with its buttons as before.
    fs::remove_all(m_root + "/Movie");
    Click(IDC_RECORD);
    EXPECT_EQ(m_viewer->Mode(), MODE_PREVIEW);
    EXPECT_EQ(m_viewer->NormalLook(IDC_RECORD), 7028);
    EXPECT_TRUE(Enabled(IDC_LIVE));
    EXPECT_EQ(m_viewer->Capture().m_nRecording, 0);
    EXPECT_EQ(m_viewer->Capture().m_nPreviewing, 1);
}

TEST_F(ViewerDlgTest, RecordingRefusesSixActionsWithTheirMessages) {
    Start();
    Click(IDC_RECORD);
    ASSERT_EQ(m_viewer->Mode(), MODE_RECORDING);
    // A nonzero albumChoice marks the one refusal that comes after the menu was opened and an
    // entry picked. The other buttons refuse before showing anything.
    struct Refusal {
        int button;
        int albumChoice;
        const char* text;
    } const refusals[] = {
        {IDC_RESOLUTION_MENU, 0, "녹화중에는 화면 크기를 바꿀 수 없습니다."},
        {IDC_DEVICE_MENU, 0, "녹화중에는 장치를 변경할 수 없습니다."},
        {IDC_OPTIONS_MENU, 0, "녹화중에는 옵션을 조정할 수 없습니다."},
        {IDC_ALBUM_MENU, ID_ALBUM_RECORD_FILE, "녹화 중에는 녹화할 파일을 바꿀 수 없습니다."},
        {IDC_PREVIEW_SWITCH, 0, "녹화중에는 미리보기 화면을 닫을 수 없습니다."},
        {IDC_EDITOR, 0, "녹화중에는 KivoEdit를 실행 할수 없습니다."},
    };
    const bool previewShown = m_viewer->Preview().IsWindowVisible();
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.text);
        // Counts are taken before each action, as both the dialog calls and the menu count add up
        // over the loop.
        const auto before = m_dialogs->Calls().size();
        const int menus = m_viewer->menusShown;
        m_dialogs->QueueMessageBoxAnswer(IDOK);
        if (r.albumChoice) Choose(r.button, r.albumChoice);
        else Click(r.button);
        const auto calls = m_dialogs->Calls();
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_EQ(calls.back().text, r.text);
        EXPECT_EQ(calls.back().type, MB_OK);
        // The album menu opens once; for the other buttons the count must stay the same.
        EXPECT_EQ(m_viewer->menusShown, menus + (r.albumChoice ? 1 : 0));
        EXPECT_EQ(m_viewer->Mode(), MODE_RECORDING);
    }
    EXPECT_EQ(m_viewer->Preview().IsWindowVisible(), previewShown);
    // Neither the editor nor another program was started, and the refused album choice set no
    // file.
    EXPECT_TRUE(m_shell->Calls().empty());
    EXPECT_FALSE(m_viewer->UsesChosenFile());
    Click(IDC_CLOSE);  // closing still works while recording
    // A handle of 0 means the window is gone, not merely hidden.
    EXPECT_EQ(m_viewer->GetSafeHwnd(), 0);
}

TEST_F(ViewerDlgTest, MenuButtonShowsHoverLookOnlyWhileOpen) {
    Start();
    // Pairs each menu button with the bitmap number of its hover look.
    const std::pair<int, int> buttons[] = {{IDC_ALBUM_MENU, 7152}, {IDC_MODE_MENU, 7169}, {IDC_DEVICE_MENU, 7150},
                                           {IDC_OPTIONS_MENU, 7156}, {IDC_HELP_MENU, 7154}};
    for (const auto& [button, hover] : buttons) {
        const int normal = m_viewer->NormalLook(button);
        // Closing the menu without a choice must bring the normal look back too.
        Choose(button, 0);
        EXPECT_EQ(m_viewer->lookWhileOpen, hover) << button;
        EXPECT_EQ(m_viewer->NormalLook(button), normal) << button;
    }
    // A choice that changes the mode still leaves the normal look.
    Choose(IDC_MODE_MENU, ID_MODE_PREVIEW);
    // Preview was running, so choosing its menu entry turns it off.
    EXPECT_EQ(m_viewer->Mode(), MODE_STOPPED);
    EXPECT_EQ(m_viewer->NormalLook(IDC_MODE_MENU), 7168);
}

TEST_F(ViewerDlgTest, DeviceMenuIgnoresSameDeviceAndSeparatorItem) {
    Start(true);
    ASSERT_GE(m_viewer->DeviceList().size(), 3u);
    EXPECT_EQ(m_viewer->DeviceList()[1], "SEPARATOR");
    // The separator is list entry 1, and ids are one higher than list positions, hence id 2.
    EXPECT_EQ(m_viewer->SeparatorId(), 2);
    Click(IDC_LIVE);  // mode 0: a real device change would bring mode 1 back
    // The three ids are no choice, the device already in use and the separator. None may restart
    // the capture, so the mode has to stay 0.
    for (int id : {0, 1, m_viewer->SeparatorId()}) {
        Choose(IDC_DEVICE_MENU, id);
        EXPECT_EQ(m_viewer->Mode(), MODE_STOPPED) << id;
        EXPECT_EQ(m_viewer->DeviceIndex(), 0) << id;
    }
}

TEST_F(ViewerDlgTest, AudioItemAndButtonToggleEachOther) {
    Start(true);
    ASSERT_EQ(m_viewer->Capture().m_nAudioAvailable, 1);
    const auto& items = m_viewer->OptionsMenu().Items();
    ASSERT_GE(items.size(), 3u);
    // With sound the options menu ends in the filter entry, a separator and the on/off entry, so
    // the checks count back from the end; what comes before depends on the video device.
    EXPECT_EQ(items[items.size() - 3].text, "Audio Capture Filter");
    EXPECT_TRUE(items[items.size() - 2].flags & CSkinPopupMenu::kSeparator);
    EXPECT_EQ(items.back().text, "Audio Capture");
    EXPECT_EQ(items.back().icon, kCheckIcon);
    EXPECT_EQ(m_viewer->NormalLook(IDC_AUDIO), 7174);
    // Switching through the menu must also change the button's look, and the button click further
    // down must also change the menu's check mark.
    Choose(IDC_OPTIONS_MENU, m_viewer->AudioItemId());
    EXPECT_EQ(m_viewer->Capture().m_nAudioOn, 0);
    EXPECT_EQ(m_viewer->OptionsMenu().Items().back().icon, kNoIcon);
    EXPECT_EQ(m_viewer->NormalLook(IDC_AUDIO), 7173);
    Click(IDC_AUDIO);
    EXPECT_EQ(m_viewer->Capture().m_nAudioOn, 1);
    EXPECT_EQ(m_viewer->OptionsMenu().Items().back().icon, kCheckIcon);
    EXPECT_EQ(m_viewer->NormalLook(IDC_AUDIO), 7174);
}

TEST_F(ViewerDlgTest, WithoutSoundTheAudioButtonDoesNotReact) {
    Start(false);
    // Start(false) does not rule out a sound input found on the machine, and with one the button
    // would rightly react.
    if (m_viewer->Capture().m_nAudioAvailable) GTEST_SKIP() << "this machine has a sound input";
    const auto& items = m_viewer->OptionsMenu().Items();
    ASSERT_GE(items.size(), 2u);
    EXPECT_TRUE(items[items.size() - 2].flags & CSkinPopupMenu::kSeparator);
    EXPECT_EQ(items.back().text, "Audio Capture");
    EXPECT_EQ(items.back().icon, kNoIcon);
    // The click must change neither the look nor the capture's audio flag.
    Click(IDC_AUDIO);
    EXPECT_EQ(m_viewer->NormalLook(IDC_AUDIO), 7173);
    EXPECT_EQ(m_viewer->Capture().m_nAudioOn, 0);
}

TEST_F(ViewerDlgTest, PreviewClosedByAltF4AndShownAgainBySwitch) {
    Start();
    ASSERT_TRUE(m_viewer->Preview().IsWindowVisible());
    // The close message, which Alt+F4 leads to, must only hide the preview. Its handle stays
    // valid, so the switch can show the same window again.
    m_viewer->Preview().SendMessage(WM_CLOSE);
    EXPECT_FALSE(m_viewer->Preview().IsWindowVisible());
    EXPECT_NE(m_viewer->Preview().GetSafeHwnd(), 0);
    // The switch looks like 7172 while the preview is hidden and 7171 while it is shown, also when
    // the preview was closed without the switch.
    EXPECT_EQ(m_viewer->NormalLook(IDC_PREVIEW_SWITCH), 7172);
    Click(IDC_PREVIEW_SWITCH);
    EXPECT_TRUE(m_viewer->Preview().IsWindowVisible());
    EXPECT_EQ(m_viewer->NormalLook(IDC_PREVIEW_SWITCH), 7171);
    Click(IDC_PREVIEW_SWITCH);
    EXPECT_FALSE(m_viewer->Preview().IsWindowVisible());
    EXPECT_EQ(m_viewer->NormalLook(IDC_PREVIEW_SWITCH), 7172);
}

TEST_F(ViewerDlgTest, ResolutionSameWidthDoesNothingOtherKeepsRightEdge) {
    Start();
    const int width = m_viewer->Capture().m_nFrameWidth;
    const RECT before = m_viewer->Preview().GetWindowRect();
    // Entry 3 of every class is 320 x 240 or 176 x 144; find the current one by width.
    Choose(IDC_RESOLUTION_MENU, width == 320 ? (m_viewer->Capture().m_nResolutionClass == 0 ? 2 : 3) : 0);
    EXPECT_EQ(m_viewer->Capture().m_nFrameWidth, width);
    EXPECT_EQ(m_viewer->Preview().GetWindowRect(), before);
    // The position of the 160 x 120 entry depends on the resolution class of the device.
    const int smaller = m_viewer->Capture().m_nResolutionClass == 0 ? 4 : 5;  // 160 x 120
    Choose(IDC_RESOLUTION_MENU, smaller);
    EXPECT_EQ(m_viewer->Capture().m_nFrameWidth, 160);
    const RECT after = m_viewer->Preview().GetWindowRect();
    // The preview stays anchored at its right edge, so a narrower picture moves the left edge.
    EXPECT_EQ(after.right, before.right);
    EXPECT_TRUE(m_viewer->Preview().IsWindowVisible());
}

TEST_F(ViewerDlgTest, KeysAndHomePageCornerAndDragging) {
    Start();
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) Key(key);
    EXPECT_TRUE(m_viewer->IsWindowVisible());  // neither key closes the window
    Key(Qt::Key_F1);
    ASSERT_EQ(m_shell->Calls().size(), 1u);
    // F1 opens the help page from the install folder.
    EXPECT_EQ(m_shell->Calls()[0].target, m_root + "/Help/KivoHelp/화면설명.htm");

    QWidget* body = m_viewer->Widget();
    // This point lies inside the home-page corner. The click opens the page and must not leave the
    // window holding the mouse, as a drag would.
    kivo::test::Click(body, {258, 303});
    ASSERT_EQ(m_shell->Calls().size(), 2u);
    EXPECT_EQ(m_shell->Calls()[1].target, "/tmp/home-page.htm");
    EXPECT_NE(Window::GetCapture(), m_viewer->GetSafeHwnd());

    const RECT start = m_viewer->GetWindowRect();
    kivo::test::MouseMove(body, {370, 303});
    kivo::test::MousePress(body, {370, 303});  // just right of the corner
    // Outside the corner a press starts a drag, and the window captures the mouse until the
    // release.
    EXPECT_EQ(Window::GetCapture(), m_viewer->GetSafeHwnd());
    // Ten pixels left and ten down from the press at 370, 303, so the window must move by (-10,
    // +10).
    kivo::test::MouseMove(body, {360, 313});
    // The window followed the pointer, which now lies where it was pressed.
    kivo::test::MouseRelease(body, {370, 303});
    EXPECT_EQ(m_viewer->GetWindowRect().left, start.left - 10);
    EXPECT_EQ(m_viewer->GetWindowRect().top, start.top + 10);
    EXPECT_NE(Window::GetCapture(), m_viewer->GetSafeHwnd());
    // Still two launches: the drag opened no page.
    EXPECT_EQ(m_shell->Calls().size(), 2u);
}

TEST_F(ViewerDlgTest, ConverterGetsLastRecordingAndEditorStartsWithoutArguments) {
    Start();
    // Nothing has been recorded yet, so the converter is handed the default Capture.avi.
    Click(IDC_MPEG);
    // Starts and stops a recording, which makes Capture9105.avi the last one.
    Click(IDC_RECORD);
    Click(IDC_RECORD);
    // The answer has no dot, so the viewer adds .avi to it.
    m_dialogs->QueueFileAnswer(m_root + "/Movie/clip");
    Choose(IDC_ALBUM_MENU, ID_ALBUM_RECORD_FILE);
    EXPECT_EQ(m_viewer->ChosenFile(), m_root + "/Movie/clip.avi");
    // Choosing a file does not change the last recording: the converter still gets
    // Capture9105.avi, not clip.avi.
    Click(IDC_MPEG);
    Click(IDC_EDITOR);
    const auto calls = m_shell->Calls();
    ASSERT_EQ(calls.size(), 3u);
    // The converter receives the viewer's window handle as decimal text in its second argument.
    const std::string handle = std::to_string(m_viewer->GetSafeHwnd());
    EXPECT_EQ(calls[0].target, m_root + "/Bin/MpegPack");
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{m_root + "/Movie/Capture.avi", handle}));
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{m_root + "/Movie/Capture9105.avi", handle}));
    EXPECT_EQ(calls[2].target, m_root + "/Bin/KivoEdit");
    EXPECT_TRUE(calls[2].args.empty());
    const auto request = m_dialogs->Calls().back().request;
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.title, "Set Capture File");
    EXPECT_EQ(request.fileName, "Capture");
    EXPECT_EQ(request.initialDir, m_root + "/Movie");
    // The next recording goes to the chosen file.
    Click(IDC_RECORD);
    EXPECT_EQ(m_viewer->LastRecording(), m_root + "/Movie/clip.avi");
    Click(IDC_RECORD);
}

TEST_F(ViewerDlgTest, ConverterRecordIsAcceptedAndIgnored) {
    Start();
    const std::string name = "/x/out.mpg";
    // The record only points at the text and gives its length without a terminating zero, so name
    // has to live until SendMessage returns.
    COPYDATASTRUCT record{COPYDATA_MPEG_DONE, static_cast<DWORD>(name.size()), name.data()};
    EXPECT_EQ(m_viewer->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record)), 0);
    EXPECT_EQ(m_viewer->SendMessage(WM_CAPTURE_IGNORED, 0, 0), 0);
    EXPECT_EQ(m_viewer->Mode(), MODE_PREVIEW);
}

// Buttons whose whole rectangle clicks, and the status control, show their
// bitmaps unshaped: the corners must carry the window's background, not the key.
TEST_F(ViewerDlgTest, UnshapedLooksHaveNoKeyColour) {
    const int looks[] = {7146, 7152, 7153, 7168, 7169, 7170, 7173, 7174, 7024, 7025, 7026, 7028, 7029, 7030,
                         7032, 7033, 7034, 7016, 7017, 7018, 7020, 7021, 7022, 7171, 7175, 7172, 7176,
                         7162, 7163, 7164, 7165};
    for (const int id : looks) {
        const BitmapPtr bitmap = m_install.Skin()->LoadBitmap(id);
        ASSERT_TRUE(bitmap) << id;
        // A common 32-bit format lets the loop read pixels the same way whatever depth the bitmap
        // was stored in.
        const QImage image = bitmap->Image().convertToFormat(QImage::Format_RGB32);
        int keyed = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                // Full red and blue with little or no green is the key colour; the margin of 16
                // also catches pixels slightly off it.
                if (qRed(c) == 255 && qBlue(c) == 255 && qGreen(c) <= 16) ++keyed;
            }
        EXPECT_EQ(keyed, 0) << "bitmap " << id;
    }
}

// A recording that ends without the user (camera unplugged, disk full)
// leaves the viewer exactly as "recording off" does.
void ExpectStateAfterRecordingOff(TestViewer& viewer, const std::function<bool(int)>& enabled) {
    EXPECT_EQ(viewer.Mode(), MODE_PREVIEW);
    EXPECT_EQ(viewer.Capture().m_nRecording, 0);
    EXPECT_EQ(viewer.NormalLook(IDC_RECORD), 7028);
    // The caller passes in the enabled check because the fixture's own Enabled is protected and
    // out of reach of a free function.
    for (int id : {IDC_RECORD, IDC_MPEG, IDC_SURVEILLANCE, IDC_LIVE, IDC_STILL}) EXPECT_TRUE(enabled(id)) << id;
    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ(viewer.ModeMenu().Items()[static_cast<std::size_t>(id - 1)].flags & CSkinPopupMenu::kDisabled, 0)
            << "item " << id;
}

TEST_F(ViewerDlgTest, CameraLostWhileRecordingReturnsToTheStateAfterRecordingOff) {
    Start();
    Click(IDC_RECORD);
    ASSERT_EQ(m_viewer->Mode(), MODE_RECORDING);
    capture::TestFrameFeed::Get().Unplug();
    // The viewer learns of the loss through later events, so the mode is awaited.
    ASSERT_TRUE(WaitUntil([&] { return m_viewer->Mode() == MODE_PREVIEW; }));
    ExpectStateAfterRecordingOff(*m_viewer, [&](int id) { return Enabled(id); });
    // Losing the camera ends the recording without a message box, unlike the full disk in the next
    // test.
    EXPECT_TRUE(m_dialogs->Calls().empty());
}

TEST_F(ViewerDlgTest, AFullDiskStopsTheRecordingAndSaysSo) {
    Start();
    // Capping files at 1 MiB makes writes fail during the recording, as a full disk would. The cap
    // is set before the click so that it covers the recording file from its start.
    kivo::test::FileSizeLimit limit(1024 * 1024);
    ASSERT_TRUE(limit.Set());
    // Queued in advance, because the message box comes up while the test is waiting for the mode
    // to change.
    m_dialogs->QueueMessageBoxAnswer(IDOK);
    Click(IDC_RECORD);
    // Both results are kept and asserted only after Lift, since a failing ASSERT would leave the
    // test before reaching that line.
    const bool recorded = m_viewer->Mode() == MODE_RECORDING;
    const bool stopped = WaitUntil([&] { return m_viewer->Mode() == MODE_PREVIEW; }, 60000);
    limit.Lift();
    ASSERT_TRUE(recorded);
    ASSERT_TRUE(stopped);
    ExpectStateAfterRecordingOff(*m_viewer, [&](int id) { return Enabled(id); });
    const auto calls = m_dialogs->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "디스크 공간이 부족하여 녹화를 멈췄습니다. 멈추기 전까지 녹화한 부분은 저장되었습니다.");
    EXPECT_EQ(calls[0].caption, kViewerCaption);
    // The part recorded so far stays on disk within the cap. file_size throws if the file is
    // missing, so this also checks that it was kept.
    EXPECT_LE(fs::file_size(m_root + "/Movie/Capture9105.avi"), 1024u * 1024);
}

}  // namespace
}  // namespace viewer
