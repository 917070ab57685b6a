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

} // namespace

Field field(const ModelJson& map, std::initializer_list<std::string_view> keys)
{
    for (std::string_view key : keys) {
        const auto it = map.find(key);
        if (it != map.end() && !it->is_null())
            return {key, &*it};
    }
    return {*keys.begin(), nullptr};
}

void requireObject(const ModelJson& json, std::string_view what)
{
    if (!json.is_object())
        throw ModelJsonError(std::string(what), "an object");
}

std::optional<QString> asText(const Field& field)
{
    if (!field.value || field.value->is_null())
        return std::nullopt;
    const ModelJson& value = *field.value;
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string&>());
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.is_number_unsigned())
        return QString::number(value.get<quint64>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    return QString::fromStdString(value.dump());
}

QString asText(const Field& field, const QString& fallback)
{
    return asText(field).value_or(fallback);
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

std::optional<qint64> parseDecimalInt(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<QDateTime> parseIsoTime(const QString& text)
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
    const auto number = [&m](int group) { return m.captured(group).toInt(); };
    // Milliseconds are all QDateTime keeps; further digits are dropped.
    const int millis = m.captured(7).left(3).leftJustified(3, u'0').toInt();
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6), millis);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    if (!m.captured(8).isEmpty())
        return QDateTime(date, time, Qt::UTC);
    if (!m.captured(9).isEmpty()) {
        const int offset = (number(10) * 3600 + number(11) * 60) * (m.captured(9) == u"-" ? -1 : 1);
        return QDateTime(date, time, Qt::UTC).addSecs(-offset);
    }
    const QDateTime local(date, time, Qt::LocalTime);
    return local.isValid() ? std::optional<QDateTime>(local) : std::nullopt;
}

std::optional<QDateTime> timeField(const Field& field)
{
    const std::optional<QString> value = asText(field);
    return value ? parseIsoTime(*value) : std::nullopt;
}

QString isoText(const QDateTime& time)
{
    // Local times carry no zone suffix; any other time is written in UTC.
    // QDateTime has no microseconds, so they are never written.
    const bool local = time.timeSpec() == Qt::LocalTime;
    const QDateTime shown = local ? time : time.toUTC();
    const QDate d = shown.date();
    const QTime t = shown.time();
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03d", d.year(), d.month(), d.day(), t.hour(),
                             t.minute(), t.second(), t.msec())
        + (local ? QString() : QStringLiteral("Z"));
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
    ModelJson result = ModelJson::array();
    for (const QString& value : values)
        result.push_back(value.toStdString());
    return result;
}

} // namespace tessaly::core::json_fields
