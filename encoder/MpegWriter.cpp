/*
 * Encodes pictures and sound blocks and muxes the packets into one MPEG file. Open builds the
 * muxer, the encoders and the file, and hands out a writer only when all of them are ready. Write
 * stamps each frame with its time and passes it to SendFrame, which moves the finished packets
 * into the muxer through one packet shared by both streams. Finish must come last and once: it
 * drains the encoders and closes the file, which SendFrame needs open. A writer destroyed without
 * Finish releases its handles but writes no trailer.
 */
#include "MpegWriter.h"

#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace encoder {
namespace {

// The I/O context remembers its first failure, which tells a file that cannot take the bytes from
// a muxer that refuses the data.
EncodeResult WriteError(const AVFormatContext* output) {
    return output->pb && output->pb->error < 0 ? EncodeResult::WriteFailed : EncodeResult::EncoderFailed;
}

// The codec keeps ownership of its side data, so the stream gets a copy of its own. True also when
// the codec has no such entry; false means the allocation failed.
bool CopyBufferModel(const AVCodecContext& codec, AVStream& stream) {
    for (int i = 0; i < codec.nb_coded_side_data; ++i) {
        const AVPacketSideData& data = codec.coded_side_data[i];
        if (data.type != AV_PKT_DATA_CPB_PROPERTIES) continue;
        std::uint8_t* copy = av_stream_new_side_data(&stream, data.type, data.size);
        if (!copy) return false;
        std::memcpy(copy, data.data, data.size);
    }
    return true;
}

}  // namespace

MpegWriter::~MpegWriter() = default;

