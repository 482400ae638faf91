/*
 * Opens a movie and fetches single pictures by time stamp through one demuxer and one decoder.
 * Open must succeed first: it sets the stream, start time and frame duration from which Capture
 * works out a frame's time stamp. NextPicture leaves a picture in m_frame and Convert turns it
 * into BGR, so conversion is part of both operations.
 */
#include "LibavReference.h"

#include <algorithm>

namespace bench {

bool LibavReference::Open(const std::string& path) {
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return false;
    m_input.reset(raw);
    if (avformat_find_stream_info(raw, nullptr) < 0) return false;
    m_stream = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m_stream < 0) return false;
    const AVStream* stream = raw->streams[m_stream];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    m_decoder.reset(avcodec_alloc_context3(codec));
    if (!codec || !m_decoder || avcodec_parameters_to_context(m_decoder.get(), stream->codecpar) < 0) return false;
    m_decoder->thread_count = 1;
    if (avcodec_open2(m_decoder.get(), codec, nullptr) < 0) return false;
    const AVRational rate = stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate;
    // One frame's length in time base units: at 25 frames a second and a 1/90000 time base, (1/25)
    // / (1/90000) = 3600/1.
    m_frameTime = av_div_q(av_inv_q(rate), stream->time_base);
    m_start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    const double seconds = raw->duration > 0 ? static_cast<double>(raw->duration) / AV_TIME_BASE : 0;
    // Estimated from the container's duration and rounded to nearest; an unknown duration gives 0
    // frames.
    m_frames = static_cast<int>(seconds * av_q2d(rate) + 0.5);
    return NextPicture() && Convert();
}

bool LibavReference::Capture(int n) {
    const int64_t pts = m_start + av_rescale(n, m_frameTime.num, m_frameTime.den);
    const int64_t halfFrame = av_rescale(1, m_frameTime.num, 2 * m_frameTime.den);
    const int64_t second = av_rescale_q(1, AVRational{1, 1}, m_input->streams[m_stream]->time_base);
    // A seek that lands past the time (MPEG program streams seek by bytes)
    // is taken again a second earlier each time, as a careful player does.
    int64_t seekTo = pts;
    for (int attempt = 0; attempt < 8; ++attempt, seekTo = std::max(m_start, seekTo - second)) {
        if (av_seek_frame(m_input.get(), m_stream, seekTo, AVSEEK_FLAG_BACKWARD) < 0) return false;
        // Drops pictures buffered before the seek; a decoder drained at the end of the file also
        // takes no packets until flushed.
        avcodec_flush_buffers(m_decoder.get());
        if (!NextPicture()) continue;
        const int64_t at = m_frame->best_effort_timestamp;
        if (at != AV_NOPTS_VALUE && at > pts + halfFrame && seekTo > m_start) continue;
        // With 3600 units a frame and pts 36000, the picture at 32400 is passed over (32400 + 1800
        // < 36000) and the one at 36000 is kept.
        while (m_frame->best_effort_timestamp != AV_NOPTS_VALUE && m_frame->best_effort_timestamp + halfFrame < pts)
            if (!NextPicture()) return false;
        return Convert();
    }
    return false;
}

bool LibavReference::NextPicture() {
    bool draining = false;
    int got = avcodec_receive_frame(m_decoder.get(), m_frame.get());
    while (got == AVERROR(EAGAIN) && !draining) {
        if (av_read_frame(m_input.get(), m_packet.get()) < 0) {
            // The null packet makes the decoder release pictures it still holds back; later calls
            // receive the rest without reading.
            draining = true;
            avcodec_send_packet(m_decoder.get(), nullptr);
        } else {
            if (m_packet->stream_index == m_stream) avcodec_send_packet(m_decoder.get(), m_packet.get());
            av_packet_unref(m_packet.get());
        }
        got = avcodec_receive_frame(m_decoder.get(), m_frame.get());
    }
    return got >= 0;
}

// To 24-bit BGR at the movie's size, as a capture hands it on (with the same
// converter as our side, so that the comparison is of finding and decoding).
bool LibavReference::Convert() { return m_converter.Convert(m_frame.get(), m_bgr); }

}  // namespace bench
