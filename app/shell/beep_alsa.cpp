/*
 * Sounds a tone by computing the whole sine in memory and writing it to ALSA's default device,
 * blocking the caller meanwhile. The end time is fixed before playback starts, so a failed device
 * still costs the tone's duration.
 */
#include "beep.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace vx40::config {

namespace {

constexpr unsigned kSampleRate = 48000;
constexpr double kAmplitude = 0.3 * 32767;

// ALSA reports a missing device on stderr by default; the beep just waits then.
void quiet_alsa_errors(const char *, int, const char *, int, const char *, ...) {}

std::vector<int16_t> sine(unsigned frequency_hz, unsigned duration_ms)
{
    // Widened before the product, which would overflow 32 bits above 89478 ms. 250 ms gives 12000
    // frames.
    const std::size_t frames = std::size_t{kSampleRate} * duration_ms / 1000;
    std::vector<int16_t> samples(frames);
    const double step = 2 * std::numbers::pi * frequency_hz / kSampleRate;
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(std::lround(kAmplitude * std::sin(step * static_cast<double>(i))));
    return samples;
}

bool play(const std::vector<int16_t> &samples)
{
    snd_lib_error_set_handler(quiet_alsa_errors);
    snd_pcm_t *pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return false;
    // One channel, so a frame is one sample; resampling is allowed and the latency is 50000
    // microseconds.
    bool played = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                     kSampleRate, 1, 50000) >= 0;
    std::size_t done = 0;
    while (played && done < samples.size()) {
        snd_pcm_sframes_t written = snd_pcm_writei(pcm, samples.data() + done, samples.size() - done);
        // Recovery returns 0 on success, so done stays put and the loop writes the same samples
        // again.
        if (written < 0)
            written = snd_pcm_recover(pcm, static_cast<int>(written), 1);
        if (written < 0)
            played = false;
        else
            done += static_cast<std::size_t>(written);
    }
    // Waits for the queued samples, which closing at once would cut off.
    if (played)
        snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
    return played;
}

} // namespace

void sound_tone(unsigned frequency_hz, unsigned duration_ms)
{
    const auto start = std::chrono::steady_clock::now();
    if (frequency_hz > 0 && duration_ms > 0)
        play(sine(frequency_hz, duration_ms));
    // Without a device (or when it failed midway) the call still lasts the tone's length.
    std::this_thread::sleep_until(start + std::chrono::milliseconds(duration_ms));
}

} // namespace vx40::config