EncodeResult MpegWriter::Open(const std::string& path, const SourceInfo& source, Rate frameRate,
                              std::unique_ptr<MpegWriter>& writer) {
    // Cleared first and set at the very end, so the caller holds null after any failure.
    writer.reset();
    const VideoCodec kind = VideoCodecFor(source.width, source.height);
    if (kind == VideoCodec::None) return EncodeResult::UnsupportedSize;
    std::unique_ptr<MpegWriter> self(new MpegWriter());
    self->m_packet = ffmpeg::NewPacket();
    if (!self->m_packet) return EncodeResult::EncoderFailed;

    // The MPEG-1 system stream for MPEG-1 video; MPEG-2 video goes into an
    // MPEG-2 program stream ("vob").
    AVFormatContext* output = nullptr;
    if (avformat_alloc_output_context2(&output, nullptr, kind == VideoCodec::Mpeg1 ? "mpeg" : "vob", nullptr) < 0)
        return EncodeResult::EncoderFailed;
    // Owned from here on, so every later return frees the context and its streams.
    self->m_output.reset(output);
    output->max_delay = MpegSettings::kMuxMaxDelayUs;

    const AVCodec* videoCodec =
        avcodec_find_encoder(kind == VideoCodec::Mpeg1 ? AV_CODEC_ID_MPEG1VIDEO : AV_CODEC_ID_MPEG2VIDEO);
    if (!videoCodec) return EncodeResult::EncoderFailed;
    ffmpeg::CodecPtr video(avcodec_alloc_context3(videoCodec));
    if (!video) return EncodeResult::EncoderFailed;
    video->width = source.width;
    video->height = source.height;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    video->framerate = AVRational{frameRate.num, frameRate.den};
    // One tick is one output frame, so a slot number serves directly as the timestamp: at 25
    // frames a second, slot 50 is shown at 2 seconds.
    video->time_base = AVRational{frameRate.den, frameRate.num};
    video->sample_aspect_ratio = source.aspect;
    video->gop_size = MpegSettings::kGopSize;
    video->max_b_frames = MpegSettings::kBFrames;
    // The flag selects a constant quantiser, and the quality is given in lambda units, hence the
    // factor.
    video->flags |= AV_CODEC_FLAG_QSCALE;
    video->global_quality = FF_QP2LAMBDA * MpegSettings::kQuantiser;
    // A buffer model the stream keeps (see OutputVideoRate); it starts full,
    // so the first I picture has the whole buffer.
    const VideoRateLimits limits = OutputVideoRate(source.width, source.height, frameRate);
    video->bit_rate = limits.maxBitRate;
    video->rc_max_rate = limits.maxBitRate;
    video->rc_buffer_size = limits.bufferBits;
    video->rc_initial_buffer_occupancy = limits.bufferBits;
    video->thread_count = MpegSettings::kEncoderThreads;
    // Slice threads share the work within a picture, so they do not add the delay of encoding
    // several pictures at once.
    video->thread_type = FF_THREAD_SLICE;
    if (output->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The settings above must be in place before this call. The stream parameters are copied after
    // it, because opening the codec can fill in more of them.
    if (avcodec_open2(video.get(), videoCodec, nullptr) < 0) return EncodeResult::EncoderFailed;
    self->m_videoStream = avformat_new_stream(output, nullptr);
    if (!self->m_videoStream || avcodec_parameters_from_context(self->m_videoStream->codecpar, video.get()) < 0)
        return EncodeResult::EncoderFailed;
    // The muxer takes its rate and the decoder buffer from these properties
    // (without them it assumes 200 kbit/s and a buffer of its own).
    if (!CopyBufferModel(*video, *self->m_videoStream)) return EncodeResult::EncoderFailed;
    // A hint to the muxer, which may choose another time base when the header is written;
    // SendFrame therefore rescales every packet.
    self->m_videoStream->time_base = video->time_base;
    self->m_videoStream->avg_frame_rate = video->framerate;
    self->m_video = std::move(video);
    self->m_format.frameRate = frameRate;

    if (source.hasAudio) {
        const AVCodec* audioCodec = avcodec_find_encoder(AV_CODEC_ID_MP2);
        if (!audioCodec) return EncodeResult::EncoderFailed;
        ffmpeg::CodecPtr audio(avcodec_alloc_context3(audioCodec));
        if (!audio) return EncodeResult::EncoderFailed;
        const int channels = OutputChannels(source.channels);
        audio->sample_fmt = AV_SAMPLE_FMT_S16;
        audio->sample_rate = OutputSampleRate(source.sampleRate);
        av_channel_layout_default(&audio->ch_layout, channels);
        audio->bit_rate = OutputAudioBitRate(channels);
        // One tick is one sample, matching the firstSlot of a sound item.
        audio->time_base = AVRational{1, audio->sample_rate};
        if (avcodec_open2(audio.get(), audioCodec, nullptr) < 0) return EncodeResult::EncoderFailed;
        self->m_audioStream = avformat_new_stream(output, nullptr);
        if (!self->m_audioStream || avcodec_parameters_from_context(self->m_audioStream->codecpar, audio.get()) < 0)
            return EncodeResult::EncoderFailed;
        self->m_audioStream->time_base = audio->time_base;
        self->m_format.sampleRate = audio->sample_rate;
        self->m_format.channels = channels;
        // Known only once the encoder is open. MP2 takes 1152 samples a frame, and the reader has
        // to deliver blocks of that size.
        self->m_format.audioFrameSize = audio->frame_size;
        self->m_audio = std::move(audio);
    }

    // "file:" so that the name is never read as another protocol.
    if (avio_open(&output->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE) < 0) return EncodeResult::UnwritableFolder;
    if (avformat_write_header(output, nullptr) < 0) return WriteError(output);
    writer = std::move(self);
    return EncodeResult::Ok;
}

// Changes the timestamp and, for a picture, the quality and type of the item's frame. An item
// without a frame, or sound when the source had none, is skipped and counts as success.
EncodeResult MpegWriter::Write(MediaItem& item) {
    if (!item.frame) return EncodeResult::Ok;
    if (item.kind == MediaItem::Kind::Audio) {
        if (!m_audio) return EncodeResult::Ok;
        item.frame->pts = item.firstSlot;
        return SendFrame(m_audio.get(), m_audioStream, item.frame.get());
    }
    // With a constant quantiser the encoder reads the quality from each frame, so the codec's
    // setting is repeated here.
    item.frame->quality = m_video->global_quality;
    // Leaves the choice of I, P and B pictures to the encoder; a type left over from decoding
    // could be taken as a request.
    item.frame->pict_type = AV_PICTURE_TYPE_NONE;
    // With firstSlot 10 and repeats 3 the picture is sent with timestamps 10, 11 and 12; with
    // repeats 0 it is not sent at all.
    for (int i = 0; i < item.repeats; ++i) {
        // The encoder takes its own reference: the same picture may go again
        // with the next slot.
        item.frame->pts = item.firstSlot + i;
        const EncodeResult result = SendFrame(m_video.get(), m_videoStream, item.frame.get());
        if (result != EncodeResult::Ok) return result;
    }
    return EncodeResult::Ok;
}

// Sends one frame, then takes out every packet that is ready, so the encoder has room for the next
// frame. A null frame starts the final drain, after which that codec accepts no more input.
EncodeResult MpegWriter::SendFrame(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
    if (avcodec_send_frame(codec, frame) < 0) return EncodeResult::EncoderFailed;
    for (;;) {
        const int received = avcodec_receive_packet(codec, m_packet.get());
        // Both are normal ends: the encoder wants more input, as when it holds back B pictures
        // until their next reference, or it is fully drained.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return EncodeResult::Ok;
        if (received < 0) return EncodeResult::EncoderFailed;
        // From codec ticks to stream ticks: with a stream base of 1/90000, timestamp 50 at 25
        // frames a second becomes 180000.
        av_packet_rescale_ts(m_packet.get(), codec->time_base, stream->time_base);
        m_packet->stream_index = stream->index;
        // The muxer takes over the packet's data and leaves the packet blank, ready for the next
        // round. It may hold packets back to put both streams in decoding order.
        if (av_interleaved_write_frame(m_output.get(), m_packet.get()) < 0) return WriteError(m_output.get());
        // Output is buffered, so a failed write can show up here although the call above
        // succeeded.
        if (m_output->pb->error < 0) return EncodeResult::WriteFailed;
    }
}

EncodeResult MpegWriter::Finish() {
    // B pictures and packets still held in the encoders come out now; the trailer has to wait for
    // them.
    EncodeResult result = SendFrame(m_video.get(), m_videoStream, nullptr);
    if (result == EncodeResult::Ok && m_audio) result = SendFrame(m_audio.get(), m_audioStream, nullptr);
    if (result != EncodeResult::Ok) return result;
    if (av_write_trailer(m_output.get()) < 0) return WriteError(m_output.get());
    // Pushes the last buffered bytes out, so that a full disk is noticed before success is
    // reported.
    avio_flush(m_output->pb);
    if (m_output->pb->error < 0) return EncodeResult::WriteFailed;
    // Also sets pb to null, which keeps OutputCloser from closing the file a second time.
    if (avio_closep(&m_output->pb) < 0) return EncodeResult::WriteFailed;
    return EncodeResult::Ok;
}

}  // namespace encoder
