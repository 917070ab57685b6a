/*
 * Converts recorder levels into bar heights and fits a list of them to a fixed bar count, or makes
 * up bars from a seed. The functions keep no state between calls.
 */
#include "core/rooms/media/voice/voice_waveform.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <random>

namespace tessaly::core {
namespace {

constexpr double kQuietestBar = 0.05;

double clampBar(double value)
{
    return std::clamp(value, kQuietestBar, 1.0);
}

} // namespace

double normalizeVoiceLevel(double decibels)
{
    if (!std::isfinite(decibels))
        return kQuietestBar;
    // Maps -55..-2 dB linearly onto 0..1, then the power lowers the middle: -28.5 dB gives 0.5 and
    // ends near 0.44.
    const double linear = (std::clamp(decibels, -55.0, -2.0) + 55.0) / 53.0;
    return clampBar(std::pow(linear, 1.2));
}

QList<double> resampleVoiceWaveform(const QList<double>& samples)
{
    const qsizetype count = samples.size();
    if (count == 0)
        return QList<double>(kVoiceWaveformBars, 0.1);
    QList<double> bars;
    bars.reserve(kVoiceWaveformBars);
    for (qsizetype i = 0; i < kVoiceWaveformBars; ++i) {
        if (count <= kVoiceWaveformBars) {
            // Stretches by repetition: with 16 samples, bars 4 to 7 all take sample 1.
            bars.append(samples.at(std::clamp<qsizetype>(i * count / kVoiceWaveformBars, 0, count - 1)));
            continue;
        }
        const qsizetype from = i * count / kVoiceWaveformBars;
        // The end is rounded up, so no slice is empty and neighbours may share a sample: with 100
        // samples, bar 0 covers 0 to 1 and bar 1 covers 1 to 3.
        const qsizetype to = std::min(count, ((i + 1) * count + kVoiceWaveformBars - 1) / kVoiceWaveformBars);
        double loudest = 0.0;
        for (qsizetype j = from; j < to; ++j)
            loudest = std::max(loudest, samples.at(j));
        bars.append(clampBar(loudest));
    }
    return bars;
}

QList<double> generateVisualWaveform(const QString& seed)
{
    // The explicit zero hash seed keeps Qt's per-process hash randomisation out of the result.
    std::mt19937 generator(static_cast<std::mt19937::result_type>(qHash(seed, 0)));
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    QList<double> bars;
    double level = 0.4;
    for (int i = 0; i < 42; ++i) {
        level = std::clamp(level + (uniform(generator) - 0.5) * 0.4, 0.15, 0.95);
        bars.append(level);
    }
    return bars;
}

} // namespace tessaly::core
