/*
 * Converts usage events to and from compact JSON and names their enum values. Both directions
 * share the two name tables: writing indexes them by enum value, reading looks the stored name up
 * again. Reading separates two kinds of trouble: a malformed time, count or flag rejects the
 * entry, whereas an unknown feature or outcome name falls back to a default.
 */
#include "core/ai/ai_usage_event.h"

#include "core/ai/ai_enum_names.h"

#include "core/utils/json_fields.h"
#include "core/veska/json_fields.h"

#include <limits>

namespace tessaly::core {
namespace {

// Indexed by the enum's numeric value, so the order must follow AIFeature. The names are also the
// stored form: after a rename, entries written earlier would read back as "other".
constexpr const char* kFeatureNames[] = {"assistant",       "compose",   "summary",      "chatTools",      "social",
                                         "imageGeneration", "imageEdit", "imageCaption", "connectionTest", "other"};
constexpr const char* kOutcomeNames[] = {"success", "error", "cancelled"};

// A count as stored: missing is 0 (or none), anything but a number spoils the entry.
struct StoredCount {
    // Tells three cases apart: valid with a value, valid without one because the member is
    // missing, and invalid.
    bool valid = true;
    std::optional<qint64> value;
};

StoredCount storedCount(const ModelJson& json, std::string_view key, qint64 low, qint64 high)
{
    const json_fields::Field member = json_fields::field(json, {key});
    if (!member.value)
        return {};
    if (!member.value->is_number())
        return {false, std::nullopt};
    // A number that does not pass as a whole number between low and high makes the entry invalid
    // instead of being clamped.
    const std::optional<qint64> number = json_fields::wholeNumberWithin(*member.value, low, high);
    return {number.has_value(), number};
}

} // namespace

QString aiFeatureName(AIFeature feature)
{
    return QString::fromLatin1(kFeatureNames[int(feature)]);
}

QString aiUsageOutcomeName(AIUsageOutcome outcome)
{
    return QString::fromLatin1(kOutcomeNames[int(outcome)]);
}

ModelJson AIUsageEvent::toJson() const
{
    ModelJson json = ModelJson::object();
    json["at"] = at.toMSecsSinceEpoch();
    json["provider"] = provider.toStdString();
    json["model"] = model.toStdString();
    json["feature"] = aiFeatureName(feature).toStdString();
    json["outcome"] = aiUsageOutcomeName(outcome).toStdString();
    json["in"] = inputTokens;
    json["out"] = outputTokens;
    json["est"] = estimated;
    json["ms"] = latencyMs;
    // Status and error are written only when present, and reading turns their absence back into
    // none.
    if (statusCode)
        json["status"] = *statusCode;
    if (errorSnippet)
        json["err"] = errorSnippet->toStdString();
    return json;
}

std::optional<AIUsageEvent> AIUsageEvent::tryParse(const ModelJson& json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto at = json.find("at");
    if (at == json.end() || !at->is_number_integer())
        return std::nullopt;
    // The bound keeps the time within the accepted epoch range on either side of 1970; the result
    // is checked together with the counts below.
    const std::optional<qint64> atMs =
        json_fields::wholeNumberWithin(*at, -json_fields::kMaxEpochMs, json_fields::kMaxEpochMs);
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    const StoredCount in = storedCount(json, "in", -kMax, kMax);
    const StoredCount out = storedCount(json, "out", -kMax, kMax);
    const StoredCount ms = storedCount(json, "ms", -kMax, kMax);
    // Limiting the status to the range of int is what makes the narrowing cast further down
    // lossless.
    const StoredCount status = storedCount(json, "status", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    const json_fields::Field est = json_fields::field(json, {"est"});
    // One bad member discards the whole event, so no partly read counts get through.
    if (!atMs || !in.valid || !out.valid || !ms.valid || !status.valid || (est.value && !est.value->is_boolean()))
        return std::nullopt;
    // Defaults apply to missing members: the provider becomes "custom", token counts and latency
    // 0, and the estimated flag true, so counts are taken as exact only where the entry says so. A
    // missing status stays none and does not become 0.
    return AIUsageEvent{
        .at = QDateTime::fromMSecsSinceEpoch(*atMs),
        .provider = json_fields::asText(json_fields::field(json, {"provider"}), QStringLiteral("custom")),
        .model = json_fields::asText(json_fields::field(json, {"model"}), QString()),
        .feature = enumNamed<AIFeature>(json_fields::textOf(json, "feature"), kFeatureNames).value_or(AIFeature::other),
        .outcome = enumNamed<AIUsageOutcome>(json_fields::textOf(json, "outcome"), kOutcomeNames)
                       .value_or(AIUsageOutcome::success),
        .inputTokens = in.value.value_or(0),
        .outputTokens = out.value.value_or(0),
        .estimated = est.value ? est.value->get<bool>() : true,
        .latencyMs = ms.value.value_or(0),
        .statusCode = status.value ? std::optional<int>(int(*status.value)) : std::nullopt,
        .errorSnippet = json_fields::asText(json_fields::field(json, {"err"})),
    };
}

} // namespace tessaly::core
