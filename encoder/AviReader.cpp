/*
 * Turns an AVI into encoder-ready items on a FrameQueue. Open checks the container and builds the
 * decoders; Run then reads packets, and Decode passes the frames they yield to OnVideoFrame or
 * OnAudioFrame. The newest picture waits in m_held until the next one's output slot is known, so a
 * slow source repeats pictures and a fast one loses some. Sound goes through the resampler into
 * m_fifo and leaves in blocks of one fixed size. After the last packet Run drains the decoders,
 * then the held picture, then the FIFO, and closes the queue.
 */
#include "AviReader.h"

#include <algorithm>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

namespace encoder {
namespace {

struct DictionaryFreer {
    void operator()(AVDictionary* d) const { av_dict_free(&d); }
};

// Full-range JPEG formats become their plain twins with the range said
// separately, the way the scaler wants them.
AVPixelFormat PlainFormat(AVPixelFormat format, bool& fullRange) {
    fullRange = true;
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P: return AV_PIX_FMT_YUV411P;
    default: fullRange = false; return format;
    }
}

// Returns an opened decoder for the stream, or null when there is no decoder for its codec, its
// parameters are refused or opening fails.
ffmpeg::CodecPtr OpenDecoder(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    ffmpeg::CodecPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0) return nullptr;
    // Tells the decoder the unit of the packets' timestamps.
    context->pkt_timebase = stream->time_base;
    context->thread_count = 0;  // as many as the codec finds useful
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
    return context;
}

// Uncompressed pictures have no size of their own: the header's size decides
// how their bytes are read. The limit allows any row padding up to 16 bytes;
// a larger picture means the header lies about the format. 0: no limit.
int RawFrameLimit(const AVCodecContext& video) {
    if (video.codec_id != AV_CODEC_ID_RAWVIDEO || video.pix_fmt == AV_PIX_FMT_NONE) return 0;
    // A 24-bit picture 322 pixels wide is counted as 336 wide, so a row may take 336 * 3 = 1008
    // bytes where its pixels fill 966.
    const int limit = av_image_get_buffer_size(video.pix_fmt, FFALIGN(video.width, 16), video.height, 16);
    return std::max(limit, 0);
}

}  // namespace

AviReader::~AviReader() = default;

EncodeResult AviReader::Open(const std::string& path, std::unique_ptr<AviReader>& reader) {
    reader.reset();
    // Built in a local pointer, so the caller's reader stays null on every failure.
    std::unique_ptr<AviReader> self(new AviReader());
    // "file:" keeps a name with a colon from being read as another protocol;
    // the whitelist keeps the demuxer from opening anything but local files.
    AVDictionary* raw = nullptr;
    av_dict_set(&raw, "protocol_whitelist", "file", 0);
    std::unique_ptr<AVDictionary, DictionaryFreer> options(raw);
    AVFormatContext* input = nullptr;
    const std::string url = "file:" + path;
    // avformat_open_input frees the dictionary it is given and puts one with the unused options in
    // its place, so ownership is given up for the call and taken back after it.
    raw = options.release();
    const int opened = avformat_open_input(&input, url.c_str(), av_find_input_format("avi"), &raw);
    options.reset(raw);
    if (opened < 0) return EncodeResult::NotAMovie;
    // From here an early return closes the input along with self; after a failed open FFmpeg has
    // already freed it.
    self->m_input.reset(input);
    if (avformat_find_stream_info(input, nullptr) < 0) return EncodeResult::NotAMovie;

    self->m_videoIndex = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (self->m_videoIndex < 0) return EncodeResult::NotAMovie;
    const AVStream* video = input->streams[self->m_videoIndex];
    self->m_video = OpenDecoder(video);
    if (!self->m_video) return EncodeResult::UnreadableStream;

    SourceInfo& info = self->m_info;
    info.width = self->m_video->width;
    info.height = self->m_video->height;
    // The fallback rate can be zero as well, which is why the conversions below test rate.num
    // before inverting it.
    AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
    info.frameRate = {rate.num, rate.den};
    info.aspect = video->sample_aspect_ratio.num > 0 ? video->sample_aspect_ratio : self->m_video->sample_aspect_ratio;
    if (video->nb_frames > 0) {
        info.totalFrames = static_cast<int>(std::min<std::int64_t>(video->nb_frames, INT32_MAX));
    } else if (input->duration > 0 && rate.num > 0) {
        // The duration is in microseconds: 10 seconds at 15 frames a second is 10000000 units of
        // 1/1000000, which becomes 150 units of 1/15.
        info.totalFrames = static_cast<int>(av_rescale_q(input->duration, AVRational{1, AV_TIME_BASE}, av_inv_q(rate)));
    }
    self->m_rawFrameLimit = RawFrameLimit(*self->m_video);
    // The floor of 1 keeps made-up timestamps moving forward when the time base is coarser than
    // one frame.
    if (rate.num > 0) self->m_frameDuration = std::max<std::int64_t>(1, av_rescale_q(1, av_inv_q(rate), video->time_base));
    self->OpenAudio();
    reader = std::move(self);
    return EncodeResult::Ok;
}

