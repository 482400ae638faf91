#include "media/FrameIndex.h"

#include <algorithm>
#include <numeric>

#include "imaging/ErrorCodes.h"
#include "media/MovieFile.h"

namespace media {
namespace {

// FNV-1a over the last bytes of a packet (at most 4 KiB), enough to tell
// the packets of one file apart. The end, because after a byte seek a
// demuxer may put the tail of the picture before in front of the first one.
std::uint64_t TailHash(const AVPacket* packet, int length) {
    std::uint64_t h = 1469598103934665603ull;
    const int n = std::min(length, 4096);
    for (int i = packet->size - n; i < packet->size; ++i) h = (h ^ packet->data[i]) * 1099511628211ull;
    return h;
}

struct ParserCloser {
    void operator()(AVCodecParserContext* p) const { av_parser_close(p); }
};

}  // namespace

int FrameIndex::Build(MovieFile& file) {
    m_entries.clear();
    m_stamped = true;
    const AVStream* stream = file.VideoStream();
    const AVRational rate = stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) m_frameSeconds = av_q2d(av_inv_q(rate));

    // The picture types, for streams the container does not stamp fully.
    std::unique_ptr<AVCodecParserContext, ParserCloser> parser(av_parser_init(stream->codecpar->codec_id));
    ffmpeg::CodecPtr parserCodec(avcodec_alloc_context3(nullptr));
    if (parser) parser->flags |= PARSER_FLAG_COMPLETE_FRAMES;
    std::vector<int> types;

    ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
    while (file.ReadPacket(packet.get())) {
        if (packet->stream_index == file.VideoIndex()) {
            Entry e;
            e.pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : INT64_MIN;
            e.dts = packet->dts != AV_NOPTS_VALUE ? packet->dts : INT64_MIN;
            e.pos = packet->pos;
            e.key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
            e.empty = packet->size == 0;
            e.size = packet->size;
            e.hash = TailHash(packet.get(), packet->size);
            if (e.pts == INT64_MIN) m_stamped = false;
            int type = AV_PICTURE_TYPE_NONE;
            if (parser && packet->size > 0) {
                std::uint8_t* out = nullptr;
                int outSize = 0;
                av_parser_parse2(parser.get(), parserCodec.get(), &out, &outSize, packet->data, packet->size,
                                 AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
                type = parser->pict_type;
            }
            types.push_back(type);
            m_entries.push_back(e);
        }
        av_packet_unref(packet.get());
    }
    // Display order: by the container's stamps, or by MPEG's reordering.
    std::vector<std::int64_t> shownAt(m_entries.size());
    if (m_stamped) {
        for (std::size_t i = 0; i < m_entries.size(); ++i) shownAt[i] = m_entries[i].pts;
    } else {
        std::int64_t next = 0;
        int held = -1;  // the last I or P picture, shown when the next one comes
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (types[i] == AV_PICTURE_TYPE_B) {
                shownAt[i] = next++;
            } else {
                if (held >= 0) shownAt[held] = next++;
                held = static_cast<int>(i);
            }
        }
        if (held >= 0) shownAt[held] = next++;
    }
    std::vector<int> order(m_entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return shownAt[a] < shownAt[b]; });
    // Pictures shown before the first key frame refer to pictures the file
    // does not hold: the movie starts at the first key frame's picture, as in
    // every player. Two packets claiming one time: the first one counts.
    const auto firstKey = std::find_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.key; });
    m_shown.clear();
    if (firstKey != m_entries.end()) {
        const std::int64_t first = shownAt[static_cast<std::size_t>(firstKey - m_entries.begin())];
        for (int e : order) {
            if (shownAt[e] < first || (!m_shown.empty() && shownAt[e] == shownAt[m_shown.back()])) continue;
            m_entries[e].number = static_cast<int>(m_shown.size());
            m_shown.push_back(e);
        }
    }
    Number(file);
    return m_shown.empty() ? imaging::kErrorMovieDamaged : imaging::kSuccess;
}

void FrameIndex::Number(MovieFile& file) {
    const double base = av_q2d(file.VideoStream()->time_base);
    m_seconds.assign(m_shown.size(), 0);
    if (m_shown.empty()) return;
    if (m_stamped) {
        for (std::size_t n = 0; n < m_shown.size(); ++n) m_seconds[n] = static_cast<double>(m_entries[m_shown[n]].pts) * base;
        return;
    }
    // Unstamped pictures are evenly spaced from the first stamp the file has.
    double start = 0;
    for (std::size_t n = 0; n < m_shown.size(); ++n) {
        const Entry& e = m_entries[m_shown[n]];
        if (e.pts != INT64_MIN) {
            start = static_cast<double>(e.pts) * base - static_cast<double>(n) * m_frameSeconds;
            break;
        }
    }
    for (std::size_t n = 0; n < m_shown.size(); ++n) m_seconds[n] = start + static_cast<double>(n) * m_frameSeconds;
}

double FrameIndex::SecondsOf(int n) const { return m_seconds[n]; }

int FrameIndex::SourceOf(int n) const {
    while (n > 0 && m_entries[m_shown[n]].empty) --n;
    return n;
}

int FrameIndex::KeyFor(int n) const {
    const int limit = m_shown[n];
    int found = -1;
    for (int i = 0; i <= limit; ++i) {
        if (m_entries[i].key && m_entries[i].number >= 0 && m_entries[i].number <= n) found = i;
    }
    return found;
}

bool FrameIndex::Matches(const AVPacket* packet, int entry) const {
    const Entry& e = m_entries[entry];
    return packet->size >= e.size && TailHash(packet, e.size) == e.hash;
}

bool FrameIndex::Stamp(AVPacket* packet, int ordinal) const {
    if (ordinal < 0 || ordinal >= static_cast<int>(m_entries.size())) return false;
    const int place = ordinal;
    packet->pts = m_entries[place].number;
    packet->dts = place;
    return true;
}

}  // namespace media
