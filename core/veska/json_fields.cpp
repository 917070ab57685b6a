/*
 * Reads and writes single JSON fields for the record types. A reader first gets a Field from
 * field(), which pairs a key with a pointer to its value, and hands it to a lenient reader that
 * converts or skips other types, or to a strict one that throws. Time readers all end in
 * parseIsoMicroTime, and the plain QDateTime forms drop the microseconds from its result. The
 * writers turn Qt values into JSON, with null for missing optionals.
 */
#include "core/veska/json_fields.h"

#include <QRegularExpression>

#include <limits>
#include <string>

namespace tessaly::core::json_fields {

namespace {

[[noreturn]] void fail(const Field& field, const char* expected)
{
    throw ModelJsonError(std::string(field.key), expected);
}

std::optional<QDateTime> toMilliseconds(const std::optional<MicroDateTime>& time)
{
    return time ? std::optional<QDateTime>(time->dateTime()) : std::nullopt;
}

} // namespace

Field field(const ModelJson& map, std::initializer_list<std::string_view> keys)
{
    // A null entry is passed over like a missing one: for keys a and b, {"a": null, "b": 1} gives
    // b. The result points into the map and must not outlive it.
    for (std::string_view key : keys) {
        const auto it = map.find(key);
        if (it != map.end() && !it->is_null())
            return {key, &*it};
    }
    // The key list must not be empty, as its first key names the field here.
    return {*keys.begin(), nullptr};
}

void requireObject(const ModelJson& json, std::string_view what)
{
    if (!json.is_object())
        throw ModelJsonError(std::string(what), "an object");
}

std::optional<QString> asText(const Field& field)
{
    // The null test matters for a Field built by hand; field() itself does not return one that
    // points to null.
    if (!field.value || field.value->is_null())
        return std::nullopt;
    const ModelJson& value = *field.value;
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string&>());
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    // Must come before the signed case: an unsigned number also counts as an integer, and one
    // above the signed 64-bit maximum would come out wrong there.
    if (value.is_number_unsigned())
        return QString::number(value.get<quint64>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    // What is left, such as 1.5, a list or an object, is given as its JSON text.
    return QString::fromStdString(value.dump());
}

QString asText(const Field& field, const QString& fallback)
{
    return asText(field).value_or(fallback);
}

std::optional<QString> stringText(const Field& field)
{
    if (!field.value || !field.value->is_string())
        return std::nullopt;
    return QString::fromStdString(field.value->get_ref<const std::string&>());
}

std::optional<QString> strictText(const Field& field)
{
    if (!field.value)
        return std::nullopt;
    if (!field.value->is_string())
        fail(field, "a string");
    return QString::fromStdString(field.value->get_ref<const std::string&>());
}

std::optional<qint64> strictInt(const Field& field)
{
    if (!field.value)
        return std::nullopt;
    const ModelJson& value = *field.value;
    // Unsigned values beyond the signed range are not 64-bit ints.
    if (!value.is_number_integer()
        || (value.is_number_unsigned()
            && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max())))
        fail(field, "an integer");
    // The value fits here, since larger unsigned numbers have thrown above.
    return value.get<qint64>();
}

std::optional<bool> strictBool(const Field& field)
{
    if (!field.value)
        return std::nullopt;
    if (!field.value->is_boolean())
        fail(field, "a boolean");
    return field.value->get<bool>();
}

QStringList textList(const Field& field)
{
    QStringList result;
    // An absent list reads as an empty one, so callers cannot tell the two apart.
    if (!field.value)
        return result;
    if (!field.value->is_array())
        fail(field, "a list of strings");
    result.reserve(qsizetype(field.value->size()));
    for (const ModelJson& element : *field.value) {
        if (!element.is_string())
            fail(field, "a list of strings");
        result.append(QString::fromStdString(element.get_ref<const std::string&>()));
    }
    return result;
}

QStringList textFormList(const Field& field)
{
    QStringList result;
    if (!field.value)
        return result;
    if (!field.value->is_array())
        fail(field, "a list");
    // Null is handled here because asText would take it as absent and give the empty fallback.
    // Keeping an entry for it leaves positions unchanged, which matters for lists that run in
    // parallel.
    for (const ModelJson& element : *field.value)
        result.append(element.is_null() ? QStringLiteral("null") : asText(Field{field.key, &element}, QString()));
    return result;
}

