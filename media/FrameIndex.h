#pragma once
// The frames of a movie, numbered 0 .. Count() - 1 in the order they are
// shown, made once at load by reading every picture packet (no decoding).
//
// The number of a frame is found without trusting the decoder's time stamps:
// where the container stamps every picture (AVI, ASF, Matroska, MP4) the
// numbers follow those stamps; where it does not (MPEG program and
// elementary streams stamp only some pictures, and raw streams stamp them
// wrongly) they follow the picture types, as MPEG reorders them: a B picture
// is shown at once, an I or P picture when the next I or P arrives. Readers
// then stamp each packet with its frame number before decoding (Stamp), so
// the decoder hands every picture back with its own number.
//
// This makes frame capture exact: the picture at a position is the picture
// decoded for that number, never a neighbouring key frame.
//
// Thread: built by one thread, then read-only and shared by any.
#include <cstdint>
#include <vector>

struct AVPacket;

namespace media {

class MovieFile;

class FrameIndex {
public:
    struct Entry {
        std::int64_t pts = 0;  // stream time base; INT64_MIN when the file gives none
        std::int64_t dts = 0;
        std::int64_t pos = -1;  // byte offset in the file; -1 unknown
        bool key = false;
        bool empty = false;
        int size = 0;
        std::uint64_t hash = 0;  // of the last bytes  // a zero-size packet: the previous picture repeats
        int number = -1;     // frame number; -1 for a picture that cannot be shown
    };

    // Reads every packet of the file's picture stream. Returns kSuccess, or
    // kErrorMovieDamaged when no picture can be shown. Leaves the file at its end.
    int Build(MovieFile& file);

    int Count() const { return static_cast<int>(m_shown.size()); }
    // Frame n's time in seconds of stream time (the sound's time line).
    double SecondsOf(int n) const;
    // One frame's duration in seconds, as the movie declares its rate.
    double FrameSeconds() const { return m_frameSeconds; }
    // The frame decoding delivers for frame n: an empty packet shows the
    // picture before it.
    int SourceOf(int n) const;
    // The packet (decode order) decoding must start from for frame n: the
    // last key frame, in decode order up to n's own packet, that is shown no
    // later than n. Leading pictures of an open group (shown before their key
    // frame) so start from the key frame before, which holds what they refer to.
    int KeyFor(int n) const;
    const Entry& At(int entry) const { return m_entries[entry]; }
    // Whether the container stamps every picture: timestamp seeking is
    // reliable then, else byte seeking is used.
    bool Stamped() const { return m_stamped; }

    // Whether a packet read back is the packet at decode-order place entry:
    // it ends in the same bytes. Demuxers that seek by bytes can hand out a
    // fragment first, glue the tail of the picture before in front, or give
    // the key frame other times or offsets than on the first reading, so only
    // the contents are trusted.
    bool Matches(const AVPacket* packet, int entry) const;

    // Stamps a packet of the picture stream read back from the file: pts =
    // frame number (-1 for pictures not shown), dts = its place in decode
    // order. ordinal: the packet's place in decode order as counted by the
    // reader from a known packet (MovieFile::Ordinal). False when the place
    // is not known; the packet must not be decoded.
    bool Stamp(AVPacket* packet, int ordinal) const;

private:
    void Number(MovieFile& file);

    std::vector<Entry> m_entries;  // decode order
    std::vector<int> m_shown;      // frame number -> entry
    std::vector<double> m_seconds; // frame number -> stream seconds
    double m_frameSeconds = 0.04;
    bool m_stamped = true;
};

}  // namespace media
