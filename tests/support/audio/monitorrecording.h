#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Samples louder than this (of 32767) count as heard.
constexpr int HEARD_THRESHOLD = 100;

// Silence inside a sound that lasts this long (2 ms) is a stall of the audio
// server or of its client, not part of the sound: no tone the game plays stays
// below the threshold that long before its end.
constexpr std::size_t STALL_SAMPLES = 88;

// The first and one past the last sample that is heard, and how much of that
// was the silence of stalls. A loaded machine stretches a sound with stalls;
// what sounds is still the whole sound.
struct HeardSpan
{
    std::size_t begin = 0, end = 0;
    std::size_t stalled = 0;
    std::size_t length() const { return end - begin; }
    std::size_t sounding() const { return length() - stalled; }
};
std::optional<HeardSpan> heardSpan(const std::vector<short> &samples, std::size_t from = 0);

// What a PulseAudio sink plays, recorded from its monitor with parec as mono
// 16-bit samples, each placed on this process's steady clock. The sink runs on
// the same monotonic clock, so the earliest moment any piece arrived, less the
// samples before it, is when the recording's first sample was played; a piece
// that arrives late only moves that moment later, never earlier.
class MonitorRecording
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int RATE = 44100;

    MonitorRecording() = default;
    ~MonitorRecording();
    MonitorRecording(const MonitorRecording &) = delete;
    MonitorRecording &operator=(const MonitorRecording &) = delete;

    // Starts parec and returns once samples arrive; on failure says why.
    bool start(const QString &server, const QString &source, QString *error);
    void stop();

    std::size_t sampleCount() const;
    std::vector<short> samples() const;
    Clock::time_point timeOf(std::size_t sample) const;
    // Returns once everything played until `moment` has been recorded.
    bool waitUntilRecorded(Clock::time_point moment) const;

private:
    void read(int fd);

    mutable std::mutex m_mutex;
    std::vector<short> m_samples;
    std::optional<Clock::time_point> m_firstSample;
    int m_pid = -1;
    int m_fd = -1;
    std::thread m_reader;
};

inline double milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

inline double milliseconds(std::size_t samples)
{
    return 1000.0 * double(samples) / MonitorRecording::RATE;
}