// Sets m_audio and the sound fields only once the decoder is open and reports a usable rate and
// channel count. A false result leaves m_audio null, which later code takes to mean that there is
// no sound; Open ignores the result and keeps the movie.
bool AviReader::OpenAudio() {
    const int index = av_find_best_stream(m_input.get(), AVMEDIA_TYPE_AUDIO, -1, m_videoIndex, nullptr, 0);
    if (index < 0) return false;
    // Sound that cannot be decoded is left out rather than failing the movie.
    ffmpeg::CodecPtr audio = OpenDecoder(m_input->streams[index]);
    if (!audio || audio->sample_rate <= 0 || audio->ch_layout.nb_channels <= 0) return false;
    m_audioIndex = index;
    m_info.hasAudio = true;
    m_info.sampleRate = audio->sample_rate;
    m_info.channels = audio->ch_layout.nb_channels;
    m_audio = std::move(audio);
    return true;
}

// Reads packets until the end, an error or a cancel, then drains what is still held, a phase that
// is skipped once result is not Ok. Both returns close the queue first, since the other thread
// keeps popping until it learns that nothing more will come.
EncodeResult AviReader::Run(const OutputFormat& output, FrameQueue<MediaItem>& queue, const std::atomic<bool>& cancel) {
    m_output = output;
    m_queue = &queue;
    m_decoded = ffmpeg::NewFrame();
    ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
    if (!m_decoded || !packet) {
        queue.Close();
        return EncodeResult::EncoderFailed;
    }
    if (m_audio) {
        AVChannelLayout layout;
        av_channel_layout_default(&layout, output.channels);
        SwrContext* resample = nullptr;
        const bool ready =
            swr_alloc_set_opts2(&resample, &layout, AV_SAMPLE_FMT_S16, output.sampleRate, &m_audio->ch_layout,
                                m_audio->sample_fmt, m_audio->sample_rate, 0, nullptr) >= 0;
        m_resample.reset(resample);
        // Starts with room for four blocks; FFmpeg's FIFO grows by itself when more is written.
        m_fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_S16, output.channels, output.audioFrameSize * 4));
        if (!ready || swr_init(m_resample.get()) < 0 || !m_fifo) {
            m_audio.reset();  // play it safe: the picture without sound
        }
    }

    EncodeResult result = EncodeResult::Ok;
    bool readError = false;
    while (result == EncodeResult::Ok) {
        if (cancel.load(std::memory_order_relaxed)) {
            result = EncodeResult::Cancelled;
            break;
        }
        const int read = av_read_frame(m_input.get(), packet.get());
        if (read == AVERROR_EOF) break;
        if (read < 0) {
            readError = true;
            break;
        }
        if (packet->stream_index == m_videoIndex) {
            // Unlike a damaged packet, which is skipped, an oversized raw picture ends the run.
            const bool lying = m_rawFrameLimit > 0 && packet->size > m_rawFrameLimit;
            result = lying ? EncodeResult::UnreadableStream : Decode(m_video.get(), packet.get(), true);
        } else if (m_audio && packet->stream_index == m_audioIndex) {
            result = Decode(m_audio.get(), packet.get(), false);
        }
        // Each read hands over a new reference, so the packet is released even when it belongs to
        // a stream nobody decodes.
        av_packet_unref(packet.get());
    }
    // A null packet makes the decoder give out the pictures it still keeps back for reordering;
    // they must arrive before the end of the last one is worked out.
    if (result == EncodeResult::Ok) result = Decode(m_video.get(), nullptr, true);
    if (result == EncodeResult::Ok && m_audio) result = Decode(m_audio.get(), nullptr, false);
    if (result == EncodeResult::Ok && m_decodedFrames == 0) result = EncodeResult::UnreadableStream;
    // A read error after some pictures is the end of a cut-off recording;
    // before any picture it means the stream cannot be read at all.
    if (result == EncodeResult::Ok && readError && m_decodedFrames == 0) result = EncodeResult::UnreadableStream;
    if (result == EncodeResult::Ok && m_held) {
        // The last picture has no successor to end it, so it lasts one source frame beyond its
        // timestamp. With a time base of 1/15, a frame duration of 1, a first pts of 0 and a last
        // of 9, the end is 10/15 of a second, slot 20 at 30 output frames a second. The max below
        // grants at least one slot.
        const std::int64_t end = av_rescale_q_rnd(m_lastPts + m_frameDuration - m_firstPts,
                                                  m_input->streams[m_videoIndex]->time_base,
                                                  AVRational{output.frameRate.den, output.frameRate.num},
                                                  static_cast<AVRounding>(AV_ROUND_NEAR_INF));
        if (!EmitHeld(std::max(end, m_nextSlot + 1))) result = EncodeResult::Cancelled;
    }
    // Has to follow the sound decoder's drain, or its last samples would come after the block
    // padded with silence.
    if (result == EncodeResult::Ok && m_audio && !PushAudioBlocks(true)) result = EncodeResult::Cancelled;
    queue.Close();
    return result;
}

