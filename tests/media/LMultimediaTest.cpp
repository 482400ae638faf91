// The movie object as the programs use it, on the offscreen platform: its
// player window, its events reaching an owner window as a message, frames
// while playing, and its failures.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <vector>

#include "NumberedMovie.h"
#include "TempEnvironment.h"
#include "WaitUntil.h"
#include "imaging/ErrorCodes.h"
#include "media/view/LMultimedia.h"
#include "platform/core/Controls.h"
#include "platform/core/Window.h"

namespace media::test {
namespace {

// OwnedMovie sends this number and OwnerWindow catches it, so both must use the same constant.
constexpr platform::UINT kMovieEvent = platform::WM_USER + 1100;  // 2124
constexpr platform::DWORD kPlayerStyle = 0x40000000 | platform::WS_VISIBLE | 0x04000000;  // child, visible, clip siblings

// A window that keeps the movie events it receives.
class OwnerWindow : public platform::Window {
public:
    // The event codes in order of arrival, so a test can check both their values and how many
    // came.
    std::vector<platform::WPARAM> events;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override {
        if (message == kMovieEvent) {
            events.push_back(wParam);
            return 0;
        }
        // Other messages go on to the base class, so the window keeps its normal handling.
        return Window::WindowProc(message, wParam, lParam);
    }
};

// What a page's movie object does: each event goes to its owner as a message.
class OwnedMovie : public LMultimedia {
public:
    // The callbacks are switched on here, so a test that wants silence has to switch them off
    // afterwards.
    explicit OwnedMovie(platform::HWND owner) : m_owner(owner) {
        EnableCallBack(true);
        EnableEventCallback(true);
        SetSoundDevice("null");
    }

protected:
    int EventCallback(int code) override {
        // The code travels as wParam. The owner is held as a handle and checked first, so an event
        // that comes after its window has gone is dropped.
        if (m_owner && platform::IsWindow(m_owner)) platform::SendMessage(m_owner, kMovieEvent, code, 0);
        return imaging::kSuccess;
    }

private:
    platform::HWND m_owner;
};

// The movies are local to the test bodies, so they are destroyed before the owner window and the
// temporary folder that they use.
class LMultimediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner.Create("owner", platform::RECT{0, 0, 400, 300}));
        owner.ShowWindow(platform::SW_SHOW);
    }
    std::string Movie(const MovieRecipe& recipe, const char* name = "m.avi") {
        const std::string path = env.Root() + "/" + name;
        // An EXPECT is used because ASSERT cannot return from a function with a value. After a
        // failure the path is still returned, and the caller's Load reports it again.
        EXPECT_TRUE(MakeNumberedMovie(path, recipe));
        return path;
    }
    static QImage Shot(platform::HWND hwnd) {
        // The widget is drawn into an image of its own, so no real screen is needed and (0, 0) is
        // the player's corner, wherever it sits in the owner. The handle must belong to a living
        // window, as the result of FromHandle is used unchecked.
        return platform::Window::FromHandle(hwnd)->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    kivo::test::TempEnvironment env;
    OwnerWindow owner;
};

TEST_F(LMultimediaTest, TheEndOfPlayReachesTheOwnerAsAMovieEvent) {
    OwnedMovie movie(owner.GetSafeHwnd());
    ASSERT_EQ(movie.Create(), imaging::kSuccess);
    ASSERT_EQ(movie.Load(Movie({Kind::AviMjpeg, 160, 120, 25, 10, 1, 0, 0, 1}), 0), imaging::kSuccess);
    ASSERT_EQ(movie.GetLength(), 10);
    ASSERT_EQ(movie.CreateWin(&owner, 0, kPlayerStyle, 0, 0, 320, 240), imaging::kSuccess);
    ASSERT_EQ(movie.Play(), imaging::kSuccess);
    EXPECT_TRUE(movie.IsPlaying());
    ASSERT_TRUE(kivo::test::WaitUntil([&] { return !owner.events.empty(); }, 30000));
    // The whole list is compared, so a second event that had arrived by then would fail as much as
    // a wrong code. Playing stops on the last frame, position 9 of 10, and does not go back to 0.
    EXPECT_EQ(owner.events, std::vector<platform::WPARAM>{0});
    EXPECT_FALSE(movie.IsPlaying());
    EXPECT_EQ(movie.GetCurrentPos(), 9);
}