std::optional<qint64> parseDecimalInt(const QString& text)
{
    // The whole text must be a number in the 64-bit range: "12a" gives nullopt. Base 10 is fixed,
    // so "010" is ten.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<MicroDateTime> parseIsoMicroTime(const QString& text)
{
    // Date (dashes optional), then optional time after "T" or a space,
    // optional fraction and optional "Z" or offset.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-?(\d{2})-?(\d{2}))"
        R"((?:[T ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d+))?)?)?)"
        R"( ?(?:([Zz])|([+-])(\d{2})(?::?(\d{2}))?)?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // A group that took no part is empty and converts to 0, so "2024-05-01" alone becomes
    // midnight.
    const auto number = [&m](int group) { return m.captured(group).toInt(); };
    // Digits past the microseconds are dropped.
    const QString fraction = m.captured(7).left(6).leftJustified(6, u'0');
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6), fraction.left(3).toInt());
    // The pattern checks only digit counts. Month 13 or hour 24 is refused here, not rolled over
    // into the next year or day.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // The fraction has six digits by now: ".1234567" gives 123 ms and 456 µs, ".5" gives 500 ms
    // and 0 µs.
    const int microsecond = fraction.mid(3).toInt();

    if (!m.captured(8).isEmpty())
        return MicroDateTime(QDateTime(date, time, Qt::UTC), microsecond);
    if (!m.captured(9).isEmpty()) {
        // The clock time is read as UTC and then moved back by the offset: with +07:00 that is
        // 25200 seconds, so 10:00+07:00 becomes 03:00 UTC.
        const int offset = (number(10) * 3600 + number(11) * 60) * (m.captured(9) == u"-" ? -1 : 1);
        return MicroDateTime(QDateTime(date, time, Qt::UTC).addSecs(-offset), microsecond);
    }
    // Without a zone the text is local time, so its moment depends on the machine that reads it.
    const QDateTime local(date, time, Qt::LocalTime);
    if (!local.isValid())
        return std::nullopt;
    return MicroDateTime(local, microsecond);
}

std::optional<QDateTime> parseIsoTime(const QString& text)
{
    return toMilliseconds(parseIsoMicroTime(text));
}

std::optional<MicroDateTime> microTimeField(const Field& field)
{
    // Read leniently, so even the number 20240501 becomes text and parses as 1 May 2024.
    // strictTimeField throws for it.
    const std::optional<QString> value = asText(field);
    return value ? parseIsoMicroTime(*value) : std::nullopt;
}

std::optional<QDateTime> timeField(const Field& field)
{
    return toMilliseconds(microTimeField(field));
}

std::optional<QDateTime> strictTimeField(const Field& field)
{
    const std::optional<QString> value = strictText(field);
    return value ? parseIsoTime(*value) : std::nullopt;
}

QString isoText(const MicroDateTime& time)
{
    // Local times carry no zone suffix; any other time is written in UTC.
    const bool local = time.dateTime().timeSpec() == Qt::LocalTime;
    const QDateTime shown = local ? time.dateTime() : time.dateTime().toUTC();
    const QDate d = shown.date();
    const QTime t = shown.time();
    QString text = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03d", d.year(), d.month(), d.day(), t.hour(),
                                     t.minute(), t.second(), t.msec());
    // Padded to three digits to follow the milliseconds: 123 ms and 5 µs give ".123005".
    if (time.microsecond() != 0)
        text += QString::asprintf("%03d", time.microsecond());
    // parseIsoMicroTime reads a text without the suffix as local again, so the kind of time
    // survives a round trip.
    return local ? text : text + QStringLiteral("Z");
}

ModelJson text(const QString& value)
{
    return value.toStdString();
}

ModelJson textOrNull(const std::optional<QString>& value)
{
    return value ? text(*value) : ModelJson();
}

ModelJson textArray(const QStringList& values)
{
    // Started as an array so that an empty list is written as [] and not as null.
    ModelJson result = ModelJson::array();
    for (const QString& value : values)
        result.push_back(value.toStdString());
    return result;
}

} // namespace tessaly::core::json_fields
