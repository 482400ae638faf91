/*
 * Encodes numbered frames and a tone into a movie file, and turns pictures back into block
 * brightness or into the number they show. MakeNumberedMovie opens the encoders and writes the
 * container header first, then for each frame writes the picture and the sound up to the same
 * moment, so that both streams advance together. Write carries raw frames through an encoder to
 * the muxer. On the way back DecodeAll converts each decoded picture to BGR for SignatureOf, while
 * ReadNumber compares block means with thresholds. Drawing and reading share kGrid and the row by
 * row order of the cells, so they must change together.
 */
#include "NumberedMovie.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <cmath>

#include "ffmpeg/FfmpegHandles.h"

#include <cstdlib>

namespace media::test {
namespace {

using ffmpeg::CodecPtr;
using ffmpeg::FramePtr;
using ffmpeg::OutputPtr;
using ffmpeg::PacketPtr;

// Blocks per side. The 4 * 4 cells fill the 16 entries of Signature exactly, so a larger grid
// needs a larger Signature too.
constexpr int kGrid = 4;
constexpr double kToneHz = 440;

// Encodes one frame and writes whatever packets are ready, which may be none or several because an
// encoder can hold frames back. A null frame begins the final drain; after it the encoder takes no
// more frames.
bool Write(AVCodecContext* codec, AVFormatContext* out, AVStream* stream, const AVFrame* frame) {
    if (avcodec_send_frame(codec, frame) < 0) return false;
    ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
    for (;;) {
        const int r = avcodec_receive_packet(codec, packet.get());
        // EAGAIN means the encoder wants another frame, EOF that a drain is complete. Both are
        // normal ends of the loop.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return false;
        // The encoder counts in its own ticks, but writing the header may have given the stream
        // another time base. Tick 25 at 1/25 s becomes 90000 where a stream counts 1/90000 s.
        av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(out, packet.get()) < 0) return false;
    }
}

bool Bit(int number, int x, int y, int width, int height) {
    // Multiplying before dividing keeps row and column in 0..3 even when the size is no multiple
    // of 4. At 320 x 240 the point (100, 70) lies in column 400 / 320 = 1 and row 280 / 240 = 1,
    // so it shows bit 5. Bits from 16 up are not drawn: 65536 looks like 0.
    const int cell = (y * kGrid / height) * kGrid + x * kGrid / width;
    return (number >> cell) & 1;
}

void Draw(AVFrame* picture, int number, bool bgr) {
    const int width = picture->width;
    const int height = picture->height;
    for (int y = 0; y < height; ++y) {
        // Rows are linesize bytes apart, which may be more than the visible width.
        std::uint8_t* row = picture->data[0] + static_cast<std::ptrdiff_t>(y) * picture->linesize[0];
        for (int x = 0; x < width; ++x) {
            // White and black of limited range video. Both stay well clear of the 97..159 band
            // that ReadNumber refuses.
            const std::uint8_t v = Bit(number, x, y, width, height) ? 235 : 16;
            if (bgr) {
                row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
            } else {
                row[x] = v;
            }
        }
    }
    if (bgr) return;
    // The planar formats used here halve the colour planes both ways, rounding up: a width of 161
    // needs 81 samples. The value 128 means no colour, which leaves the blocks grey.
    for (int plane = 1; plane < 3; ++plane) {
        for (int y = 0; y < (height + 1) / 2; ++y)
            std::fill_n(picture->data[plane] + static_cast<std::ptrdiff_t>(y) * picture->linesize[plane], (width + 1) / 2,
                        std::uint8_t{128});
    }
}

// What a Kind means to FFmpeg. AV_CODEC_ID_NONE for audio keeps the movie silent whatever sample
// rate the recipe asks for.
struct Format {
    const char* muxer;
    AVCodecID video;
    AVPixelFormat pixels;
    AVCodecID audio;
};

Format FormatOf(Kind kind) {
    switch (kind) {
    case Kind::AviMjpeg: return {"avi", AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUVJ420P, AV_CODEC_ID_PCM_S16LE};
    case Kind::AviRaw: return {"avi", AV_CODEC_ID_RAWVIDEO, AV_PIX_FMT_BGR24, AV_CODEC_ID_PCM_S16LE};
    case Kind::Mpeg1Ps: return {"mpeg", AV_CODEC_ID_MPEG1VIDEO, AV_PIX_FMT_YUV420P, AV_CODEC_ID_MP2};
    case Kind::Mpeg2Ps: return {"vob", AV_CODEC_ID_MPEG2VIDEO, AV_PIX_FMT_YUV420P, AV_CODEC_ID_MP2};
    case Kind::Mpeg1Elementary: return {"mpeg1video", AV_CODEC_ID_MPEG1VIDEO, AV_PIX_FMT_YUV420P, AV_CODEC_ID_NONE};
    case Kind::Asf: return {"asf", AV_CODEC_ID_MSMPEG4V3, AV_PIX_FMT_YUV420P, AV_CODEC_ID_NONE};
    }
    return {};
}

}  // namespace

