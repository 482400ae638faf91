#pragma once
// One opened movie file: the demuxer, its picture stream and decoder, and its
// first sound stream. Each reader of a movie (the frame index, frame capture,
// playback) opens its own, so they never share a read position.
//
// Thread: one thread at a time per object.
#include <memory>
#include <string>

#include "ffmpeg/FfmpegHandles.h"

namespace media {

class FrameIndex;

class MovieFile {
public:
    // Opens path as a local regular file (no other protocol, so a playlist
    // inside a file cannot reach the network), finds its streams and opens
    // the picture decoder with `threads` threads (0: as many as useful).
    // Returns kSuccess or an imaging error code (kErrorFileNotFound,
    // kErrorFileRead, kErrorMovieFormat, kErrorMovieNoPicture,
    // kErrorMovieCodec); `out` is set only on success.
    static int Open(const std::string& path, int threads, std::unique_ptr<MovieFile>& out);

    AVFormatContext* Format() const { return m_format.get(); }
    AVStream* VideoStream() const { return m_format->streams[m_video]; }
    int VideoIndex() const { return m_video; }
    AVCodecContext* VideoDecoder() const { return m_videoDecoder.get(); }
    // The first sound stream with a working decoder, opened on first use;
    // -1 / null when there is none.
    int AudioIndex();
    AVCodecContext* AudioDecoder();

    // Next packet of any stream; false at the end or on a read error.
    bool ReadPacket(AVPacket* packet);
    // The decode-order place of the last picture packet read, counted from
    // the start of the file or from the key frame a seek landed on; -1 when
    // not known.
    int Ordinal() const { return m_lastOrdinal; }
    // Puts the demuxer on the picture packet at decode-order place `entry`
    // of index (a key frame) and empties the decoders: by time stamp where
    // the container stamps every picture, else by byte offset. The landing
    // is recognised by the packet's contents (FrameIndex::Matches); when the
    // key frame is not found there, the file is read again from its start,
    // which is slow but never skips the frame wanted. Ordinal() counts from
    // the landing.
    void SeekTo(const FrameIndex& index, int entry);

private:
    MovieFile() = default;
    bool Landed(const FrameIndex& index, int entry);

    ffmpeg::InputPtr m_format;
    ffmpeg::CodecPtr m_videoDecoder;
    ffmpeg::CodecPtr m_audioDecoder;
    ffmpeg::PacketPtr m_pending;  // a packet read to check a seek, handed out next
    int m_video = -1;
    int m_audio = -2;  // -2: not looked for yet
    int m_ordinal = 0;  // of the next picture packet; -1 unknown
    int m_lastOrdinal = -1;
};

}  // namespace media
