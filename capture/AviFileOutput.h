#pragma once
// The file under the recorder's AVI muxer, written through our own
// descriptor so that a full disk is seen coming. Before each packet the
// recorder claims room for it and for the index still to be written at the
// end: the blocks are allocated ahead (fallocate, the size unchanged) and
// checked against the process's file size limit. When there is no room the
// recording stops before that packet, and the index and header sizes still
// fit in the room claimed earlier, so the file stays complete and playable.
//
// Checkpoints keep an unfinished file readable: they write what is buffered
// and put the sizes and frame counts so far into the headers, so that after
// a crash a reader finds the length of everything up to the last checkpoint.
#include <cstdint>
#include <string>
#include <vector>

struct AVIOContext;

namespace capture {

class AviFileOutput {
public:
    AviFileOutput() = default;
    ~AviFileOutput();  // closes without flushing
    AviFileOutput(const AviFileOutput&) = delete;
    AviFileOutput& operator=(const AviFileOutput&) = delete;

    // Creates `path`, replacing a file of that name. False with a reason.
    bool Open(const std::string& path, std::string& error);
    // The muxer's I/O context; null before Open.
    AVIOContext* Context() const { return m_io; }
    // Room for `bytes` more after the muxer's write position plus `reserve`
    // kept behind them. False when the disk or the file size limit has no room.
    bool Claim(std::int64_t bytes, std::int64_t reserve);
    // After the muxer's header is written: finds the header fields that
    // checkpoints fill in. False when the header is not the expected AVI.
    bool FindHeaderFields();
    // Writes what is buffered and puts the sizes and these counts into the
    // headers (strh lengths in stream order). Only within the first RIFF part:
    // beyond it the muxer closes each part complete itself.
    void Checkpoint(const std::vector<std::uint32_t>& streamLengths, std::uint32_t videoFrames);
    // Whether a write has failed (the disk was full after all, or an I/O error).
    bool WriteFailed() const { return m_writeError != 0; }
    // Flushes and closes the file; false when anything written was lost.
    bool Close();

private:
    static int Write(void* opaque, std::uint8_t* data, int size);
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

    int m_fd = -1;
    AVIOContext* m_io = nullptr;
    int m_writeError = 0;
    std::int64_t m_claimedTo = 0;  // blocks are allocated up to here
    // Offsets of the header fields; 0 when not found.
    std::int64_t m_totalFrames = 0;        // avih dwTotalFrames
    std::int64_t m_odmlFrames = 0;         // dmlh dwTotalFrames
    std::int64_t m_moviSize = 0;           // the movi list's size
    std::vector<std::int64_t> m_lengths;   // each strh's dwLength
};

}  // namespace capture
