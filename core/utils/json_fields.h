#pragma once

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

// Readers of JSON members that take a member of an unexpected type for an
// absent one, so that one malformed event or answer never fails its reader.
namespace tessaly::core::json_fields {

using Json = nlohmann::ordered_json;

inline const Json& objectMember(const Json& object, const char* key)
{
    static const Json none;
    if (!object.is_object())
        return none;
    const auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : none;
}

inline std::optional<QString> stringMember(const Json& object, const char* key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// The member's text, or an empty one where stringMember has none.
inline QString textOf(const Json& object, const char* key)
{
    return stringMember(object, key).value_or(QString());
}

// The member's text without surrounding white space; none when nothing is left.
inline std::optional<QString> nonEmptyText(const Json& object, const char* key)
{
    const QString text = textOf(object, key).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The span a date can hold: 100,000,000 days either side of the epoch.
constexpr qint64 kMaxEpochMs = 8'640'000'000'000'000;

// A peer's number as a whole number within [low, high], cut towards zero;
// none for NaN, an infinity or a value out of the range, whose cast would be
// undefined. Bounds past 2^53, the last whole double of its own, stop there.
inline std::optional<qint64> wholeNumberWithin(double value, qint64 low, qint64 high)
{
    constexpr double kExact = 9007199254740992.0;
    const double cut = std::trunc(value);
    if (!(cut >= std::max(double(low), -kExact) && cut <= std::min(double(high), kExact)))
        return std::nullopt;
    return static_cast<qint64>(cut);
}

// The same for a JSON member: whole numbers exactly, fractions cut, anything
// that is no number none.
inline std::optional<qint64> wholeNumberWithin(const Json& value, qint64 low, qint64 high)
{
    if (value.is_number_unsigned()) {
        const auto number = value.get<quint64>();
        return high >= 0 && number <= quint64(high) && qint64(number) >= low ? std::optional(qint64(number)) : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<qint64>();
        return number >= low && number <= high ? std::optional(number) : std::nullopt;
    }
    return value.is_number_float() ? wholeNumberWithin(value.get<double>(), low, high) : std::nullopt;
}

} // namespace tessaly::core::json_fields
