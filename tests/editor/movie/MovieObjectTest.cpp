// The editor's movie object: the end of play reaches its owner window as
// WM_MOVIE_EVENT (0), and nowhere without an owner or once the owner's
// window is gone; going away while playing ends play.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "NumberedMovie.h"
#include "TempEnvironment.h"
#include "WaitUntil.h"
#include "editor/movie/CMovieObject.h"
#include "imaging/ErrorCodes.h"
#include "platform/core/Window.h"
#include "toolkit/KivoMessages.h"

namespace {

using namespace platform;

class OwnerWindow : public Window {
public:
    std::vector<std::pair<WPARAM, LPARAM>> events;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MOVIE_EVENT) {
            events.emplace_back(wParam, lParam);
            return 0;
        }
        return Window::WindowProc(message, wParam, lParam);
    }
};

class MovieObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_env.Root() + "/m.avi";
        ASSERT_TRUE(media::test::MakeNumberedMovie(m_path, {media::test::Kind::AviMjpeg, 160, 120, 25, 5, 1, 0, 0, 1}));
        m_movie = std::make_unique<editor::CMovieObject>();
        m_movie->SetSoundDevice("null");
        ASSERT_EQ(m_movie->Load(m_path, 0), imaging::kSuccess);
    }
    // Plays to the end; true once play has stopped.
    bool PlayToEnd() {
        if (m_movie->Play() != imaging::kSuccess) return false;
        const bool ended = kivo::test::WaitUntil([&] { return !m_movie->IsPlaying(); }, 30000);
        // The end travels as a queued call: let it arrive.
        QCoreApplication::processEvents();
        return ended;
    }

    kivo::test::TempEnvironment m_env;
    std::string m_path;
    std::unique_ptr<editor::CMovieObject> m_movie;
};

TEST_F(MovieObjectTest, TheEndOfPlayReachesTheOwner) {
    OwnerWindow owner;
    ASSERT_TRUE(owner.Create("owner", RECT{0, 0, 100, 100}));
    EXPECT_EQ(m_movie->GetOwner(), 0u);
    m_movie->SetOwner(owner.GetSafeHwnd());
    EXPECT_EQ(m_movie->GetOwner(), owner.GetSafeHwnd());
    ASSERT_TRUE(PlayToEnd());
    ASSERT_TRUE(kivo::test::WaitUntil([&] { return !owner.events.empty(); }, 5000));
    EXPECT_EQ(owner.events, (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}}));
}

TEST_F(MovieObjectTest, WithoutALiveOwnerTheEventGoesNowhere) {
    // No owner at all.
    ASSERT_TRUE(PlayToEnd());
    // An owner whose window has gone.
    auto owner = std::make_unique<OwnerWindow>();
    ASSERT_TRUE(owner->Create("owner", RECT{0, 0, 100, 100}));
    const HWND gone = owner->GetSafeHwnd();
    owner.reset();
    ASSERT_FALSE(IsWindow(gone));
    m_movie->SetOwner(gone);
    m_movie->SetCurrentPos(0);
    ASSERT_TRUE(PlayToEnd());
}

TEST_F(MovieObjectTest, GoingAwayWhilePlayingEndsPlayWithoutAnEvent) {
    OwnerWindow owner;
    ASSERT_TRUE(owner.Create("owner", RECT{0, 0, 100, 100}));
    m_movie->SetOwner(owner.GetSafeHwnd());
    ASSERT_EQ(m_movie->Play(), imaging::kSuccess);
    m_movie.reset();
    // An end already queued would be delivered now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.events.empty());
}

}  // namespace
