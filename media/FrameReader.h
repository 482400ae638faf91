#pragma once
// Decodes exactly the frame at a position: seeks to the key frame the index
// names for it, decodes forward and keeps the picture whose time stamp is
// the frame's. Used for frame capture and for the still picture of a
// stopped player.
//
// Thread: one thread at a time per object (the user-interface thread).
#include <memory>
#include <string>

#include "imaging/Pixels.h"
#include "media/FrameConverter.h"

namespace media {

class FrameIndex;
class MovieFile;

class FrameReader {
public:
    // Takes over an opened file; index must outlive the reader.
    FrameReader(std::unique_ptr<MovieFile> file, const FrameIndex& index);
    ~FrameReader();
    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;

    // The picture of frame n, 24-bit, at the movie's size. kSuccess;
    // kErrorInvalidParameter for n outside 0 .. Count() - 1;
    // kErrorMovieFrame when the frame cannot be decoded (damaged data).
    int Read(int n, imaging::Pixels& out);

private:
    bool DecodeUntil(int number, imaging::Pixels& out);

    std::unique_ptr<MovieFile> m_file;
    const FrameIndex& m_index;
    FrameConverter m_converter;
    int m_last = -1;  // frame the decoder is positioned just after; -1 unknown
};

}  // namespace media
