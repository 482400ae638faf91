#pragma once
// A loaded movie and its player, without any window: load, length in
// frames, exact frames at a position, play of a clip with sound, pause,
// stop and positions. The programs reach it through LMultimedia, which adds
// the player window and brings the events to the user-interface thread.
//
// Positions are frame numbers, 0 .. Length() - 1, in the order frames are
// shown. Results are kSuccess (1) or an imaging error code below 1.
//
// Thread: every call on one thread (the user-interface thread). The sinks
// are called on the playback thread while playing, on the calling thread
// otherwise; they must be safe from any thread and never touch windows.
#include <functional>
#include <memory>
#include <string>

#include "imaging/Pixels.h"
#include "media/Playback.h"

namespace media {

class FrameIndex;
class FrameReader;

class Movie {
public:
    using PictureSink = std::function<void(std::shared_ptr<const imaging::Pixels>)>;
    using EventSink = std::function<void(int code)>;
    static constexpr int kEventEnded = 0;  // play reached the end of the clip

    Movie();
    ~Movie();  // stops play
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    // Opens path, indexes its frames and decodes the first one. Frees the
    // movie held before either way. kSuccess; kErrorFileNotFound,
    // kErrorFileRead, kErrorMovieFormat, kErrorMovieNoPicture,
    // kErrorMovieCodec, kErrorMovieDamaged (no frame, or the first frame
    // does not decode).
    int Load(const std::string& path);
    // Stops play and forgets the movie.
    void Free();
    bool IsLoaded() const { return m_reader != nullptr; }

    int Length() const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Seconds of one frame, as the movie declares its rate.
    double FrameSeconds() const;

    // The picture of frame n at the movie's size. kErrorNoMovie,
    // kErrorInvalidParameter (n outside the positions), kErrorMovieFrame.
    // While playing too (a reader of its own).
    int GetFrame(int n, imaging::Pixels& out);

    // The next Play plays from..to (clamped to the positions).
    int MarkClip(int from, int to);
    // Plays the marked clip, or from the current position to the end when
    // none is marked. Already playing: nothing changes. The event sink gets
    // kEventEnded when the clip has played out; the position then stays at
    // its last frame.
    int Play();
    // Ends play and keeps the position.
    int Pause();
    // Ends play and keeps the position (callers rewind with SetCurrentPos).
    int Stop();
    bool IsPlaying();
    int GetCurrentPos();
    // Moves to frame n: while playing, play goes on from there to the end of
    // the clip; otherwise the frame is shown.
    int SetCurrentPos(int n);
    // 0..100, 50 the recorded level; -100 (left) .. 100 (right).
    int SetVolume(int volume);
    int SetBalance(int balance);

    // Where pictures and events go; set before Load.
    void SetSinks(PictureSink picture, EventSink event);
    // The view pictures are fitted into while playing.
    void SetViewSize(int width, int height);
    // The ALSA output to play on ("default" unless set).
    void SetSoundDevice(std::string device) { m_soundDevice = std::move(device); }
    // Figures of the last run of play (for tests and the benchmark).
    PlaybackStats LastStats();

private:
    void StartRun(int from);
    void EndRun();
    void Show(int n);

    std::string m_path;
    std::shared_ptr<const FrameIndex> m_index;
    std::unique_ptr<FrameReader> m_reader;
    std::unique_ptr<Playback> m_playback;
    PictureSink m_pictureSink;
    EventSink m_eventSink;
    std::string m_soundDevice = "default";
    PlaybackStats m_lastStats;
    int m_width = 0;
    int m_height = 0;
    int m_position = 0;
    int m_clipFrom = -1;
    int m_clipTo = -1;
    int m_runTo = 0;
    int m_volume = 50;
    int m_balance = 0;
    int m_viewWidth = 320;
    int m_viewHeight = 240;
};

}  // namespace media
