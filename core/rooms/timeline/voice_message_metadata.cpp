/*
 * Builds the extra content keys of an audio or voice message and reads the same facts back from
 * received content. Writing starts at buildVoiceExtraContent, which scales waveform bars from [0,
 * 1] to whole numbers up to 1024 and adds a plain fallback text. Reading goes through member(), so
 * the parsers can try several places for one value without testing each level. Nothing is kept
 * between calls.
 */
#include "core/rooms/timeline/voice_message_metadata.h"

#include "core/utils/json_fields.h"

#include <algorithm>
#include <cmath>

namespace tessaly::core {

namespace {

using Json = nlohmann::ordered_json;

const char* const kVoice = "org.matrix.msc3245.voice";
const char* const kAudio = "org.matrix.msc1767.audio";

// The member reached through objects only; null when any step is missing.
const Json& member(const Json& content, std::initializer_list<const char*> path)
{
    // Static, so the reference returned for a missing step stays valid after the call. Callers
    // test is_null(), which makes an explicit JSON null count as missing too.
    static const Json none;
    const Json* at = &content;
    for (const char* key : path) {
        if (!at->is_object())
            return none;
        const auto it = at->find(key);
        if (it == at->end())
            return none;
        at = &*it;
    }
    return *at;
}

std::optional<double> numberOf(const Json& element)
{
    // Strings are parsed after trimming and other types by their JSON text: "512" gives 512, while
    // true, null or a nested array give nothing.
    if (element.is_number())
        return element.get<double>();
    const QString text = element.is_string() ? QString::fromStdString(element.get<std::string>()).trimmed()
                                             : QString::fromStdString(element.dump()).trimmed();
    bool ok = false;
    if (const qint64 whole = text.toLongLong(&ok); ok)
        return double(whole);
    if (const double decimal = text.toDouble(&ok); ok && std::isfinite(decimal))
        return decimal;
    return std::nullopt;
}

} // namespace

Json VoiceMessageMetadata::buildVoiceExtraContent(std::optional<qint64> durationMs, const QString& fileName,
                                                  bool isVoice,
                                                  const QString& mimeType, qint64 sizeBytes,
                                                  const std::optional<QList<double>>& waveform)
{
    Json extra = Json::object();
    const auto bars = normalizeWaveformTo1024(waveform);
    // A duration of 0 opens this block but adds no "duration", so the audio object can be empty.
    // Plain audio with neither bars nor duration gets no keys at all.
    if (isVoice || bars || durationMs) {
        Json audio = Json::object();
        if (durationMs && *durationMs > 0)
            audio["duration"] = *durationMs;
        if (bars)
            audio["waveform"] = std::vector<int>(bars->cbegin(), bars->cend());
        extra[kAudio] = std::move(audio);
    }
    if (!isVoice)
        return extra;
    const std::string fallback = formatFallbackText(durationMs).toStdString();
    // An empty object is marker enough: isVoiceMessage only asks that the value is not null.
    extra[kVoice] = Json::object();
    extra["org.matrix.msc1767.file"] = Json{{"name", fileName.toStdString()}, {"mimetype", mimeType.toStdString()},
                                            {"size", sizeBytes}};
    extra["org.matrix.msc1767.text"] = fallback;
    extra["org.matrix.msc1767.message"] = Json::array({Json{{"body", fallback}, {"mimetype", "text/plain"}}});
    return extra;
}

bool VoiceMessageMetadata::isVoiceMessage(const Json& content)
{
    for (const char* marker : {kVoice, "org.matrix.msc3245.voice.v2"})
        if (!member(content, {marker}).is_null() || !member(content, {"info", marker}).is_null())
            return true;
    return false;
}

std::optional<qint64> VoiceMessageMetadata::parseDurationMs(const Json& content)
{
    // The first acceptable value wins. The range starts at 1, so a zero under the audio key still
    // lets the one under "info" be used.
    for (const char* holder : {kAudio, "info", "org.matrix.msc1767.file"}) {
        if (const auto ms = json_fields::wholeNumberWithin(member(content, {holder, "duration"}), 1, INT64_MAX))
            return ms;
    }
    return std::nullopt;
}

std::optional<QList<double>> VoiceMessageMetadata::parseWaveform(const Json& content)
{
    // The first place that is not null decides alone: if its value has no readable bar, the result
    // is none and the later places are not tried.
    for (const Json* candidate :
         {&member(content, {kAudio, "waveform"}), &member(content, {"info", "waveform"}),
          &member(content, {"info", kAudio, "waveform"}), &member(content, {kVoice, "waveform"})})
        if (!candidate->is_null())
            return normalizeWaveformFrom1024(*candidate);
    return std::nullopt;
}

QString VoiceMessageMetadata::formatFallbackText(std::optional<qint64> durationMs)
{
    if (durationMs && *durationMs > 0)
        return QStringLiteral("Voice message (") + formatDuration(*durationMs) + QLatin1Char(')');
    return QStringLiteral("Voice message");
}

QString VoiceMessageMetadata::formatDuration(qint64 durationMs)
{
    if (durationMs <= 0)
        return QStringLiteral("00:00");
    // Part seconds are dropped: 65999 ms gives "01:05", and 3600000 ms gives "60:00".
    const qint64 seconds = durationMs / 1000;
    const auto twoDigits = [](qint64 value) { return QString::number(value).rightJustified(2, u'0'); };
    return twoDigits(seconds / 60) + u':' + twoDigits(seconds % 60);
}

std::optional<QList<int>> VoiceMessageMetadata::normalizeWaveformTo1024(const std::optional<QList<double>>& waveform)
{
    if (!waveform || waveform->isEmpty())
        return std::nullopt;
    QList<int> bars;
    bars.reserve(waveform->size());
    // 0.5 becomes 512; 1.2 would be 1229 and is held at 1024.
    for (double value : *waveform)
        bars.append(int(std::clamp(std::round(value * 1024.0), 0.0, 1024.0)));
    return bars;
}

std::optional<QList<double>> VoiceMessageMetadata::normalizeWaveformFrom1024(const Json& value)
{
    if (!value.is_array() || value.empty())
        return std::nullopt;
    QList<double> bars;
    // Unreadable elements are skipped, so the result can be shorter than the input. 0 is raised to
    // 0.02, 512 gives 0.5 and 2048 is held at 1.0.
    for (const Json& element : value)
        if (const auto number = numberOf(element); number && std::isfinite(*number))
            bars.append(std::clamp(*number / 1024.0, 0.02, 1.0));
    if (bars.isEmpty())
        return std::nullopt;
    return bars;
}

} // namespace tessaly::core
