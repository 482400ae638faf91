#include "capture/AviRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
}

#include "capture/AviFileOutput.h"
#include "capture/SoundSource.h"
#include "ffmpeg/FfmpegHandles.h"

namespace capture {
namespace {

constexpr std::size_t kMaxQueuedFrames = 60;
constexpr std::size_t kMaxQueuedSoundBlocks = 500;
constexpr int kQuality = 3;  // MJPEG quantiser: 2 best .. 31 worst
constexpr double kMaxRepeatSeconds = 10;
// Room kept for what the end of the file still needs: the index (16 bytes a
// packet in the first part, 8 in each OpenDML part's own) and the headers'
// last values, with a margin.
constexpr std::int64_t kIndexReserveBase = 256 * 1024;
constexpr std::int64_t kIndexBytesPerPacket = 32;
constexpr std::int64_t kChunkOverhead = 16;  // chunk header and padding
// A crash loses at most what came after the last checkpoint.
constexpr double kCheckpointSeconds = 0.5;

}  // namespace

struct AviRecorder::Codecs {
    AviFileOutput file;  // outlives the muxer that writes through it
    ffmpeg::MuxerPtr format;
    ffmpeg::CodecPtr video;
    ffmpeg::CodecPtr sound;
    ffmpeg::ScalePtr scale;
    ffmpeg::FramePtr picture;
    ffmpeg::FramePtr samples;
    ffmpeg::PacketPtr packet;
    ffmpeg::PacketPtr lastVideo;  // the last picture written, for repeats
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    int width = 0;
    int height = 0;
    double fps = 30;
    std::int64_t firstUs = -1;
    std::int64_t lastPts = -1;
    std::int64_t soundPts = 0;
    std::int64_t packets = 0;  // written, for the index reserve
    std::int64_t videoPackets = 0;
    std::int64_t checkpointAt = 0;  // video packets at the last checkpoint
    bool failed = false;
    std::string stopReason;

    // Sends one frame (or null to flush) and writes every packet it gives back.
    bool Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
        if (avcodec_send_frame(codec, frame) < 0) return false;
        for (;;) {
            const int result = avcodec_receive_packet(codec, packet.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
            if (result < 0) return false;
            if (stream == videoStream) {
                lastVideo.reset(av_packet_clone(packet.get()));
                if (!lastVideo) return false;
            }
            if (!Write(codec, stream, packet.get())) return false;
        }
    }

    // A packet goes out only when there is room for it and for the index
    // behind it; otherwise the recording ends before it.
    bool Write(AVCodecContext* codec, AVStream* stream, AVPacket* out) {
        if (!file.Claim(out->size + kChunkOverhead, kIndexReserveBase + kIndexBytesPerPacket * (packets + 1))) {
            stopReason = "the disk is full";
            return false;
        }
        av_packet_rescale_ts(out, codec->time_base, stream->time_base);
        out->stream_index = stream->index;
        if (av_interleaved_write_frame(format.get(), out) < 0 || file.WriteFailed()) {
            stopReason = "writing the file failed";
            return false;
        }
        ++packets;
        if (stream == videoStream && ++videoPackets - checkpointAt >= static_cast<std::int64_t>(fps * kCheckpointSeconds))
            Checkpoint();
        return true;
    }

    // Everything queued in the muxer goes out, then the headers get the
    // counts so far: the file reads with its length if the program dies now.
    void Checkpoint() {
        checkpointAt = videoPackets;
        if (av_interleaved_write_frame(format.get(), nullptr) < 0) return;
        std::vector<std::uint32_t> lengths{static_cast<std::uint32_t>(videoPackets)};
        if (sound) lengths.push_back(static_cast<std::uint32_t>(soundPts));
        file.Checkpoint(lengths, static_cast<std::uint32_t>(videoPackets));
    }

    // Frames the camera missed repeat the last picture: every MJPEG packet
    // stands alone, so a copy of the last one is a whole frame. Gaps longer
    // than kMaxRepeatSeconds are left as gaps.
    bool FillGap(std::int64_t upTo) {
        if (!lastVideo || upTo - lastPts - 1 > static_cast<std::int64_t>(fps * kMaxRepeatSeconds)) return true;
        for (std::int64_t pts = lastPts + 1; pts < upTo; ++pts) {
            ffmpeg::PacketPtr copy(av_packet_clone(lastVideo.get()));
            if (!copy) return false;
            copy->pts = copy->dts = pts;
            copy->duration = 1;
            if (!Write(video.get(), videoStream, copy.get())) return false;
        }
        return true;
    }

