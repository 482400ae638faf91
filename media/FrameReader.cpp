#include "media/FrameReader.h"

#include "imaging/ErrorCodes.h"
#include "media/FrameIndex.h"
#include "media/MovieFile.h"

namespace media {
namespace {

// Packets fed after the wanted one before giving up on it: more than any
// decoder holds back for reordering or threads.
constexpr int kDecoderDelayPackets = 48;

}  // namespace

FrameReader::FrameReader(std::unique_ptr<MovieFile> file, const FrameIndex& index)
    : m_file(std::move(file)), m_index(index) {}

FrameReader::~FrameReader() = default;

int FrameReader::Read(int n, imaging::Pixels& out) {
    if (n < 0 || n >= m_index.Count()) return imaging::kErrorInvalidParameter;
    const int source = m_index.SourceOf(n);
    const int key = m_index.KeyFor(source);
    if (key < 0) return imaging::kErrorMovieFrame;
    // Going on from the last frame read is cheaper than a seek when the
    // wanted frame is later in the same group of pictures.
    const bool onward = m_last >= 0 && source > m_last && m_index.KeyFor(m_last) == key;
    if (!onward) m_file->SeekTo(m_index, key);
    m_last = -1;
    if (!DecodeUntil(source, out)) return imaging::kErrorMovieFrame;
    m_last = source;
    return imaging::kSuccess;
}

bool FrameReader::DecodeUntil(int number, imaging::Pixels& out) {
    AVCodecContext* decoder = m_file->VideoDecoder();
    ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
    ffmpeg::FramePtr frame = ffmpeg::NewFrame();
    int afterWanted = -1;  // packets fed since the wanted one; -1 before it
    bool found = false;
    auto take = [&]() {
        while (!found && avcodec_receive_frame(decoder, frame.get()) >= 0) {
            if (frame->pts == number) found = m_converter.Convert(frame.get(), out);
            av_frame_unref(frame.get());
        }
    };
    while (!found && afterWanted < kDecoderDelayPackets) {
        if (!m_file->ReadPacket(packet.get())) {
            avcodec_send_packet(decoder, nullptr);
            take();
            // The decoder has ended its stream: the next read starts afresh.
            avcodec_flush_buffers(decoder);
            return found;
        }
        if (packet->stream_index == m_file->VideoIndex() && m_index.Stamp(packet.get(), m_file->Ordinal())) {
            if (afterWanted >= 0) {
                ++afterWanted;
            } else if (packet->pts == number) {
                afterWanted = 0;
            }
            // A damaged packet is passed over; the frame it held never matches.
            avcodec_send_packet(decoder, packet.get());
            take();
        }
        av_packet_unref(packet.get());
    }
    return found;
}

}  // namespace media
