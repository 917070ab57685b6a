/*
 * Synthesises short notification tones in memory and delivers them as WAV bytes or as a base64
 * data URL. The preset's id selects a frequency sweep or a two-note chime, whose samples are
 * computed at one shared rate and then packed by encodeWav. The data URL path caches its result by
 * id, while the byte path computes the tone anew on each call.
 */
#include "core/notifications/notification_tones.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessaly::core {
namespace {

constexpr int kSampleRate = 22'050;

// Rounds to the nearest whole sample: 70 ms is 1,543.5 samples and gives 1,544.
int sampleCount(double milliseconds)
{
    return static_cast<int>(std::round(milliseconds * kSampleRate / 1000.0));
}

// Clamped to ±32,767 (never -32,768), then truncated towards zero.
qint16 toSample(double value)
{
    return static_cast<qint16>(std::trunc(std::clamp(value, -32'767.0, 32'767.0)));
}

double phase(double frequency, int i) { return 2.0 * std::numbers::pi * frequency * i / kSampleRate; }

// The phase follows the current frequency times the elapsed time, not an
// accumulated phase; that is what gives the sweep its sound.
std::vector<qint16> sweep(double milliseconds, double decay, double from, double to)
{
    const int n = sampleCount(milliseconds);
    std::vector<qint16> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        // Because this value is multiplied by the elapsed time in phase, the pitch heard moves
        // twice as far as the arguments suggest: a sweep from 1,400 to 750 ends near 2 * 750 -
        // 1,400 = 100 Hz.
        const double frequency = from + (to - from) * t;
        samples[static_cast<size_t>(i)] = toSample(std::sin(phase(frequency, i)) * std::exp(-decay * t) * 28'000.0);
    }
    return samples;
}

// The second note starts after one note and overlaps the first one's tail.
std::vector<qint16> twoToneChime(double noteMs, double totalMs, double first, double second)
{
    // For 90 and 280 ms this gives 6,174 samples in total and 1,985 per note. The first note
    // sounds for 3,970 samples, so both are heard together from 1,985 to 3,970.
    const int total = sampleCount(totalMs);
    const int note = sampleCount(noteMs);
    std::vector<qint16> samples(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) {
        double s = 0;
        if (i < 2 * note)
            s += std::sin(phase(first, i)) * std::exp(-3.0 * i / (2.0 * note));
        if (i >= note) {
            const int j = i - note;
            s += std::sin(phase(second, j)) * std::exp(-2.5 * j / static_cast<double>(total - note));
        }
        // The sum is largest where the second note enters: the first has decayed to exp(-1.5),
        // about 0.22, so the peak stays below 1.23 * 24,000 = 29,520 and is not clipped.
        samples[static_cast<size_t>(i)] = toSample(s * 24'000.0);
    }
    return samples;
}

// Copies the four characters without the terminating zero; the array type rejects a literal of any
// other length at compile time.
void putAscii(char* at, const char (&text)[5]) { std::copy_n(text, 4, at); }

} // namespace

QByteArray NotificationToneWaveforms::encodeWav(const std::vector<qint16>& samples)
{
    // Two bytes per sample after a 44-byte header: 3 samples make 6 data bytes, a 50-byte file and
    // a RIFF size of 42, which leaves out the first 8 bytes. No samples still give a complete
    // header.
    const auto dataSize = static_cast<quint32>(samples.size() * 2);
    QByteArray wav(static_cast<qsizetype>(44 + dataSize), '\0');
    char* out = wav.data();
    putAscii(out, "RIFF");
    qToLittleEndian<quint32>(36 + dataSize, out + 4);
    putAscii(out + 8, "WAVE");
    putAscii(out + 12, "fmt ");
    qToLittleEndian<quint32>(16, out + 16);
    qToLittleEndian<quint16>(1, out + 20);
    qToLittleEndian<quint16>(1, out + 22);
    qToLittleEndian<quint32>(kSampleRate, out + 24);
    qToLittleEndian<quint32>(kSampleRate * 2, out + 28);
    qToLittleEndian<quint16>(2, out + 32);
    qToLittleEndian<quint16>(16, out + 34);
    putAscii(out + 36, "data");
    qToLittleEndian<quint32>(dataSize, out + 40);
    for (size_t i = 0; i < samples.size(); ++i)
        qToLittleEndian<qint16>(samples[i], out + 44 + 2 * i);
    return wav;
}

QByteArray NotificationToneWaveforms::forPresetId(const QString& presetId)
{
    if (presetId == QLatin1String("water_drop"))
        return encodeWav(sweep(140, 5, 1'400, 750));
    if (presetId == QLatin1String("subtle_pop"))
        return encodeWav(sweep(70, 4, 520, 220));
    if (presetId == QLatin1String("enterprise_tone"))
        return encodeWav(twoToneChime(90, 280, 659.25, 830.61));
    if (presetId == QLatin1String("veska_chime"))
        return encodeWav(twoToneChime(100, 320, 587.33, 880));
    // system_default, custom_file and unknown ids end here. With equal ends the sweep is a steady
    // 880 Hz tone of 2,646 samples.
    return encodeWav(sweep(120, 2.5, 880, 880));
}

QByteArray NotificationSoundSynth::generateWavBytes(NotificationSoundPreset preset)
{
    return NotificationToneWaveforms::forPresetId(notification_sound_preset::idOf(preset));
}

QString NotificationSoundSynth::getWavDataUrl(NotificationSoundPreset preset)
{
    // Keyed by the id that idOf returns, so it cannot grow beyond the rows of the preset table.
    static QHash<QString, QString> cache;
    const QString id = notification_sound_preset::idOf(preset);
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.insert(id, QStringLiteral("data:audio/wav;base64,")
                                  + QString::fromLatin1(generateWavBytes(preset).toBase64()));
    return *it;
}

} // namespace tessaly::core
