#include "SyntheticAvi.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <fstream>
#include <iterator>

#include "ffmpeg/FfmpegHandles.h"

namespace encoder::test {
namespace {

bool Drain(AVCodecContext* codec, AVFormatContext* out, AVStream* stream, const AVFrame* frame) {
    if (avcodec_send_frame(codec, frame) < 0) return false;
    ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
    for (;;) {
        const int r = avcodec_receive_packet(codec, packet.get());
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return false;
        av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(out, packet.get()) < 0) return false;
    }
}

// Overwrites the picture size in the main header and the video format of a
// finished AVI, leaving the pictures as they are: a header that lies.
bool DeclareSize(const std::string& path, int width, int height) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), {});
    const std::size_t avih = bytes.find("avih");
    const std::size_t strf = bytes.find("strf", bytes.find("vids"));
    if (avih == std::string::npos || strf == std::string::npos) return false;
    const auto put = [&](std::size_t at, int value) {
        file.seekp(static_cast<std::streamoff>(at));
        for (int i = 0; i < 4; ++i) file.put(static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF));
    };
    put(avih + 8 + 32, width);   // dwWidth, dwHeight
    put(avih + 8 + 36, height);
    put(strf + 8 + 4, width);    // biWidth, biHeight
    put(strf + 8 + 8, height);
    return static_cast<bool>(file);
}

}  // namespace

bool MakeAvi(const std::string& path, const AviRecipe& recipe) {
    AVFormatContext* raw = nullptr;
    if (avformat_alloc_output_context2(&raw, nullptr, "avi", path.c_str()) < 0) return false;
    ffmpeg::OutputPtr out(raw);

    const AVCodec* vc = avcodec_find_encoder(recipe.raw ? AV_CODEC_ID_RAWVIDEO : AV_CODEC_ID_MJPEG);
    ffmpeg::CodecPtr video(avcodec_alloc_context3(vc));
    video->width = recipe.width;
    video->height = recipe.height;
    video->pix_fmt = recipe.raw ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_YUVJ420P;
    video->time_base = AVRational{recipe.fpsDen, recipe.fpsNum};
    video->framerate = AVRational{recipe.fpsNum, recipe.fpsDen};
    video->flags |= AV_CODEC_FLAG_QSCALE;
    video->global_quality = FF_QP2LAMBDA * 5;
    if (avcodec_open2(video.get(), vc, nullptr) < 0) return false;
    AVStream* vs = avformat_new_stream(out.get(), nullptr);
    avcodec_parameters_from_context(vs->codecpar, video.get());
    vs->time_base = video->time_base;

    ffmpeg::CodecPtr audio;
    AVStream* as = nullptr;
    if (recipe.sampleRate > 0) {
        const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        audio.reset(avcodec_alloc_context3(ac));
        audio->sample_fmt = AV_SAMPLE_FMT_S16;
        audio->sample_rate = recipe.sampleRate;
        av_channel_layout_default(&audio->ch_layout, recipe.channels);
        audio->time_base = AVRational{1, recipe.sampleRate};
        if (avcodec_open2(audio.get(), ac, nullptr) < 0) return false;
        as = avformat_new_stream(out.get(), nullptr);
        avcodec_parameters_from_context(as->codecpar, audio.get());
        as->time_base = audio->time_base;
    }
    if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(out.get(), nullptr) < 0) return false;

    ffmpeg::FramePtr picture = ffmpeg::NewFrame();
    picture->format = video->pix_fmt;
    picture->width = recipe.width;
    picture->height = recipe.height;
    const int samplesPerFrame =
        recipe.sampleRate > 0 ? static_cast<int>(std::lround(double(recipe.sampleRate) * recipe.fpsDen / recipe.fpsNum)) : 0;
    long sampleIndex = 0;
    for (int i = 0; i < recipe.frames; ++i) {
        if (av_frame_get_buffer(picture.get(), 0) < 0) return false;
        // A bright bar moving across a gradient: every picture differs.
        const int bar = (i * 7) % recipe.width;
        for (int plane = 0; plane < (recipe.raw ? 1 : 3); ++plane) {
            const int w = recipe.raw ? recipe.width * 3 : (plane ? (recipe.width + 1) / 2 : recipe.width);
            const int h = plane && !recipe.raw ? (recipe.height + 1) / 2 : recipe.height;
            for (int y = 0; y < h; ++y) {
                std::uint8_t* row = picture->data[plane] + static_cast<std::ptrdiff_t>(y) * picture->linesize[plane];
                for (int x = 0; x < w; ++x) {
                    const int px = recipe.raw ? x / 3 : (plane ? x * 2 : x);
                    row[x] = plane ? 128 : static_cast<std::uint8_t>(std::abs(px - bar) < 8 ? 235 : (px + y) & 0xFF);
                }
            }
        }
        picture->pts = i;
        if (!Drain(video.get(), out.get(), vs, picture.get())) return false;
        av_frame_unref(picture.get());
        picture->format = video->pix_fmt;
        picture->width = recipe.width;
        picture->height = recipe.height;
        if (audio) {
            ffmpeg::FramePtr sound = ffmpeg::NewFrame();
            sound->format = AV_SAMPLE_FMT_S16;
            av_channel_layout_default(&sound->ch_layout, recipe.channels);
            sound->sample_rate = recipe.sampleRate;
            sound->nb_samples = samplesPerFrame;
            if (av_frame_get_buffer(sound.get(), 0) < 0) return false;
            auto* s = reinterpret_cast<std::int16_t*>(sound->data[0]);
            for (int n = 0; n < samplesPerFrame; ++n, ++sampleIndex) {
                const auto v = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440.0 * double(sampleIndex) / recipe.sampleRate));
                for (int c = 0; c < recipe.channels; ++c) s[n * recipe.channels + c] = v;
            }
            sound->pts = sampleIndex - samplesPerFrame;
            if (!Drain(audio.get(), out.get(), as, sound.get())) return false;
        }
    }
    if (!Drain(video.get(), out.get(), vs, nullptr)) return false;
    if (audio && !Drain(audio.get(), out.get(), as, nullptr)) return false;
    if (av_write_trailer(out.get()) < 0) return false;
    out.reset();
    return recipe.declaredWidth <= 0 || DeclareSize(path, recipe.declaredWidth, recipe.declaredHeight);
}