    bool WriteVideo(const Frame& frame) {
        // The picture's place in time follows the clock, so dropped or slow
        // frames keep the film's length right.
        if (firstUs < 0) firstUs = frame.timeUs;
        std::int64_t pts = std::llround(static_cast<double>(frame.timeUs - firstUs) * fps / 1e6);
        pts = std::max(pts, lastPts + 1);
        if (!FillGap(pts)) return false;
        lastPts = pts;
        if (av_frame_make_writable(picture.get()) < 0) return false;
        // Bottom-up rows: start at the last row and walk backwards.
        const int stride = width * 3;
        const std::uint8_t* source[1] = {frame.bgr.data() + static_cast<std::size_t>(stride) * (height - 1)};
        const int strides[1] = {-stride};
        sws_scale(scale.get(), source, strides, 0, height, picture->data, picture->linesize);
        picture->pts = pts;
        return Encode(video.get(), videoStream, picture.get());
    }

    bool WriteSound(const std::vector<std::int16_t>& block) {
        if (block.empty()) return true;
        samples->nb_samples = static_cast<int>(block.size());
        if (av_frame_get_buffer(samples.get(), 0) < 0) return false;
        std::copy(block.begin(), block.end(), reinterpret_cast<std::int16_t*>(samples->data[0]));
        samples->pts = soundPts;
        soundPts += samples->nb_samples;
        const bool ok = Encode(sound.get(), soundStream, samples.get());
        av_frame_unref(samples.get());
        samples->format = AV_SAMPLE_FMT_S16;
        samples->sample_rate = SoundSource::kSampleRate;
        av_channel_layout_default(&samples->ch_layout, 1);
        return ok;
    }
};

AviRecorder::AviRecorder() = default;

AviRecorder::~AviRecorder() { Finish(); }

bool AviRecorder::Open(const std::string& path, int width, int height, double fps, bool sound) {
    Finish();
    m_error.clear();
    if (width < 16 || height < 16 || width % 2 || height % 2 || !(fps > 0)) {
        m_error = "unsupported frame size or rate";
        return false;
    }
    auto c = std::make_unique<Codecs>();
    c->width = width;
    c->height = height;
    c->fps = fps;
    AVFormatContext* format = nullptr;
    int result = avformat_alloc_output_context2(&format, nullptr, "avi", path.c_str());
    c->format.reset(format);
    if (result < 0) return m_error = ffmpeg::ErrorText("avi muxer", result), false;

    const AVCodec* mjpeg = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!mjpeg) return m_error = "no MJPEG encoder", false;
    c->video.reset(avcodec_alloc_context3(mjpeg));
    const AVRational rate = av_d2q(fps, 1001);
    c->video->width = width;
    c->video->height = height;
    // Full-range 4:2:0, as JPEG has it.
    c->video->pix_fmt = AV_PIX_FMT_YUV420P;
    c->video->color_range = AVCOL_RANGE_JPEG;
    c->video->time_base = av_inv_q(rate);
    c->video->framerate = rate;
    c->video->flags |= AV_CODEC_FLAG_QSCALE;
    c->video->global_quality = FF_QP2LAMBDA * kQuality;
    if (c->format->oformat->flags & AVFMT_GLOBALHEADER) c->video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((result = avcodec_open2(c->video.get(), mjpeg, nullptr)) < 0)
        return m_error = ffmpeg::ErrorText("MJPEG encoder", result), false;
    c->videoStream = avformat_new_stream(c->format.get(), nullptr);
    if (!c->videoStream) return m_error = "no stream", false;
    c->videoStream->time_base = c->video->time_base;
    avcodec_parameters_from_context(c->videoStream->codecpar, c->video.get());

    if (sound) {
        const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        if (!pcm) return m_error = "no PCM encoder", false;
        c->sound.reset(avcodec_alloc_context3(pcm));
        c->sound->sample_fmt = AV_SAMPLE_FMT_S16;
        c->sound->sample_rate = SoundSource::kSampleRate;
        av_channel_layout_default(&c->sound->ch_layout, 1);
        c->sound->time_base = AVRational{1, SoundSource::kSampleRate};
        if ((result = avcodec_open2(c->sound.get(), pcm, nullptr)) < 0)
            return m_error = ffmpeg::ErrorText("PCM encoder", result), false;
        c->soundStream = avformat_new_stream(c->format.get(), nullptr);
        if (!c->soundStream) return m_error = "no stream", false;
        c->soundStream->time_base = c->sound->time_base;
        avcodec_parameters_from_context(c->soundStream->codecpar, c->sound.get());
        c->samples.reset(av_frame_alloc());
        c->samples->format = AV_SAMPLE_FMT_S16;
        c->samples->sample_rate = SoundSource::kSampleRate;
        av_channel_layout_default(&c->samples->ch_layout, 1);
    }