TEST_F(LMultimediaTest, WithoutTheEventCallbackTheOwnerHearsNothing) {
    OwnedMovie movie(owner.GetSafeHwnd());
    movie.EnableEventCallback(false);
    ASSERT_EQ(movie.Load(Movie({Kind::AviMjpeg, 160, 120, 25, 5, 1, 0, 0, 1}), 0), imaging::kSuccess);
    ASSERT_EQ(movie.Play(), imaging::kSuccess);
    // No event can announce the end here, so the test watches IsPlaying instead. No player window
    // was made either: playing does not need one.
    ASSERT_TRUE(kivo::test::WaitUntil([&] { return !movie.IsPlaying(); }, 30000));
    kivo::test::WaitUntil([] { return false; }, 100);  // let a queued event arrive, if one was sent
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(LMultimediaTest, ThePlayerShowsTheFrameAtItsPositionWithItsShapeKept) {
    OwnedMovie movie(owner.GetSafeHwnd());
    // 320 x 120 in a 320 x 240 player: a band 120 high in the middle, black above and below.
    ASSERT_EQ(movie.Load(Movie({Kind::AviRaw, 320, 120, 25, 10, 1, 0, 0, 1}), 0), imaging::kSuccess);
    ASSERT_EQ(movie.CreateWin(&owner, 0, kPlayerStyle, 16, 16, 320, 240), imaging::kSuccess);
    const platform::HWND player = movie.GetWindow();
    ASSERT_NE(player, 0u);
    EXPECT_EQ(platform::Window::FromHandle(player)->GetWindowRect().Width(), 320);
    // 5 is 101 in binary, hence white, black, white. The position is set before the picture is
    // taken, and without Play, so the player must redraw for SetCurrentPos alone.
    ASSERT_EQ(movie.SetCurrentPos(5), imaging::kSuccess);  // 5 = blocks 0 and 2 white
    const QImage shot = Shot(player);
    // The band covers rows 60 to 179, as (240 - 120) / 2 = 60, so row 75 lies inside it and rows
    // 20 and 220 outside. One colour channel is enough for a grey picture, and the limits leave
    // room for rounding in the colour conversion.
    auto grey = [&](int x, int y) { return qGreen(shot.pixel(x, y)); };
    EXPECT_LT(grey(160, 20), 8);    // above the picture
    EXPECT_LT(grey(160, 220), 8);   // below it
    EXPECT_GT(grey(40, 75), 200);   // block 0
    EXPECT_LT(grey(120, 75), 40);   // block 1
    EXPECT_GT(grey(200, 75), 200);  // block 2
}

TEST_F(LMultimediaTest, GetBitmapGivesTheExactFrameAlsoWhilePlaying) {
    OwnedMovie movie(owner.GetSafeHwnd());
    ASSERT_EQ(movie.Load(Movie({Kind::Mpeg1Ps, 320, 240, 25, 200, 50, 2, 0, 1}, "m.mpg"), 0), imaging::kSuccess);
    ASSERT_EQ(movie.CreateWin(&owner, 0, kPlayerStyle, 0, 0, 320, 240), imaging::kSuccess);
    ASSERT_EQ(movie.Play(), imaging::kSuccess);
    const std::vector<Signature> truth = DecodeAll(env.Root() + "/m.mpg");
    ASSERT_EQ(truth.size(), 200u);
    // The order jumps back and forth so that reading on from the last frame cannot give the
    // answer. With groups of 50, positions 49 and 51 lie on either side of a group's start. The
    // play running meanwhile must not change which frame is returned.
    for (int n : {137, 0, 199, 49, 51}) {
        LBitmapBase bitmap;
        ASSERT_EQ(movie.GetBitmap(bitmap, n), imaging::kSuccess);
        EXPECT_EQ(bitmap.GetBitsPerPixel(), 24);
        EXPECT_EQ(bitmap.GetWidth(), 320);
        EXPECT_TRUE(Same(SignatureOf(bitmap.GetPixels()), truth[n])) << "position " << n;
    }
    EXPECT_EQ(movie.Stop(), imaging::kSuccess);
}

TEST_F(LMultimediaTest, FailuresLeaveNothingHeld) {
    OwnedMovie movie(owner.GetSafeHwnd());
    // Without a loaded movie there is nothing to show, so the window is refused with the same code
    // that Movie gives for calls without a movie.
    EXPECT_EQ(movie.CreateWin(&owner, 0, kPlayerStyle, 0, 0, 320, 240), imaging::kErrorNoMovie);
    EXPECT_EQ(movie.Load(env.Root() + "/none.mpg", 0), imaging::kErrorFileNotFound);
    EXPECT_FALSE(movie.IsAllocated());
    EXPECT_EQ(movie.GetLength(), 0);
    const std::string good = Movie({Kind::AviMjpeg, 160, 120, 25, 5, 1, 0, 0, 1});
    // The file is good, as the next Load of it shows, so the refusal comes from the second
    // argument alone and must also leave nothing allocated.
    EXPECT_EQ(movie.Load(good, 1), imaging::kErrorInvalidParameter);
    EXPECT_FALSE(movie.IsAllocated());
    ASSERT_EQ(movie.Load(good, 0), imaging::kSuccess);
    EXPECT_TRUE(movie.IsAllocated());
    LBitmapBase bitmap;
    // Five frames have positions 0 to 4, so 5 is the first one outside. The bitmap must stay
    // unallocated instead of getting a blank or the nearest picture.
    EXPECT_EQ(movie.GetBitmap(bitmap, 5), imaging::kErrorInvalidParameter);
    EXPECT_FALSE(bitmap.IsAllocated());
    EXPECT_EQ(LBase::GetErrorString(imaging::kErrorMovieFormat), "Not a movie file of a known format");
    EXPECT_EQ(movie.Free(), imaging::kSuccess);
    EXPECT_FALSE(movie.IsAllocated());
    EXPECT_EQ(movie.GetWindow(), 0u);
}

TEST_F(LMultimediaTest, SettingsTakeTheProgramsValuesAndRefuseOthers) {
    OwnedMovie movie(owner.GetSafeHwnd());
    ASSERT_EQ(movie.Load(Movie({Kind::AviMjpeg, 160, 120, 25, 5, 1, 0, 0, 1}), 0), imaging::kSuccess);
    EXPECT_EQ(movie.SetBalance(0), imaging::kSuccess);
    EXPECT_EQ(movie.SetVolume(50), imaging::kSuccess);
    EXPECT_EQ(movie.SetRate(1.0), imaging::kSuccess);
    // The refused volume and balance lie one step beyond 100 and -100.
    EXPECT_EQ(movie.SetVolume(101), imaging::kErrorInvalidParameter);
    EXPECT_EQ(movie.SetBalance(-101), imaging::kErrorInvalidParameter);
    EXPECT_EQ(movie.SetRate(2.0), imaging::kErrorInvalidParameter);
}

}  // namespace
}  // namespace media::test
