#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

// The voice marker, duration and waveform of audio message content, in the
// extensible-events form other Matrix clients read and write.
class VoiceMessageMetadata {
public:
    VoiceMessageMetadata() = delete;
    using Json = nlohmann::ordered_json;

    // The keys to merge into an audio message's content; waveform values in [0, 1].
    static Json buildVoiceExtraContent(std::optional<qint64> durationMs, const QString& fileName, bool isVoice,
                                       const QString& mimeType, qint64 sizeBytes,
                                       const std::optional<QList<double>>& waveform);

    static bool isVoiceMessage(const Json& content);
    static std::optional<qint64> parseDurationMs(const Json& content);
    // Bars in [0.02, 1.0]; none when the content has no readable waveform.
    static std::optional<QList<double>> parseWaveform(const Json& content);

    static QString formatFallbackText(std::optional<qint64> durationMs);
    // "mm:ss", minutes not wrapped at an hour.
    static QString formatDuration(qint64 durationMs);
    static std::optional<QList<int>> normalizeWaveformTo1024(const std::optional<QList<double>>& waveform);
    static std::optional<QList<double>> normalizeWaveformFrom1024(const Json& value);
};

} // namespace tessaly::core
