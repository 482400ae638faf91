#pragma once
// The other side of the movie benchmark, in the same process model as ours:
// the FFmpeg libraries used the plain way ffplay and `ffmpeg -ss` use them.
// Open probes the file, opens the decoder on one thread and decodes the
// first picture to 24-bit BGR; Capture seeks to the key frame before a
// frame's time (again earlier when the seek landed past it) and decodes
// forward to the picture at that time. By time stamps, which is not
// frame-exact on MPEG program streams (the reason our side keeps a frame
// index), but the same work.
#include <string>

#include "ffmpeg/FfmpegHandles.h"
#include "imaging/Pixels.h"
#include "media/FrameConverter.h"

namespace bench {

class LibavReference {
public:
    // False when the file does not open or its first picture does not decode.
    bool Open(const std::string& path);
    int Frames() const { return m_frames; }
    // Decodes the picture at frame n's time and converts it; false on failure.
    bool Capture(int n);

private:
    bool NextPicture();  // into m_frame; false at the end
    bool Convert();      // m_frame into m_bgr

    ffmpeg::InputPtr m_input;
    ffmpeg::CodecPtr m_decoder;
    ffmpeg::FramePtr m_frame = ffmpeg::NewFrame();
    ffmpeg::PacketPtr m_packet = ffmpeg::NewPacket();
    media::FrameConverter m_converter;
    imaging::Pixels m_bgr;
    int m_stream = -1;
    int m_frames = 0;
    int64_t m_start = 0;      // the stream's first time stamp
    AVRational m_frameTime{};  // one frame in stream time base units
};

}  // namespace bench