// Both edges are half open: exactly 1.0 s is silent and exactly 1.5 s sounds again. The end of the
// movie is not known here; the writer cuts the tone there.
bool ToneOn(double t) { return t < 1.0 || t >= 1.5; }

// A failure after the output file has been opened can leave an incomplete file at path.
bool MakeNumberedMovie(const std::string& path, const MovieRecipe& recipe) {
    // This level holds for the whole process, not just for this movie.
    av_log_set_level(AV_LOG_ERROR);  // the encoders warn about the hard block edges
    const Format format = FormatOf(recipe.kind);
    AVFormatContext* raw = nullptr;
    if (avformat_alloc_output_context2(&raw, nullptr, format.muxer, path.c_str()) < 0) return false;
    ffmpeg::OutputPtr out(raw);

    const AVCodec* vc = avcodec_find_encoder(format.video);
    if (!vc) return false;
    ffmpeg::CodecPtr video(avcodec_alloc_context3(vc));
    video->width = recipe.width;
    video->height = recipe.height;
    video->pix_fmt = format.pixels;
    // One tick per picture, so the frame number serves directly as its pts.
    video->time_base = AVRational{1, recipe.fps};
    video->framerate = AVRational{recipe.fps, 1};
    video->gop_size = recipe.gop;
    video->max_b_frames = recipe.bFrames;
    // Asks for a constant quantiser instead of a bit rate. The quality is given in lambda units,
    // hence the factor for quantiser 3.
    video->flags |= AV_CODEC_FLAG_QSCALE;
    video->global_quality = FF_QP2LAMBDA * 3;
    video->b_quant_factor = 1;  // B pictures as clean as the rest: the blocks must stay readable
    video->b_quant_offset = 0;
    // Blocks that change from white to black cannot be coded as a change in
    // MPEG-1 at a fine quantiser (the coefficients clip); let the encoder
    // choose a fresh block there by rate and distortion.
    video->mb_decision = FF_MB_DECISION_RD;
    // Must be set before the encoder opens, because the headers meant for the container are
    // produced there.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(video.get(), vc, nullptr) < 0) return false;
    AVStream* vs = avformat_new_stream(out.get(), nullptr);
    // Copied after opening, so that the stream also receives the headers the encoder made.
    avcodec_parameters_from_context(vs->codecpar, video.get());
    vs->time_base = video->time_base;

    ffmpeg::CodecPtr audio;
    AVStream* as = nullptr;
    // Without sound, audio stays null, and the code below takes that as the sign to skip all sound
    // work.
    if (recipe.sampleRate > 0 && format.audio != AV_CODEC_ID_NONE) {
        const AVCodec* ac = avcodec_find_encoder(format.audio);
        if (!ac) return false;
        audio.reset(avcodec_alloc_context3(ac));
        audio->sample_fmt = AV_SAMPLE_FMT_S16;
        audio->sample_rate = recipe.sampleRate;
        audio->bit_rate = 64000 * recipe.channels;
        av_channel_layout_default(&audio->ch_layout, recipe.channels);
        // One tick per sample, so the sample index serves as pts.
        audio->time_base = AVRational{1, recipe.sampleRate};
        if (avcodec_open2(audio.get(), ac, nullptr) < 0) return false;
        as = avformat_new_stream(out.get(), nullptr);
        avcodec_parameters_from_context(as->codecpar, audio.get());
        as->time_base = audio->time_base;
    }
    if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(out.get(), nullptr) < 0) return false;

    // 50 frames at 25 fps and 22050 Hz make 44100 samples.
    const long totalSamples = audio ? std::lround(double(recipe.frames) / recipe.fps * recipe.sampleRate) : 0;
    // An encoder that accepts blocks of any size, such as PCM, reports 0 here and gets 1024.
    const int block = audio && audio->frame_size > 0 ? audio->frame_size : 1024;
    long samples = 0;
    // Writes whole blocks until the sound reaches upTo, so it may run ahead by less than one
    // block; samples remembers the place between calls. At 25 fps, 44100 Hz and blocks of 1152,
    // the first picture asks for 1764 and gets 2304, the second asks for 3528 and gets 4608.
    auto writeSound = [&](long upTo) {
        while (audio && samples < std::min(upTo, totalSamples)) {
            ffmpeg::FramePtr sound = ffmpeg::NewFrame();
            sound->format = AV_SAMPLE_FMT_S16;
            av_channel_layout_default(&sound->ch_layout, recipe.channels);
            sound->sample_rate = recipe.sampleRate;
            // Fixed-size codecs get whole blocks; the last one padded with silence.
            sound->nb_samples = block;
            // The buffer is sized from the format, channel layout and sample count, so these must
            // be set first.
            if (av_frame_get_buffer(sound.get(), 0) < 0) return false;
            auto* s = reinterpret_cast<std::int16_t*>(sound->data[0]);
            for (int n = 0; n < block; ++n) {
                // Counting from the start of the movie keeps the sine wave unbroken across blocks.
                const long k = samples + n;
                const double t = double(k) / recipe.sampleRate;
                const double v = k < totalSamples && ToneOn(t) ? 12000 * std::sin(2 * M_PI * kToneHz * t) : 0;
                for (int c = 0; c < recipe.channels; ++c) s[n * recipe.channels + c] = static_cast<std::int16_t>(v);
            }
            sound->pts = samples;
            samples += block;
            if (!Write(audio.get(), out.get(), as, sound.get())) return false;
        }
        return true;
    };
    for (int i = 0; i < recipe.frames; ++i) {
        // A new frame for each picture, since the encoder may still hold earlier ones while it
        // reorders B pictures.
        ffmpeg::FramePtr picture = ffmpeg::NewFrame();
        picture->format = video->pix_fmt;
        picture->width = recipe.width;
        picture->height = recipe.height;
        if (av_frame_get_buffer(picture.get(), 0) < 0) return false;
        Draw(picture.get(), i, format.pixels == AV_PIX_FMT_BGR24);
        picture->pts = i;
        if (!Write(video.get(), out.get(), vs, picture.get())) return false;
        if (!writeSound(std::lround(double(i + 1) / recipe.fps * recipe.sampleRate))) return false;
    }
    // Brings out the pictures the encoder still holds back.
    if (!Write(video.get(), out.get(), vs, nullptr)) return false;
    if (audio && (!writeSound(totalSamples) || !Write(audio.get(), out.get(), as, nullptr))) return false;
    // Comes after both encoders are drained: it writes the packets still queued for interleaving
    // and finishes the container.
    return av_write_trailer(out.get()) >= 0;
}