// Sends one packet, then receives until the codec wants more input, since a packet may yield no
// frame or several. Decoding errors also end in Ok; Cancelled means that a handler could not push
// to the queue.
EncodeResult AviReader::Decode(AVCodecContext* codec, const AVPacket* packet, bool video) {
    // A damaged packet is skipped: webcam recordings lose the odd frame.
    if (avcodec_send_packet(codec, packet) < 0 && packet) return EncodeResult::Ok;
    for (;;) {
        const int received = avcodec_receive_frame(codec, m_decoded.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return EncodeResult::Ok;
        if (received < 0) return EncodeResult::Ok;
        const bool pushed = video ? OnVideoFrame(m_decoded.get()) : OnAudioFrame(m_decoded.get());
        av_frame_unref(m_decoded.get());
        if (!pushed) return EncodeResult::Cancelled;
    }
}

// Gives the picture a slot on the output time line and makes it the held one. False means that the
// queue refused the picture before it.
bool AviReader::OnVideoFrame(AVFrame* frame) {
    std::int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = m_lastPts == AV_NOPTS_VALUE ? 0 : m_lastPts + m_frameDuration;
    // Timestamps must rise strictly: with a frame duration of 1, a second picture at 5 is moved to
    // 6.
    if (m_lastPts != AV_NOPTS_VALUE && pts <= m_lastPts) pts = m_lastPts + m_frameDuration;
    if (m_firstPts == AV_NOPTS_VALUE) m_firstPts = pts;
    m_lastPts = pts;
    // Times count from the first picture, so the output starts at slot 0. With a time base of 1/15
    // and 30 output frames a second, a pts 3 after the first maps to slot 6.
    const std::int64_t slot =
        av_rescale_q_rnd(pts - m_firstPts, m_input->streams[m_videoIndex]->time_base,
                         AVRational{m_output.frameRate.den, m_output.frameRate.num}, static_cast<AVRounding>(AV_ROUND_NEAR_INF));
    // The held picture fills the slots up to this one; a picture that gets
    // no slot (a faster source) is dropped here.
    if (m_held && slot > m_nextSlot && !EmitHeld(slot)) return false;
    ffmpeg::FramePtr converted;
    if (!ConvertPicture(frame, converted)) return true;  // an odd frame is skipped like a damaged packet
    // Counted after EmitHeld, so an item's sourceFrames includes its own picture but not the one
    // that displaced it.
    ++m_decodedFrames;
    m_held = std::move(converted);
    return true;
}

// Hands the held picture on once with a repeat count: with m_nextSlot 4 and endSlot 7, one item
// covers slots 4, 5 and 6. Both callers pass an endSlot above m_nextSlot, so repeats is at least
// 1. m_held is empty afterwards.
bool AviReader::EmitHeld(std::int64_t endSlot) {
    MediaItem item;
    item.kind = MediaItem::Kind::Video;
    item.firstSlot = m_nextSlot;
    item.repeats = static_cast<int>(endSlot - m_nextSlot);
    item.sourceFrames = m_decodedFrames;
    item.frame = std::move(m_held);
    m_nextSlot = endSlot;
    return m_queue->Push(std::move(item));
}

bool AviReader::ConvertPicture(const AVFrame* source, ffmpeg::FramePtr& out) {
    // Every picture must have the size the encoder was opened with.
    if (source->width != m_info.width || source->height != m_info.height) return false;
    bool fullRange = false;
    const AVPixelFormat format = PlainFormat(static_cast<AVPixelFormat>(source->format), fullRange);
    if (source->color_range == AVCOL_RANGE_JPEG) fullRange = true;
    // The call either returns the old context or frees it and makes another, so m_scale must let
    // go of it first.
    m_scale.reset(sws_getCachedContext(m_scale.release(), source->width, source->height, format, m_info.width,
                                       m_info.height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!m_scale) return false;
    int* inverse = nullptr;
    int* table = nullptr;
    int srcRange = 0, dstRange = 0, brightness = 0, contrast = 0, saturation = 0;
    if (sws_getColorspaceDetails(m_scale.get(), &inverse, &srcRange, &table, &dstRange, &brightness, &contrast,
                                 &saturation) >= 0 &&
        srcRange != static_cast<int>(fullRange)) {
        // The pixel format alone does not always tell the range, so the source's is set here; the
        // 0 after table keeps the output in limited range.
        sws_setColorspaceDetails(m_scale.get(), inverse, fullRange ? 1 : 0, table, 0, brightness, contrast, saturation);
    }
    out = ffmpeg::NewFrame();
    if (!out) return false;
    out->format = AV_PIX_FMT_YUV420P;
    out->width = m_info.width;
    out->height = m_info.height;
    // Each picture gets its own buffer, as earlier ones may still be queued or in use on the other
    // thread.
    if (av_frame_get_buffer(out.get(), 0) < 0) return false;
    return sws_scale(m_scale.get(), source->data, source->linesize, 0, source->height, out->data, out->linesize) > 0;
}

// Resamples one decoded frame into the FIFO and pushes the full blocks that result. A failed
// allocation or conversion drops the frame and returns true, so false means only that the queue
// refused a block.
bool AviReader::OnAudioFrame(const AVFrame* frame) {
    // An upper bound that counts samples the resampler still holds; made is the real number.
    const int room = swr_get_out_samples(m_resample.get(), frame->nb_samples);
    if (room <= 0) return true;
    ffmpeg::FramePtr converted = ffmpeg::NewFrame();
    if (!converted) return true;
    converted->format = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&converted->ch_layout, m_output.channels);
    converted->sample_rate = m_output.sampleRate;
    converted->nb_samples = room;
    if (av_frame_get_buffer(converted.get(), 0) < 0) return true;
    const int made = swr_convert(m_resample.get(), converted->data, room,
                                 const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
    if (made <= 0) return true;
    av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void**>(converted->data), made);
    return PushAudioBlocks(false);
}

// Moves blocks from the FIFO to the queue. With a block of 1152 and 2500 samples waiting, two
// blocks leave and 196 samples stay for the next call; with flush they leave too, followed by 956
// samples of silence.
bool AviReader::PushAudioBlocks(bool flush) {
    if (flush) {
        // What the resampler still holds, then the last block padded with silence.
        ffmpeg::FramePtr tail = ffmpeg::NewFrame();
        const int room = swr_get_out_samples(m_resample.get(), 0);
        if (tail && room > 0) {
            tail->format = AV_SAMPLE_FMT_S16;
            av_channel_layout_default(&tail->ch_layout, m_output.channels);
            tail->nb_samples = room;
            if (av_frame_get_buffer(tail.get(), 0) >= 0) {
                const int made = swr_convert(m_resample.get(), tail->data, room, nullptr, 0);
                if (made > 0) av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void**>(tail->data), made);
            }
        }
    }
    const int block = m_output.audioFrameSize;
    while (av_audio_fifo_size(m_fifo.get()) >= block || (flush && av_audio_fifo_size(m_fifo.get()) > 0)) {
        ffmpeg::FramePtr out = ffmpeg::NewFrame();
        if (!out) return true;
        out->format = AV_SAMPLE_FMT_S16;
        av_channel_layout_default(&out->ch_layout, m_output.channels);
        out->sample_rate = m_output.sampleRate;
        out->nb_samples = block;
        if (av_frame_get_buffer(out.get(), 0) < 0) return true;
        // Silence goes in first because the read overwrites only as many samples as the FIFO has.
        av_samples_set_silence(out->data, 0, block, m_output.channels, AV_SAMPLE_FMT_S16);
        av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void**>(out->data), block);
        MediaItem item;
        item.kind = MediaItem::Kind::Audio;
        item.firstSlot = m_samplesOut;
        item.frame = std::move(out);
        item.frame->pts = m_samplesOut;
        m_samplesOut += block;
        if (!m_queue->Push(std::move(item))) return false;
    }
    return true;
}

}  // namespace encoder
