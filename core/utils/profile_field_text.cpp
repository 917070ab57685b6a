/*
 * Turns JSON values of uncertain type into clean text, flags and lists. profileText does the
 * conversion for all the text readers, and its empty result means "nothing usable", which they
 * skip.
 */
#include "core/utils/profile_field_text.h"

#include <QJsonArray>

namespace tessaly::core {
namespace {

QString entryText(const QJsonValue& entry)
{
    if (!entry.isObject())
        return profileText(entry);
    const QJsonObject object = entry.toObject();
    // The first key present decides, even if its value is blank: an empty "address" beside a
    // filled "value" gives an empty text.
    for (const char* key : {"address", "value", "url"}) {
        if (object.contains(QLatin1String(key)))
            return profileText(object.value(QLatin1String(key)));
    }
    return {};
}

} // namespace

QString profileText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString().trimmed();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        const auto whole = static_cast<qint64>(number);
        // A whole number is written without exponent or decimals, so 1234567 stays "1234567"
        // rather than turning into "1.23457e+06".
        return static_cast<double>(whole) == number ? QString::number(whole) : QString::number(number);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

bool profileFlag(const QJsonValue& value)
{
    // toBool gives false for anything but a JSON boolean, so the number needs its own test; the
    // text "true" does not count.
    return value.toBool() || (value.isDouble() && value.toDouble() == 1);
}

bool looksLikeMatrixId(const QString& text)
{
    return text.startsWith(u'@') && text.contains(u':');
}

QString firstProfileText(const QJsonObject& map, std::initializer_list<const char*> keys, bool rejectMatrixId)
{
    for (const char* key : keys) {
        const QString text = profileText(map.value(QLatin1String(key)));
        // A rejected Matrix id does not end the search; the following keys still get their turn.
        if (!text.isEmpty() && !(rejectMatrixId && looksLikeMatrixId(text)))
            return text;
    }
    return {};
}

void collectProfileStrings(const QJsonObject& map, std::initializer_list<const char*> keys, QStringList& into)
{
    for (const char* key : keys) {
        const QJsonValue value = map.value(QLatin1String(key));
        if (value.isArray()) {
            for (const QJsonValue& entry : value.toArray()) {
                // Lists are read one level deep: a list inside a list gives an empty text and is
                // skipped.
                if (const QString text = entryText(entry); !text.isEmpty())
                    into << text;
            }
        } else if (const QString text = profileText(value); !text.isEmpty()) {
            into << text;
        }
    }
}

} // namespace tessaly::core
