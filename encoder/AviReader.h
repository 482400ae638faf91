#pragma once
// The reading half of a conversion: opens an AVI, decodes its video (and its
// first sound stream, if any), converts pictures to YUV 4:2:0 at the output
// frame rate and sound to MP2's sample format in blocks of one MP2 frame.
// Runs on its own thread beside the encoder.
#include <atomic>
#include <memory>
#include <string>

#include "encoder/EncodeResult.h"
#include "ffmpeg/FfmpegHandles.h"
#include "encoder/FrameQueue.h"
#include "encoder/MediaItem.h"
#include "encoder/MpegChoices.h"

namespace encoder {

struct SourceInfo {
    int width = 0;
    int height = 0;
    Rate frameRate;               // as the AVI declares it
    AVRational aspect{0, 1};      // sample aspect ratio, 0/1 when unknown
    int totalFrames = 0;          // video frames in the AVI (its index), or an estimate; 0 unknown
    bool hasAudio = false;
    int sampleRate = 0;
    int channels = 0;
};

struct OutputFormat {
    Rate frameRate;
    int sampleRate = 0;
    int channels = 0;
    int audioFrameSize = 0;  // samples per MP2 frame
};

class AviReader {
public:
    ~AviReader();

    // Opens path as an AVI (only the AVI demuxer and only local files are
    // used, whatever the name or content says) and sets up its decoders.
    // Returns NotAMovie for anything that is not an AVI with a video stream,
    // UnreadableStream when the video codec cannot be decoded.
    static EncodeResult Open(const std::string& path, std::unique_ptr<AviReader>& reader);

    const SourceInfo& Info() const { return m_info; }

    // Reads the whole file into queue, closing it at the end. Returns Ok at
    // the end of the file, UnreadableStream when no picture could be decoded
    // or reading failed, Cancelled when cancel was set or the queue was closed
    // by the other side. Bad single packets are skipped: the picture before
    // them is shown for longer. Call once, on the reading thread.
    EncodeResult Run(const OutputFormat& output, FrameQueue<MediaItem>& queue, const std::atomic<bool>& cancel);

private:
    AviReader() = default;
    bool OpenAudio();
    EncodeResult Decode(AVCodecContext* codec, const AVPacket* packet, bool video);
    bool OnVideoFrame(AVFrame* frame);
    bool OnAudioFrame(const AVFrame* frame);
    bool EmitHeld(std::int64_t endSlot);
    bool ConvertPicture(const AVFrame* source, ffmpeg::FramePtr& out);
    bool PushAudioBlocks(bool flush);

    ffmpeg::InputPtr m_input;
    ffmpeg::CodecPtr m_video;
    ffmpeg::CodecPtr m_audio;
    int m_videoIndex = -1;
    int m_audioIndex = -1;
    SourceInfo m_info;

    // Reading thread only, during Run.
    OutputFormat m_output;
    FrameQueue<MediaItem>* m_queue = nullptr;
    ffmpeg::ScalePtr m_scale;
    ffmpeg::ResamplePtr m_resample;
    ffmpeg::FifoPtr m_fifo;
    ffmpeg::FramePtr m_decoded;
    ffmpeg::FramePtr m_held;                 // the newest picture, not yet handed on
    std::int64_t m_nextSlot = 0;     // first output slot not handed on
    std::int64_t m_firstPts = AV_NOPTS_VALUE;
    std::int64_t m_lastPts = AV_NOPTS_VALUE;
    std::int64_t m_frameDuration = 1;  // one source frame in the stream's time base
    int m_rawFrameLimit = 0;           // uncompressed pictures: the most bytes the declared size fills
    std::int64_t m_samplesOut = 0;
    int m_decodedFrames = 0;
};

}  // namespace encoder
