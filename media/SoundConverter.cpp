/*
 * Passes decoded frames through a resampler kept from call to call, then scales the result in
 * place. Convert rebuilds the resampler when a frame's format, rate or channel layout differs from
 * the last. Gain works on Convert's interleaved output and keeps no state, so volume and balance
 * may change from one block to the next.
 */
#include "media/SoundConverter.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>

namespace media {

bool SoundConverter::Convert(const AVFrame* frame, std::vector<std::int16_t>& out) {
    if (frame->nb_samples <= 0 || frame->sample_rate <= 0 || frame->ch_layout.nb_channels <= 0) return false;
    // The resampler may hold samples back between calls, so making a new one for each frame would
    // lose them.
    if (!m_resample || frame->format != m_inFormat || frame->sample_rate != m_inRate ||
        av_channel_layout_compare(&frame->ch_layout, &m_inLayout) != 0) {
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, m_channels);
        AVChannelLayout inLayout{};
        av_channel_layout_copy(&inLayout, &frame->ch_layout);
        SwrContext* raw = nullptr;
        const int made = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_S16, m_rate, &inLayout,
                                             static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&outLayout);
        av_channel_layout_uninit(&inLayout);
        m_resample.reset(raw);
        // Left empty after a failure, so that the next frame tries again.
        if (made < 0 || swr_init(m_resample.get()) < 0) {
            m_resample.reset();
            return false;
        }
        m_inFormat = frame->format;
        m_inRate = frame->sample_rate;
        av_channel_layout_uninit(&m_inLayout);
        av_channel_layout_copy(&m_inLayout, &frame->ch_layout);
    }
    // An upper bound that includes samples held back from earlier calls.
    const int room = swr_get_out_samples(m_resample.get(), frame->nb_samples);
    if (room <= 0) return true;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(room) * static_cast<std::size_t>(m_channels));
    auto* target = reinterpret_cast<std::uint8_t*>(out.data() + start);
    const int got = swr_convert(m_resample.get(), &target, room, const_cast<const std::uint8_t**>(frame->extended_data),
                                frame->nb_samples);
    // Trims to what was produced: with 100 samples before, stereo and room for 1200, out grows to
    // 2500, and 1114 converted frames leave 2328. An error restores the old size.
    out.resize(start + static_cast<std::size_t>(std::max(got, 0)) * static_cast<std::size_t>(m_channels));
    return got >= 0;
}

void SoundConverter::Gain(std::int16_t* samples, long frames, int volume, int balance) const {
    volume = std::clamp(volume, 0, 100);
    balance = std::clamp(balance, -100, 100);
    if (volume == 50 && (balance == 0 || m_channels < 2)) return;
    // Gains in 1/5000: volume / 50 times the side's share of the balance.
    const int left = volume * 100 * (balance > 0 ? 100 - balance : 100) / 100;
    // Volume 80 and balance 50 give left 4000 and right 8000, so a sample of 1000 becomes 800 and
    // 1600.
    const int right = volume * 100 * (balance < 0 ? 100 + balance : 100) / 100;
    for (long f = 0; f < frames; ++f) {
        for (int c = 0; c < m_channels; ++c) {
            // Mono ignores the balance. Beyond two channels, even ones take the left gain and odd
            // ones the right.
            const int gain = m_channels < 2 ? volume * 100 : (c % 2 == 0 ? left : right);
            const long v = static_cast<long>(samples[f * m_channels + c]) * gain / 5000;
            samples[f * m_channels + c] = static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767));
        }
    }
}

}  // namespace media
