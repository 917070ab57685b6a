#pragma once

#include <QList>
#include <QString>

namespace tessaly::core {

inline constexpr qsizetype kVoiceWaveformBars = 64;

// An input level in dBFS as a meter value in [0.05, 1.0].
double normalizeVoiceLevel(double decibels);
// Always 64 bars: short recordings are stretched, long ones keep the loudest
// sample of each slice.
QList<double> resampleVoiceWaveform(const QList<double>& samples);
// 42 placeholder bars for a message that carries no waveform, the same for
// the same seed.
QList<double> generateVisualWaveform(const QString& seed);

} // namespace tessaly::core
