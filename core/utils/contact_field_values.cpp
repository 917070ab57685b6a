#include "core/utils/contact_field_values.h"

#include <QRegularExpression>
#include <QSet>

namespace tessaly::core {
namespace {

QStringList splitUnique(const std::optional<QString>& text, const QRegularExpression& separators, bool foldCase)
{
    QStringList values;
    if (!text)
        return values;
    QSet<QString> seen;
    for (const QString& part : text->split(separators)) {
        const QString value = part.trimmed();
        if (value.isEmpty())
            continue;
        const QString key = foldCase ? value.toLower() : value;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        values << value;
    }
    return values;
}

QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

template <class Parse, class Key>
QString merge(const QStringList& fields, Parse parse, Key key, const QString& separator)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString& field : fields) {
        for (const QString& value : parse(field)) {
            const QString k = key(value);
            if (seen.contains(k))
                continue;
            seen.insert(k);
            kept << value;
        }
    }
    return kept.join(separator);
}

QString lowerKey(const QString& value) { return value.toLower(); }

} // namespace

QStringList ContactFieldValues::parseMultiValues(const std::optional<QString>& text)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\n|/]+"));
    return splitUnique(text, separators, false);
}

QStringList ContactFieldValues::parseMultiAddresses(const std::optional<QString>& text)
{
    static const QRegularExpression separators(QStringLiteral("[;\\n|]+"));
    return splitUnique(text, separators, true);
}

QString ContactFieldValues::mergeMultiPhones(const QStringList& fields)
{
    const auto key = [](const QString& value) {
        const QString cleaned = cleanPhoneForWhatsApp(value);
        return cleaned.isEmpty() ? value.toLower() : cleaned;
    };
    return merge(fields, &parseMultiValues, key, QStringLiteral(", "));
}

QString ContactFieldValues::mergeMultiEmails(const QStringList& fields)
{
    return merge(fields, &parseMultiValues, &lowerKey, QStringLiteral(", "));
}

QString ContactFieldValues::mergeMultiAddresses(const QStringList& fields)
{
    return merge(fields, &parseMultiAddresses, &lowerKey, QStringLiteral("; "));
}

QString ContactFieldValues::cleanPhoneForDirectCall(const QString& phone)
{
    const QString trimmed = phone.trimmed();
    const QString digits = digitsOf(trimmed);
    return trimmed.startsWith(u'+') ? QStringLiteral("+") + digits : digits;
}

QString ContactFieldValues::cleanPhoneForWhatsApp(const QString& phone)
{
    const QString digits = digitsOf(phone);
    if (digits.startsWith(u'0') && digits.size() >= 10)
        return QStringLiteral("84") + digits.mid(1);
    return digits;
}

QString ContactFieldValues::cleanPhoneForRegionalMessenger(const QString& phone)
{
    const QString digits = digitsOf(phone);
    if (digits.startsWith(QStringLiteral("84")) && digits.size() >= 11)
        return QStringLiteral("0") + digits.mid(2);
    return digits;
}

} // namespace tessaly::core