    c->picture.reset(av_frame_alloc());
    c->picture->format = AV_PIX_FMT_YUV420P;
    c->picture->color_range = AVCOL_RANGE_JPEG;
    c->picture->width = width;
    c->picture->height = height;
    c->packet.reset(av_packet_alloc());
    c->scale.reset(sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, AV_PIX_FMT_YUV420P,
                                  SWS_POINT, nullptr, nullptr, nullptr));
    if (!c->picture || !c->packet || !c->scale || av_frame_get_buffer(c->picture.get(), 0) < 0)
        return m_error = "out of memory", false;
    const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
    sws_setColorspaceDetails(c->scale.get(), bt601, 1, bt601, 1, 0, 1 << 16, 1 << 16);

    if (!c->file.Open(path, m_error)) return false;
    c->format->pb = c->file.Context();
    c->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if ((result = avformat_write_header(c->format.get(), nullptr)) < 0)
        return m_error = ffmpeg::ErrorText("AVI header", result), false;
    if (!c->file.FindHeaderFields()) std::fprintf(stderr, "capture: %s: no header fields for checkpoints\n", path.c_str());

    {
        std::lock_guard lock(m_mutex);
        m_codecs = std::move(c);
        m_stop = false;
        m_stopped = false;
        m_framesWritten = 0;
    }
    m_thread = std::thread([this] { Run(); });
    return true;
}

void AviRecorder::PushVideo(FramePtr frame) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_codecs || m_stop || m_stopped || m_video.size() >= kMaxQueuedFrames) return;
        if (!frame || frame->width != m_codecs->width || frame->height != m_codecs->height) return;
        m_video.push_back(std::move(frame));
    }
    m_wake.notify_one();
}

void AviRecorder::PushSound(std::vector<std::int16_t> samples) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_codecs || !m_codecs->sound || m_stop || m_stopped || m_sound.size() >= kMaxQueuedSoundBlocks) return;
        m_sound.push_back(std::move(samples));
    }
    m_wake.notify_one();
}

void AviRecorder::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_video.empty() || !m_sound.empty(); });
        if (m_video.empty() && m_sound.empty()) break;  // stopping, all written
        FramePtr frame;
        std::vector<std::int16_t> block;
        if (!m_video.empty()) {
            frame = std::move(m_video.front());
            m_video.pop_front();
        }
        if (!m_sound.empty()) {
            block = std::move(m_sound.front());
            m_sound.pop_front();
        }
        lock.unlock();
        Codecs& c = *m_codecs;
        const bool wasFailed = c.failed;
        if (!c.failed && frame) c.failed = !c.WriteVideo(*frame);
        if (!c.failed && !block.empty()) c.failed = !c.WriteSound(block);
        lock.lock();
        if (frame && !c.failed) ++m_framesWritten;
        if (c.failed && !wasFailed) {
            // Nothing more is taken; the owner finishes the file.
            m_video.clear();
            m_sound.clear();
            m_stopped = true;
            if (m_onStopped) {
                lock.unlock();
                m_onStopped();
                lock.lock();
            }
        }
    }
}

bool AviRecorder::Finish() {
    std::unique_ptr<Codecs> codecs;
    {
        std::lock_guard lock(m_mutex);
        if (!m_codecs) return m_error.empty();
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();
    {
        // The capture thread may still hold the recorder and push: it sees
        // m_stop or no codecs, never a half-closed file.
        std::lock_guard lock(m_mutex);
        codecs = std::move(m_codecs);
        m_video.clear();
        m_sound.clear();
    }
    Codecs& c = *codecs;
    if (!c.failed) {
        c.failed = !c.Encode(c.video.get(), c.videoStream, nullptr);
        if (!c.failed && c.sound) c.failed = !c.Encode(c.sound.get(), c.soundStream, nullptr);
    }
    // The index and the headers' sizes fit in the room kept for them.
    const bool closed = av_write_trailer(c.format.get()) >= 0 && c.file.Close();
    if (!c.stopReason.empty()) m_error = c.stopReason;
    if (!closed && m_error.empty()) m_error = "closing the file failed";
    return closed && c.stopReason.empty();
}

std::int64_t AviRecorder::FramesWritten() const {
    std::lock_guard lock(m_mutex);
    return m_framesWritten;
}

}  // namespace capture
