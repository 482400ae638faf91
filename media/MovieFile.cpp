/*
 * Opens a local movie, hands out its packets one at a time and moves the read position to an
 * indexed key frame. Open builds the object in steps, and an early return frees what was built so
 * far. SeekTo tries time and byte seeks, and Landed reads on from there until the index recognises
 * a packet. That packet waits in m_pending, so ReadPacket must give it out before it reads the
 * demuxer again. m_ordinal carries the decode-order place from the landing on to the picture
 * packets that follow.
 */
#include "media/MovieFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "imaging/ErrorCodes.h"
#include "media/FrameIndex.h"

namespace media {
namespace {

// Refuses what is not a readable regular file before any demuxer sees it:
// a FIFO or device would block the reader, a folder is no movie.
int CheckFile(const std::string& path) {
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, so that its type can be
    // looked at below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? imaging::kErrorFileNotFound : imaging::kErrorFileRead;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular ? imaging::kSuccess : imaging::kErrorFileRead;
}

ffmpeg::CodecPtr OpenDecoder(const AVStream* stream, int threads) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    ffmpeg::CodecPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0) return nullptr;
    // The time base, the thread count and the stream's parameters must be in the context before
    // avcodec_open2, which sets the decoder up from them.
    context->pkt_timebase = stream->time_base;
    context->thread_count = threads;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
    return context;
}

}  // namespace

int MovieFile::Open(const std::string& path, int threads, std::unique_ptr<MovieFile>& out) {
    if (const int checked = CheckFile(path); checked != imaging::kSuccess) return checked;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* raw = nullptr;
    // The prefix keeps a name with a colon, such as "a:b.mp4", from being taken for a protocol
    // called "a".
    const std::string url = "file:" + path;
    const int opened = avformat_open_input(&raw, url.c_str(), nullptr, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, so it is freed on
    // success and failure alike. The context needs no such care: a failed open frees it.
    av_dict_free(&options);
    if (opened < 0) return imaging::kErrorMovieFormat;
    std::unique_ptr<MovieFile> file(new MovieFile);
    // From here the object owns the context, and the returns below release it.
    file->m_format.reset(raw);
    if (avformat_find_stream_info(raw, nullptr) < 0) return imaging::kErrorMovieFormat;
    file->m_video = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (file->m_video < 0) return imaging::kErrorMovieNoPicture;
    // Cover pictures of sound files are one still, not a movie.
    if (raw->streams[file->m_video]->disposition & AV_DISPOSITION_ATTACHED_PIC) return imaging::kErrorMovieNoPicture;
    // The demuxer drops packets of discarded streams. Sound is dropped too until AudioIndex turns
    // its stream on again.
    for (unsigned i = 0; i < raw->nb_streams; ++i) {
        if (static_cast<int>(i) != file->m_video) raw->streams[i]->discard = AVDISCARD_ALL;
    }
    file->m_videoDecoder = OpenDecoder(raw->streams[file->m_video], threads);
    if (!file->m_videoDecoder) return imaging::kErrorMovieCodec;
    const AVCodecContext* video = file->m_videoDecoder.get();
    // A side of 16384 still passes. Zero must not, since FitSize in playback divides by the
    // height.
    if (video->width <= 0 || video->height <= 0 || video->width > 16384 || video->height > 16384)
        return imaging::kErrorMovieDamaged;
    out = std::move(file);
    return imaging::kSuccess;
}

// The search runs once: its result, or -1 for any failure, replaces the -2. A stream whose decoder
// does not open counts as no sound.
int MovieFile::AudioIndex() {
    if (m_audio == -2) {
        m_audio = av_find_best_stream(m_format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (m_audio >= 0) {
            m_audioDecoder = OpenDecoder(m_format->streams[m_audio], 1);
            if (!m_audioDecoder) {
                m_audio = -1;
            } else {
                // Sound packets arrive only from now on, so a reader that wants sound must ask for
                // it before it seeks and reads.
                m_format->streams[m_audio]->discard = AVDISCARD_DEFAULT;
            }
        } else {
            m_audio = -1;
        }
    }
    return m_audio;
}

AVCodecContext* MovieFile::AudioDecoder() {
    AudioIndex();
    return m_audioDecoder.get();
}

bool MovieFile::ReadPacket(AVPacket* packet) {
    if (m_pending) {
        av_packet_move_ref(packet, m_pending.get());
        m_pending.reset();
    } else if (av_read_frame(m_format.get(), packet) < 0) {
        return false;
    }
    // The place is noted before it is counted up: after landing on entry 120 the first picture
    // packet reports 120 and the next 121. An unknown place stays -1.
    if (packet->stream_index == m_video) {
        m_lastOrdinal = m_ordinal;
        if (m_ordinal >= 0) ++m_ordinal;
    }
    return true;
}

// Reads on from where a seek ended and keeps the packet that matches. Packets before it are
// dropped, and the search gives up after 64 picture packets; those of other streams do not count.
bool MovieFile::Landed(const FrameIndex& index, int entry) {
    // A byte seek may hand out a fragment of the picture before first.
    ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
    int pictures = 0;
    while (pictures < 64 && av_read_frame(m_format.get(), packet.get()) >= 0) {
        if (packet->stream_index == m_video) {
            ++pictures;
            if (index.Matches(packet.get(), entry)) {
                m_pending = std::move(packet);
                m_ordinal = entry;  // packets are counted from here on
                return true;
            }
        }
        av_packet_unref(packet.get());
    }
    return false;
}

void MovieFile::SeekTo(const FrameIndex& index, int entry) {
    // The kept packet and the frames inside the decoders belong to the old position and would
    // otherwise come out after the seek.
    m_pending.reset();
    avcodec_flush_buffers(m_videoDecoder.get());
    if (m_audioDecoder) avcodec_flush_buffers(m_audioDecoder.get());
    const FrameIndex::Entry& e = index.At(entry);
    bool landed = false;
    m_ordinal = -1;
    auto byTime = [&] {
        return e.dts != INT64_MIN && av_seek_frame(m_format.get(), m_video, e.dts, AVSEEK_FLAG_BACKWARD) >= 0 &&
               Landed(index, entry);
    };
    auto byByte = [&] {
        return e.pos >= 0 && !(m_format->iformat->flags & AVFMT_NO_BYTE_SEEK) &&
               av_seek_frame(m_format.get(), m_video, e.pos, AVSEEK_FLAG_BYTE) >= 0 && Landed(index, entry);
    };
    // The second way is tried only if the first fails to seek or to land. Entry 0 skips both and
    // goes straight to the start of the file.
    if (entry > 0) landed = index.Stamped() ? byTime() || byByte() : byByte() || byTime();
    if (!landed) {
        m_pending.reset();
        m_ordinal = 0;
        // The first time stamp need not be 0, so the index is asked for it; 0 serves when there is
        // none.
        const std::int64_t first = index.At(0).dts != INT64_MIN ? index.At(0).dts : 0;
        auto startByTime = [&] { return av_seek_frame(m_format.get(), m_video, first, AVSEEK_FLAG_BACKWARD) >= 0; };
        auto startByByte = [&] {
            return !(m_format->iformat->flags & AVFMT_NO_BYTE_SEEK) &&
                   av_seek_frame(m_format.get(), m_video, 0, AVSEEK_FLAG_BYTE) >= 0;
        };
        if (index.Stamped()) {
            if (!startByTime()) startByByte();
        } else if (!startByByte()) {
            startByTime();
        }
    }
}

}  // namespace media
