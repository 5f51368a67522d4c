/*
 * Computes the game's short sounds as 16-bit samples instead of reading them from files. For each
 * sample synthesise() adds up three harmonics of a gliding tone, mixes in fading noise where the
 * recipe has some, and shapes the result with envelope(). The noise starts from a fixed state on
 * every call, so a recipe gives the same noise each time.
 */
#include "sound/synthesis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kTwoPi = 6.283185307179586;

const SoundRecipe kHit{0.15, 1800, 900, {1.0, 0.35, 0.15}, 0.0, 0.0, 0.7, 0.002, 0.08, 0.006};
const SoundRecipe kLanding{0.40, 140, 45, {1.0, 0.25, 0.0}, 0.4, 0.04, 0.7, 0.003, 0.06, 0.010};
const SoundRecipe kBell{0.15, 880, 880, {1.0, 0.0, 0.2}, 0.0, 0.0, 0.6, 0.003, 0.15, 0.010};

double envelope(const SoundRecipe &r, double t)
{
    const double fadeStart = r.seconds - r.fadeSeconds;
    if (t < r.attackSeconds)
        return t / r.attackSeconds;
    if (t < fadeStart) {
        const double along = (t - r.attackSeconds) / (fadeStart - r.attackSeconds);
        // Exponential decay from 1 down to endLevel: with an endLevel of 0.04 the level halfway is
        // 0.2.
        return std::pow(r.endLevel, along);
    }
    return r.endLevel * std::max(0.0, (r.seconds - t) / r.fadeSeconds);
}

// Noise that sounds the same in every build: a fixed linear congruential
// sequence, softened by a one-pole low-pass filter.
class SoftNoise
{
public:
    double next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double white = double(m_state >> 11) / 9007199254740992.0 * 2.0 - 1.0;
        m_low += 0.2 * (white - m_low);
        return m_low;
    }

private:
    std::uint64_t m_state = 1;
    double m_low = 0;
};

}  // namespace

PcmSound synthesise(const SoundRecipe &r, int sampleRate)
{
    PcmSound sound;
    sound.sampleRate = sampleRate;
    const auto count = std::size_t(std::lround(r.seconds * sampleRate));
    sound.samples.resize(count);
    // Rate of an exponential glide that reaches endHz at the sound's end; equal frequencies give
    // 0, a steady pitch.
    const double glide = std::log(r.endHz / r.startHz) / r.seconds;
    const double harmonicSum = r.harmonics[0] + r.harmonics[1] + r.harmonics[2];
    SoftNoise noise;
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / sampleRate;
        // Adding up the phase step by step keeps the wave unbroken while the frequency changes.
        phase += kTwoPi * r.startHz * std::exp(glide * t) / sampleRate;
        double tone = 0;
        for (int h = 0; h < 3; ++h)
            tone += r.harmonics[std::size_t(h)] * std::sin((h + 1) * phase);
        double value = tone / harmonicSum;
        if (r.noiseLevel > 0)
            value += r.noiseLevel * std::exp(-t / r.noiseSeconds) * noise.next();
        // Tone and noise together can pass 1; the clamp keeps the product with 32767 within
        // qint16.
        value = std::clamp(value * r.peak * envelope(r, t), -1.0, 1.0);
        sound.samples[i] = qint16(std::lround(value * 32767));
    }
    return sound;
}

PcmSound hitSound()
{
    return synthesise(kHit);
}

PcmSound landingSound()
{
    return synthesise(kLanding);
}

PcmSound bellSound()
{
    return synthesise(kBell);
}
