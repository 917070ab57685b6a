#pragma once

#include "core/veska/micro_date_time.h"
#include "core/veska/model_json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <string_view>

// Field readers and writers shared by the records' JSON forms.
namespace tessaly::core::json_fields {

// The value read for a field: the first listed key with a non-null entry,
// or the first key and no value when all are absent.
struct Field {
    std::string_view key;
    const ModelJson* value = nullptr;
};

Field field(const ModelJson& map, std::initializer_list<std::string_view> keys);

// Throws ModelJsonError unless json is an object.
void requireObject(const ModelJson& json, std::string_view what);

// Any scalar turned into its text form; absent stays absent.
std::optional<QString> asText(const Field& field);
QString asText(const Field& field, const QString& fallback);
// A string as it stands; a value of any other type counts as absent.
std::optional<QString> stringText(const Field& field);

// Strict readers: absent gives nullopt, a present value of another type throws.
std::optional<QString> strictText(const Field& field);
std::optional<qint64> strictInt(const Field& field);
std::optional<bool> strictBool(const Field& field);
QStringList textList(const Field& field);
// A list whose elements of any type are taken in their text form ("null"
// for null); only the list itself must have its type.
QStringList textFormList(const Field& field);

std::optional<qint64> parseDecimalInt(const QString& text);
std::optional<MicroDateTime> parseIsoMicroTime(const QString& text);
// The same to the millisecond.
std::optional<QDateTime> parseIsoTime(const QString& text);
std::optional<MicroDateTime> microTimeField(const Field& field);
std::optional<QDateTime> timeField(const Field& field);
// A time that must be held as text: another JSON type throws, an
// unparseable text gives nullopt.
std::optional<QDateTime> strictTimeField(const Field& field);

// Milliseconds always, microseconds only when there are any.
QString isoText(const MicroDateTime& time);
ModelJson text(const QString& value);
ModelJson textOrNull(const std::optional<QString>& value);
ModelJson textArray(const QStringList& values);

} // namespace tessaly::core::json_fields