namespace {

// Mean of the middle half of each block (block edges blur under coding).
template <typename Sample>
Signature Blocks(int width, int height, Sample sample) {
    Signature result{};
    for (int cell = 0; cell < kGrid * kGrid; ++cell) {
        const int cx = cell % kGrid;
        const int cy = cell / kGrid;
        // In a picture 320 wide, column 1 spans 80..160 and is read from 5 * 320 / 16 = 100 up to
        // 140.
        const int x0 = (cx * 4 + 1) * width / (kGrid * 4);
        const int x1 = (cx * 4 + 3) * width / (kGrid * 4);
        const int y0 = (cy * 4 + 1) * height / (kGrid * 4);
        const int y1 = (cy * 4 + 3) * height / (kGrid * 4);
        long sum = 0;
        long count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x, ++count) sum += sample(x, y);
        }
        // A very small picture can leave a block without samples; it then counts as 0.
        result[cell] = count ? static_cast<int>(sum / count) : 0;
    }
    return result;
}

}  // namespace

// Reads the green byte of 24-bit pixels, which is enough for brightness because the blocks are
// grey. An empty picture gives all zeros.
Signature SignatureOf(const imaging::Pixels& pixels) {
    if (pixels.IsEmpty()) return {};
    return Blocks(pixels.width, pixels.height, [&](int x, int y) { return int{pixels.Row(y)[3 * x + 1]}; });
}