MovieFacts ReadMovie(const std::string& path) {
    MovieFacts facts;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return facts;
    ffmpeg::InputPtr in(raw);
    if (avformat_find_stream_info(in.get(), nullptr) < 0) return facts;
    facts.opened = true;
    facts.format = in->iformat->name;
    ffmpeg::CodecPtr decoders[2];
    const int v = av_find_best_stream(in.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int a = av_find_best_stream(in.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    const int indices[2] = {v, a};
    for (int k = 0; k < 2; ++k) {
        if (indices[k] < 0) continue;
        const AVStream* st = in->streams[indices[k]];
        const AVCodec* c = avcodec_find_decoder(st->codecpar->codec_id);
        decoders[k].reset(avcodec_alloc_context3(c));
        avcodec_parameters_to_context(decoders[k].get(), st->codecpar);
        if (avcodec_open2(decoders[k].get(), c, nullptr) < 0) decoders[k].reset();
    }
    if (v >= 0) {
        facts.videoCodec = avcodec_get_name(in->streams[v]->codecpar->codec_id);
        facts.width = in->streams[v]->codecpar->width;
        facts.height = in->streams[v]->codecpar->height;
        facts.frameRate = av_q2d(in->streams[v]->avg_frame_rate.num ? in->streams[v]->avg_frame_rate
                                                                    : in->streams[v]->r_frame_rate);
    }
    if (a >= 0) {
        facts.audioCodec = avcodec_get_name(in->streams[a]->codecpar->codec_id);
        facts.sampleRate = in->streams[a]->codecpar->sample_rate;
        facts.channels = in->streams[a]->codecpar->ch_layout.nb_channels;
    }
    double sumSquares = 0;
    long squares = 0;
    ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
    ffmpeg::FramePtr frame = ffmpeg::NewFrame();
    auto take = [&](int k) {
        while (avcodec_receive_frame(decoders[k].get(), frame.get()) >= 0) {
            if (k == 0) {
                ++facts.videoFrames;
            } else {
                facts.audioSamples += frame->nb_samples;
                const int ch = frame->ch_layout.nb_channels;
                for (int c = 0; c < ch; ++c) {
                    for (int n = 0; n < frame->nb_samples; ++n) {
                        double s = 0;
                        if (frame->format == AV_SAMPLE_FMT_S16P)
                            s = reinterpret_cast<const std::int16_t*>(frame->extended_data[c])[n] / 32768.0;
                        else if (frame->format == AV_SAMPLE_FMT_S16)
                            s = reinterpret_cast<const std::int16_t*>(frame->data[0])[n * ch + c] / 32768.0;
                        sumSquares += s * s;
                        ++squares;
                    }
                }
            }
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(in.get(), packet.get()) >= 0) {
        for (int k = 0; k < 2; ++k) {
            if (decoders[k] && packet->stream_index == indices[k]) {
                avcodec_send_packet(decoders[k].get(), packet.get());
                take(k);
            }
        }
        av_packet_unref(packet.get());
    }
    for (int k = 0; k < 2; ++k) {
        if (!decoders[k]) continue;
        avcodec_send_packet(decoders[k].get(), nullptr);
        take(k);
    }
    facts.audioRms = squares ? std::sqrt(sumSquares / double(squares)) : 0;
    return facts;
}

}  // namespace encoder::test
