/*
 * Keeps one loaded movie as a path, a shared frame index and a frame reader, and plays it through
 * a playback object built anew for each run. Load fills these members together, so the other calls
 * test just one of them to know whether a movie is there. While a run exists it owns the position;
 * ending it copies position and figures back here. A run that finishes by itself is collected by
 * the next call that asks whether play is on.
 */
#include "media/Movie.h"

#include <algorithm>

#include "imaging/ErrorCodes.h"
#include "media/FrameIndex.h"
#include "media/FrameReader.h"
#include "media/MovieFile.h"

namespace media {

Movie::Movie() = default;

Movie::~Movie() { Free(); }

int Movie::Load(const std::string& path) {
    Free();
    std::unique_ptr<MovieFile> file;
    int result = MovieFile::Open(path, 1, file);
    if (result != imaging::kSuccess) return result;
    auto index = std::make_shared<FrameIndex>();
    result = index->Build(*file);
    if (result != imaging::kSuccess) return result;
    const int width = file->VideoDecoder()->width;
    const int height = file->VideoDecoder()->height;
    // The reader keeps a plain reference to the index. Moving the shared pointer into m_index
    // below leaves the index object where it is, so that reference stays good.
    auto reader = std::make_unique<FrameReader>(std::move(file), *index);
    // A movie whose first frame does not decode is damaged, not playable.
    imaging::Pixels first;
    if (reader->Read(0, first) != imaging::kSuccess) return imaging::kErrorMovieDamaged;
    // Members are set only from here on, so a load that fails earlier leaves the object empty, as
    // Free left it.
    m_path = path;
    m_index = std::move(index);
    m_reader = std::move(reader);
    m_width = width;
    m_height = height;
    m_position = 0;
    m_clipFrom = m_clipTo = -1;
    if (m_pictureSink) m_pictureSink(std::make_shared<const imaging::Pixels>(std::move(first)));
    return imaging::kSuccess;
}

void Movie::Free() {
    EndRun();
    // The reader goes before the index it refers to.
    m_reader.reset();
    m_index.reset();
    m_path.clear();
    m_width = m_height = 0;
    m_position = 0;
    m_clipFrom = m_clipTo = -1;
}

int Movie::Length() const { return m_index ? m_index->Count() : 0; }

double Movie::FrameSeconds() const { return m_index ? m_index->FrameSeconds() : 0; }

int Movie::GetFrame(int n, imaging::Pixels& out) {
    if (!m_reader) return imaging::kErrorNoMovie;
    return m_reader->Read(n, out);
}

int Movie::MarkClip(int from, int to) {
    if (!m_index) return imaging::kErrorNoMovie;
    const int last = Length() - 1;
    // Build fails when there are no frames, so last is at least 0 here. With 100 frames, marking
    // 120..50 gives 99..99.
    m_clipFrom = std::clamp(from, 0, last);
    m_clipTo = std::clamp(to, m_clipFrom, last);
    return imaging::kSuccess;
}

int Movie::Play() {
    if (!m_index) return imaging::kErrorNoMovie;
    // This also collects a finished run, which brings m_position up to date before it is read
    // below.
    if (IsPlaying()) return imaging::kSuccess;
    int from = m_position;
    m_runTo = Length() - 1;
    if (m_clipFrom >= 0) {
        from = m_clipFrom;
        m_runTo = m_clipTo;
        // A mark serves one Play; the next one starts from the current position.
        m_clipFrom = m_clipTo = -1;
    }
    StartRun(from);
    return imaging::kSuccess;
}

void Movie::StartRun(int from) {
    EndRun();
    Playback::Settings settings;
    settings.path = m_path;
    settings.index = m_index;
    // A start past the end of the run is pulled back: moving to 50 while 10..20 plays restarts at
    // 20.
    settings.from = std::clamp(from, 0, m_runTo);
    settings.to = m_runTo;
    settings.viewWidth = m_viewWidth;
    settings.viewHeight = m_viewHeight;
    settings.soundDevice = m_soundDevice;
    Playback::Sinks sinks;
    // The sinks are copied into the run, so SetSinks affects only later runs.
    sinks.picture = [sink = m_pictureSink](std::shared_ptr<const imaging::Pixels> pixels, int) {
        if (sink) sink(std::move(pixels));
    };
    sinks.ended = [sink = m_eventSink] {
        if (sink) sink(kEventEnded);
    };
    // Set after EndRun, which overwrites m_position with the old run's position.
    m_position = settings.from;
    m_playback = std::make_unique<Playback>(std::move(settings), std::move(sinks));
    m_playback->SetVolume(m_volume);
    m_playback->SetBalance(m_balance);
    m_playback->Start();
}

void Movie::EndRun() {
    if (!m_playback) return;
    m_playback->Stop();
    m_position = m_playback->Position();
    m_lastStats = m_playback->Stats();
    m_playback.reset();
}

int Movie::Pause() {
    if (!m_index) return imaging::kErrorNoMovie;
    EndRun();
    return imaging::kSuccess;
}

int Movie::Stop() { return Pause(); }

bool Movie::IsPlaying() {
    if (m_playback && m_playback->Finished()) EndRun();
    return m_playback != nullptr;
}

PlaybackStats Movie::LastStats() {
    IsPlaying();  // collects a run that has ended
    return m_lastStats;
}

int Movie::GetCurrentPos() {
    if (m_playback) return m_playback->Position();
    return m_position;
}

int Movie::SetCurrentPos(int n) {
    if (!m_index) return imaging::kErrorNoMovie;
    if (n < 0 || n >= Length()) return imaging::kErrorInvalidParameter;
    if (IsPlaying()) {
        // m_runTo is left alone, so the new run keeps the old one's end.
        StartRun(n);
    } else {
        m_position = n;
        Show(n);
    }
    return imaging::kSuccess;
}

void Movie::Show(int n) {
    if (!m_pictureSink) return;
    auto pixels = std::make_shared<imaging::Pixels>();
    // A frame that cannot be read sends nothing to the sink, though the position has already
    // moved.
    if (m_reader->Read(n, *pixels) == imaging::kSuccess) m_pictureSink(std::move(pixels));
}

int Movie::SetVolume(int volume) {
    if (volume < 0 || volume > 100) return imaging::kErrorInvalidParameter;
    m_volume = volume;
    if (m_playback) m_playback->SetVolume(volume);
    return imaging::kSuccess;
}

int Movie::SetBalance(int balance) {
    if (balance < -100 || balance > 100) return imaging::kErrorInvalidParameter;
    m_balance = balance;
    if (m_playback) m_playback->SetBalance(balance);
    return imaging::kSuccess;
}

void Movie::SetSinks(PictureSink picture, EventSink event) {
    m_pictureSink = std::move(picture);
    m_eventSink = std::move(event);
}

// A new size is used from the next StartRun; sizes not above zero are ignored.
void Movie::SetViewSize(int width, int height) {
    if (width > 0 && height > 0) {
        m_viewWidth = width;
        m_viewHeight = height;
    }
}

}  // namespace media
