#pragma once
// The writing half of a conversion: the MPEG-1 (or MPEG-2) video encoder, the
// MP2 sound encoder and the MPEG program stream muxer, writing to a file the
// caller names (the temporary file of TempOutputFile).
#include <memory>
#include <string>

#include "encoder/AviReader.h"
#include "encoder/EncodeResult.h"
#include "ffmpeg/FfmpegHandles.h"
#include "encoder/MediaItem.h"
#include "encoder/MpegChoices.h"

namespace encoder {

// The encoder settings; the benchmark passes the same to the ffmpeg command.
struct MpegSettings {
    static constexpr int kQuantiser = 4;       // constant quantiser of the video (1 best .. 31)
    static constexpr int kGopSize = 15;        // pictures from one I picture to the next
    static constexpr int kBFrames = 2;         // B pictures between reference pictures
    static constexpr int kEncoderThreads = 0;  // slice threads of the video encoder: as many as the codec likes (cores + 1)
    static constexpr int kMuxMaxDelayUs = 700000;
};

class MpegWriter {
public:
    ~MpegWriter();

    // Sets up the encoders for source (video at its size and at
    // output.frameRate, sound when source has it) and opens path for writing.
    // Returns UnsupportedSize, EncoderFailed or UnwritableFolder on failure.
    static EncodeResult Open(const std::string& path, const SourceInfo& source, Rate frameRate,
                             std::unique_ptr<MpegWriter>& writer);

    // The format the reader must deliver.
    const OutputFormat& Format() const { return m_format; }

    // Encodes one item (a picture once per slot it fills). WriteFailed when
    // the file cannot take the bytes, EncoderFailed when a codec refuses.
    EncodeResult Write(MediaItem& item);
    // Drains the encoders, ends the stream and closes the file.
    EncodeResult Finish();

private:
    MpegWriter() = default;
    EncodeResult SendFrame(AVCodecContext* codec, AVStream* stream, const AVFrame* frame);

    ffmpeg::OutputPtr m_output;
    ffmpeg::CodecPtr m_video;
    ffmpeg::CodecPtr m_audio;
    AVStream* m_videoStream = nullptr;  // owned by m_output
    AVStream* m_audioStream = nullptr;
    ffmpeg::PacketPtr m_packet;
    OutputFormat m_format;
};

}  // namespace encoder
