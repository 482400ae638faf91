#pragma once
// The picture library's movie object: an AVI, MPEG or any other movie the
// FFmpeg libraries open, played with sound in a child window, with exact
// frames for capture. Positions are frame numbers, 0 .. GetLength() - 1.
//
// Results: kSuccess (1) or an imaging error code below 1 (ErrorCodes.h;
// LBase::GetErrorString gives the text); GetLength, GetCurrentPos and
// IsPlaying return values.
//
// Thread: user-interface thread only. Playing runs on a thread of its own,
// which never touches a window: its pictures and its end reach this thread
// as queued calls, and EventCallback runs here.
#include <memory>
#include <string>

#include "imaging/LBase.h"
#include "imaging/LBitmapBase.h"
#include "platform/core/WinTypes.h"

namespace platform {
class Window;
}  // namespace platform

namespace media {
class Movie;
}  // namespace media

namespace imaging {

class MoviePlayerWindow;

class LMultimedia : public LBase {
public:
    LMultimedia();
    ~LMultimedia() override;  // stops play, frees the movie and the window
    LMultimedia(const LMultimedia&) = delete;
    LMultimedia& operator=(const LMultimedia&) = delete;

    // Makes the object ready for a Load; a held movie is freed. Returns 1.
    int Create();
    // Opens file (mode 0: the whole movie), indexes its frames and makes
    // frame 0 the current picture. Frees a held movie first. Codes:
    // kErrorFileNotFound, kErrorFileRead, kErrorMovieFormat,
    // kErrorMovieNoPicture, kErrorMovieCodec, kErrorMovieDamaged;
    // kErrorInvalidParameter for another mode. On failure nothing is held.
    int Load(const std::string& file, int mode);
    // Stops play, forgets the movie and destroys the player window.
    int Free();
    bool IsAllocated() const;

    // Makes the player window: a child of parent at x, y, cx by cy, showing
    // the current frame fitted in with its shape kept (black around it), with
    // control id id. Of style only WS_VISIBLE counts. A window made before is
    // replaced. kErrorNoMovie without a movie, kErrorNoWindow when the
    // window cannot be made.
    int CreateWin(platform::Window* parent, int id, platform::DWORD style, int x, int y, int cx, int cy);
    // The player window's handle; 0 when there is none.
    platform::HWND GetWindow() const;

    // Frames in the movie; 0 without one.
    int GetLength() const;
    // Plays the marked clip, or from the current position to the end.
    int Play();
    // Ends play where it is; Play goes on from there.
    int Pause();
    // Ends play; the position stays (SetCurrentPos(0) rewinds).
    int Stop();
    bool IsPlaying();
    // The next Play plays frames from .. to.
    int MarkClip(int from, int to);
    // Puts exactly frame position into bitmap (24-bit, the movie's size),
    // also while playing. kErrorNoMovie, kErrorInvalidParameter (position
    // outside the movie), kErrorMovieFrame (the frame cannot be decoded);
    // the bitmap is left as it was on failure.
    int GetBitmap(LBitmapBase& bitmap, int position);
    // The frame shown last.
    int GetCurrentPos();
    // Moves to position; while playing, play goes on from there.
    int SetCurrentPos(int position);
    // 0..100; 50 plays the sound at its recorded level.
    int SetVolume(int volume);
    // -100 (left only) .. 100 (right only); 0 both alike.
    int SetBalance(int balance);
    // Only 1.0 is played; other rates give kErrorInvalidParameter.
    int SetRate(double rate);
    // Switches EventCallback on or off; returns the previous state.
    bool EnableEventCallback(bool enable);

    // The ALSA output to play on ("default" unless set; tests use their own).
    void SetSoundDevice(const std::string& device);
    // The movie under the object (for tests and the benchmark).
    media::Movie& GetMovie() { return *m_movie; }

protected:
    // Called on the user-interface thread for each event of the movie while
    // the event callback is on: code 0 when play reached the end of the clip.
    // Returns 1.
    virtual int EventCallback(int code);

private:
    class Relay;
    void OnEvent(unsigned generation, int code);

    std::unique_ptr<media::Movie> m_movie;
    std::unique_ptr<Relay> m_relay;
    std::unique_ptr<MoviePlayerWindow> m_window;
    bool m_events = false;
};

}  // namespace imaging

using imaging::LMultimedia;
