/*
 * Runs the whole of play in one loop on one thread: write sound, read the clock, hand on the
 * pictures that are due, then read a packet or sleep briefly. Decoded frames go through onPicture
 * into the picture queue and through onSound into pending, where pendingEnd ties the samples to
 * movie time. The sound stream must be opened before the seek, and the clock started after it.
 * Stop sets m_stop under the mutex that Wait sleeps on, so a sleeping loop ends at once. Volume,
 * balance and position cross threads as atomics.
 */
#include "media/Playback.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "imaging/ErrorCodes.h"
#include "media/FrameConverter.h"
#include "media/FrameIndex.h"
#include "media/MovieFile.h"
#include "media/PlayClock.h"
#include "media/SoundConverter.h"
#include "media/SoundOutput.h"

namespace media {
namespace {

constexpr std::size_t kMaxQueuedPictures = 24;  // decoded ahead, at view size
constexpr double kWantSound = 0.5;              // keep this much sound decoded ahead
constexpr double kMaxPendingSound = 4.0;        // and never more than this
constexpr double kSoundLead = 0.3;              // sound written ahead of the system clock beyond the device buffer
constexpr double kTolerance = 0.03;             // sound time stamps may wobble this much

// May still return AV_NOPTS_VALUE; onSound then places the sound directly after what it already
// has.
std::int64_t FramePts(const AVFrame* frame) {
    return frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
}

// The largest size of the picture's shape (sample aspect applied) inside the view.
void FitSize(const AVCodecContext* video, int viewWidth, int viewHeight, int& width, int& height) {
    double aspect = static_cast<double>(video->width) / video->height;
    if (video->sample_aspect_ratio.num > 0 && video->sample_aspect_ratio.den > 0)
        aspect *= av_q2d(video->sample_aspect_ratio);
    // Width is tried first. For 720x576 with sample aspect 16:15 the shape is 1.333; in a 320x200
    // view the height would be 240, so it becomes 200 and the width 267.
    width = viewWidth;
    height = static_cast<int>(std::lround(viewWidth / aspect));
    if (height > viewHeight) {
        height = viewHeight;
        width = static_cast<int>(std::lround(viewHeight * aspect));
    }
    // An extremely flat or narrow picture could round to 0.
    width = std::max(width, 1);
    height = std::max(height, 1);
}

struct Picture {
    double time;
    int number;
    std::shared_ptr<const imaging::Pixels> pixels;
};

}  // namespace

// m_position is read from m_settings, so m_settings must stay declared before it.
Playback::Playback(Settings settings, Sinks sinks)
    : m_settings(std::move(settings)), m_sinks(std::move(sinks)), m_position(m_settings.from) {}

Playback::~Playback() { Stop(); }

// The thread stays joinable after Main returns, so a second call does nothing. m_stop is not
// cleared again: an object serves one run.
void Playback::Start() {
    if (!m_thread.joinable()) m_thread = std::thread([this] { Main(); });
}

void Playback::Stop() {
    {
        // Without the lock the flag could change between Wait's test and its sleep, and the
        // wake-up would be lost.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

// Returns true while play may go on. With 0 it only looks at the flag and does not sleep.
bool Playback::Wait(double seconds) {
    std::unique_lock lock(m_mutex);
    if (seconds > 0) m_wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_stop; });
    return !m_stop;
}

void Playback::Main() {
    const FrameIndex& index = *m_settings.index;
    std::unique_ptr<MovieFile> file;
    // The inner max keeps the upper bound at 0 for an empty index, since clamp needs its bounds in
    // order.
    const int from = std::clamp(m_settings.from, 0, std::max(index.Count() - 1, 0));
    const int to = std::clamp(m_settings.to, from, std::max(index.Count() - 1, 0));
    if (index.Count() == 0 || MovieFile::Open(m_settings.path, 0, file) != imaging::kSuccess) {
        // The file went away since it was loaded: the run ends at once.
        m_finished = true;
        if (m_sinks.ended) m_sinks.ended();
        return;
    }
    AVCodecContext* video = file->VideoDecoder();
    const double start = index.SecondsOf(from);
    // The last frame stays up for its full length, so the run ends one frame after its start.
    const double end = index.SecondsOf(to) + index.FrameSeconds();

    SoundOutput sound;
    std::unique_ptr<SoundConverter> converter;
    // Asking for the decoder also lets the sound packets through, so this comes before SeekTo.
    AVCodecContext* audio = file->AudioDecoder();
    double audioBase = 0;
    if (audio) {
        audioBase = av_q2d(file->Format()->streams[file->AudioIndex()]->time_base);
        // More than two channels are mixed down to two. The device may settle on another rate or
        // channel count, so the converter is made from what it reports.
        const int channels = std::clamp(audio->ch_layout.nb_channels, 1, 2);
        if (sound.Open(m_settings.soundDevice, audio->sample_rate, channels))
            converter = std::make_unique<SoundConverter>(sound.Rate(), sound.Channels());
    }
    bool soundOn = converter != nullptr;
    m_stats.sound = soundOn;
    m_stats.soundRate = soundOn ? sound.Rate() : 0;
    m_stats.soundChannels = soundOn ? sound.Channels() : 0;
    // Without sound, 1 stands in for channels and rate so that unwritten() does not divide by
    // zero.
    const int channels = soundOn ? sound.Channels() : 1;
    const double rate = soundOn ? sound.Rate() : 1;
    const double soundBuffer = soundOn ? static_cast<double>(sound.BufferFrames()) / rate : 0;

    // Decoding has to begin at a key frame; onPicture drops the pictures between it and the first
    // one wanted. A negative answer becomes entry 0.
    file->SeekTo(index, std::max(index.KeyFor(index.SourceOf(from)), 0));
    PlayClock clock;
    // Started after opening and seeking, so that their time does not count as played. SetSound
    // must follow, because Start clears the rate.
    clock.Start(start);
    if (soundOn) clock.SetSound(start, sound.Rate());

    int fitWidth = 0;
    int fitHeight = 0;
    FitSize(video, m_settings.viewWidth, m_settings.viewHeight, fitWidth, fitHeight);
    FrameConverter pictureConverter;
    std::deque<Picture> pictures;
    std::vector<std::int16_t> pending;  // converted sound, interleaved
    std::size_t written = 0;            // samples of pending already written
    double pendingEnd = start;          // movie time just after the last pending sample
    bool videoDone = false;
    bool readDone = false;
    ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
    ffmpeg::FramePtr frame = ffmpeg::NewFrame();
    std::vector<std::int16_t> converted;
    std::vector<std::int16_t> scratch;

    auto onPicture = [&](AVFrame* f) {
        // Here pts is used as a frame number of the index, not as a time. The clamp keeps it
        // within int, and a missing pts becomes -1, which the next line drops.
        const int number = static_cast<int>(std::clamp<std::int64_t>(f->pts, -1, index.Count()));
        if (number < from || videoDone) return;  // before the run, or a picture the index does not count
        // Decoders give pictures in display order, so once a later one comes, the last one wanted
        // will not.
        if (number > to) {
            videoDone = true;
            return;
        }
        auto pixels = std::make_shared<imaging::Pixels>();
        if (pictureConverter.Convert(f, *pixels, fitWidth, fitHeight))
            pictures.push_back({index.SecondsOf(number), number, std::move(pixels)});
        if (number == to) videoDone = true;
    };
    auto onSound = [&](AVFrame* f) {
        converted.clear();
        if (!converter->Convert(f, converted)) return;
        const long count = static_cast<long>(converted.size()) / channels;
        const std::int64_t pts = FramePts(f);
        const double t = pts != AV_NOPTS_VALUE ? static_cast<double>(pts) * audioBase : pendingEnd;
        if (t > pendingEnd + kTolerance && t < end) {
            // A gap in the sound (or sound that starts late) is silence, so
            // the sound after it keeps its place against the picture.
            const long silence = std::lround(std::min(t - pendingEnd, kMaxPendingSound) * rate);
            pending.insert(pending.end(), static_cast<std::size_t>(silence * channels), 0);
            pendingEnd += static_cast<double>(silence) / rate;
        }
        long skip = 0;  // sound before the start of the run, or repeated
        // Since pendingEnd begins at the start of the run, this also cuts the sound between the
        // key frame and that start. With pendingEnd 10.0, t 9.9 and 48000 Hz, up to 4800 sample
        // frames go, so a frame of 1024 is skipped whole.
        if (pendingEnd - t > kTolerance) skip = std::min(count, std::lround((pendingEnd - t) * rate));
        long keep = count - skip;
        if (pendingEnd + static_cast<double>(keep) / rate > end)
            keep = std::clamp(std::lround((end - pendingEnd) * rate), 0L, keep);
        pending.insert(pending.end(), converted.begin() + skip * channels, converted.begin() + (skip + keep) * channels);
        pendingEnd += static_cast<double>(keep) / rate;
    };
    auto drain = [&](AVCodecContext* codec, bool isVideo) {
        while (avcodec_receive_frame(codec, frame.get()) >= 0) {
            if (isVideo) {
                onPicture(frame.get());
            } else {
                onSound(frame.get());
            }
            av_frame_unref(frame.get());
        }
    };
    // Seconds of converted sound that the device has not taken yet.
    auto unwritten = [&] { return static_cast<double>(pending.size() - written) / channels / rate; };

    bool ended = false;
    while (Wait(0)) {
        // Sound first: the device must never wait on the picture.
        if (soundOn && written < pending.size()) {
            // Measured by the system clock, so that a sink which takes sound faster than real time
            // is not fed the whole movie at once. With a buffer of 0.2 s, writing stops 0.5 s
            // ahead.
            const double limit = clock.SystemNow() + soundBuffer + kSoundLead;
            const double at = pendingEnd - unwritten();
            if (at < limit) {
                // The 1 added keeps the rounding from asking for nothing while there is still room
                // below the limit.
                const long want = std::min({static_cast<long>(pending.size() - written) / channels,
                                            std::lround((limit - at) * rate) + 1, sound.BufferFrames()});
                // The gain goes on a copy: what the device does not take now
                // is gained when it is written, with the volume of that time.
                scratch.assign(pending.begin() + static_cast<std::ptrdiff_t>(written),
                               pending.begin() + static_cast<std::ptrdiff_t>(written + static_cast<std::size_t>(want * channels)));
                converter->Gain(scratch.data(), want, m_volume.load(), m_balance.load());
                const long took = sound.Write(scratch.data(), want);
                if (took < 0) {
                    soundOn = false;  // the device failed: the picture plays on by the clock
                } else {
                    // The device may take less than offered, or nothing; the rest stays in pending
                    // for a later turn.
                    written += static_cast<std::size_t>(took * channels);
                    m_stats.soundFrames += took;
                }
            }
            // Erasing moves the tail down, so it waits until more than 65536 samples are written
            // and they outnumber those left to move.
            if (written > (1u << 16) && written * 2 > pending.size()) {
                pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(written));
                written = 0;
            }
        }
        const double now = soundOn ? clock.Now(sound.Played(), sound.Running()) : clock.Now(0, false);
        // Only the newest picture that is due is shown. With pictures at 1.00, 1.04 and 1.08 and
        // the clock at 1.05, the first is dropped, the second is shown 0.01 s late and the third
        // waits.
        while (!pictures.empty() && pictures.front().time <= now) {
            if (pictures.size() > 1 && pictures[1].time <= now) {
                pictures.pop_front();
                ++m_stats.dropped;
                continue;
            }
            m_stats.worstLate = std::max(m_stats.worstLate, now - pictures.front().time);
            ++m_stats.shown;
            m_position = pictures.front().number;
            if (m_sinks.picture) m_sinks.picture(std::move(pictures.front().pixels), pictures.front().number);
            pictures.pop_front();
        }
        const bool soundDone = !audio || !soundOn || pendingEnd >= end - kTolerance;
        if (!readDone && (videoDone && soundDone)) readDone = true;
        // Reading goes on below 3 pictures or half a second of sound. Where sound lies far behind
        // the pictures in the file, pictures may pile up to the queue limit while it is searched
        // for.
        const bool wantRead = !readDone && pictures.size() < kMaxQueuedPictures && unwritten() < kMaxPendingSound &&
                              (pictures.size() < 3 || (soundOn && unwritten() < kWantSound));
        if (wantRead) {
            if (!file->ReadPacket(packet.get())) {
                // A null packet makes the decoder give out the frames it still holds back; without
                // it the last pictures would be missing.
                avcodec_send_packet(video, nullptr);
                drain(video, true);
                if (audio) {
                    avcodec_send_packet(audio, nullptr);
                    if (soundOn) drain(audio, false);
                }
                readDone = true;
            } else if (packet->stream_index == file->VideoIndex()) {
                // Ordinal() speaks of the packet just read, so it must be asked before the next
                // ReadPacket. A packet that Stamp refuses is not decoded.
                if (!videoDone && index.Stamp(packet.get(), file->Ordinal()) && avcodec_send_packet(video, packet.get()) >= 0)
                    drain(video, true);
            } else if (soundOn && packet->stream_index == file->AudioIndex()) {
                if (avcodec_send_packet(audio, packet.get()) >= 0) drain(audio, false);
            }
            av_packet_unref(packet.get());
            // The next turn starts without sleeping, yet still serves sound and due pictures
            // between two packets.
            continue;
        }
        // The device should have played out too, but one second past the end is the longest it is
        // waited for.
        if (readDone && pictures.empty() && written >= pending.size() && now >= end &&
            (!soundOn || sound.Delay() == 0 || now >= end + 1.0)) {
            ended = true;
            break;
        }
        // At most 10 ms, so that the sound buffer is topped up even when the next picture is far
        // off.
        const double next = pictures.empty() ? 0.01 : std::clamp(pictures.front().time - now, 0.0, 0.01);
        if (!Wait(next)) break;
    }
    // A run that was stopped skips this. m_finished is set before the call, so that the sink
    // already sees Finished() as true.
    if (ended) {
        m_position = to;
        m_finished = true;
        if (m_sinks.ended) m_sinks.ended();
    }
}

}  // namespace media