std::vector<Signature> DecodeAll(const std::string& path) {
    std::vector<Signature> result;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return result;
    ffmpeg::InputPtr in(raw);
    if (avformat_find_stream_info(in.get(), nullptr) < 0) return result;
    const int v = av_find_best_stream(in.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (v < 0) return result;
    const AVCodec* c = avcodec_find_decoder(in->streams[v]->codecpar->codec_id);
    ffmpeg::CodecPtr decoder(avcodec_alloc_context3(c));
    avcodec_parameters_to_context(decoder.get(), in->streams[v]->codecpar);
    if (avcodec_open2(decoder.get(), c, nullptr) < 0) return result;
    ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
    ffmpeg::FramePtr frame = ffmpeg::NewFrame();
    ffmpeg::ScalePtr scale;
    auto take = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            // release hands the old context over, and the call returns it again or frees it and
            // makes another. With get instead, reset would delete a context that came back
            // unchanged.
            scale.reset(sws_getCachedContext(scale.release(), frame->width, frame->height,
                                             static_cast<AVPixelFormat>(frame->format), frame->width, frame->height,
                                             AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr));
            imaging::Pixels bgr = imaging::Pixels::Make(frame->width, frame->height, 24);
            std::uint8_t* planes[4] = {bgr.data.data(), nullptr, nullptr, nullptr};
            const int strides[4] = {bgr.stride, 0, 0, 0};
            sws_scale(scale.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
            result.push_back(SignatureOf(bgr));
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(in.get(), packet.get()) >= 0) {
        // Taking all finished frames after each packet leaves the decoder ready for the next one.
        // A packet it refuses is passed over and decoding goes on.
        if (packet->stream_index == v && avcodec_send_packet(decoder.get(), packet.get()) >= 0) take();
        av_packet_unref(packet.get());
    }
    // The null packet makes the decoder give up the pictures it kept back for reordering.
    avcodec_send_packet(decoder.get(), nullptr);
    take();
    return result;
}

// Each block may differ by up to 6: 100 and 106 match, 100 and 107 do not. One block beyond that
// is enough to tell two pictures apart.
bool Same(const Signature& a, const Signature& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::abs(a[i] - b[i]) > 6) return false;
    }
    return true;
}

int ReadNumber(const imaging::Pixels& pixels) {
    if (pixels.IsEmpty() || pixels.bitsPerPixel != 24) return -1;
    int number = 0;
    for (int cell = 0; cell < kGrid * kGrid; ++cell) {
        const int cx = cell % kGrid;
        const int cy = cell / kGrid;
        // The middle half of the block: block edges blur under coding.
        const int x0 = (cx * 4 + 1) * pixels.width / (kGrid * 4);
        const int x1 = (cx * 4 + 3) * pixels.width / (kGrid * 4);
        const int y0 = (cy * 4 + 1) * pixels.height / (kGrid * 4);
        const int y1 = (cy * 4 + 3) * pixels.height / (kGrid * 4);
        long sum = 0;
        long count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                sum += pixels.Row(y)[3 * x + 1];
                ++count;
            }
        }
        // Too small to have samples in each block. Blocks records 0 in this case, but here it
        // would pass for black.
        if (count == 0) return -1;
        const long mean = sum / count;
        if (mean > 96 && mean < 160) return -1;  // neither black nor white: no number
        // Means up to 96 leave the bit clear. White in cells 0 and 2 alone gives 1 + 4 = 5.
        if (mean >= 160) number |= 1 << cell;
    }
    return number;
}

}  // namespace media::test
