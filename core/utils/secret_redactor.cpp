#include "core/utils/secret_redactor.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <array>

namespace tessaly::core {
namespace {

constexpr std::array sensitiveNames{
    u"loginToken", u"login_token", u"token", u"access_token", u"accessToken", u"refresh_token",
    u"refreshToken", u"code", u"id_token", u"client_secret", u"password",
};

bool isSensitive(const QString& name)
{
    for (const char16_t* sensitive : sensitiveNames) {
        if (name == QStringView(sensitive))
            return true;
    }
    return false;
}

QString masked(const QString& url)
{
    return QStringLiteral("<redacted-url:%1 ký tự>").arg(url.size());
}

// "name=" at the start or after one of ?&#/, in any case. Scanned, not
// matched by a pattern: every logged request runs this for each name.
bool mentions(QStringView text, QStringView name)
{
    static constexpr QStringView kBounds = u"?&#/";
    for (qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + name.size();
        if (end < text.size() && text[end] == u'=' && (at == 0 || kBounds.contains(text[at - 1])))
            return true;
    }
    return false;
}

// A sensitive name we cannot mask by value: outside the query (path, fragment)
// or in the query in another case than the one we look for.
bool isFlagged(const QString& raw, const QUrl& parsed, const QStringList& queryNames)
{
    QUrl outsideQuery = parsed;
    outsideQuery.setQuery(QString());
    const QString rest = outsideQuery.toString(QUrl::FullyEncoded);
    for (const char16_t* sensitive : sensitiveNames) {
        const QString name = QString::fromUtf16(sensitive);
        if (mentions(rest, name))
            return true;
        if (!queryNames.contains(name) && mentions(raw, name))
            return true;
        for (const QString& queryName : queryNames) {
            if (queryName != name && queryName.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

QString redactSecret(const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("<empty>");
    return QStringLiteral("<redacted:%1 ký tự>").arg(value.size());
}

QString redactUrl(const QString& url)
{
    if (url.isEmpty())
        return QStringLiteral("<empty>");
    QUrl parsed(url, QUrl::TolerantMode);
    // A user name there may itself be a token.
    if (!parsed.isValid() || !parsed.userInfo().isEmpty())
        return masked(url);

    const QList<std::pair<QString, QString>> items = QUrlQuery(parsed).queryItems(QUrl::FullyDecoded);
    QStringList names;
    for (const auto& item : items) {
        if (!names.contains(item.first))
            names.append(item.first);
    }
    if (isFlagged(url, parsed, names))
        return masked(url);
    if (std::none_of(names.begin(), names.end(), isSensitive))
        return url;

    // One value per name, the last one given, in the order names first appear.
    QStringList pairs;
    for (const QString& name : names) {
        QString value;
        for (const auto& item : items) {
            if (item.first == name)
                value = item.second;
        }
        if (isSensitive(name))
            value = redactSecret(value);
        pairs.append(QString::fromLatin1(QUrl::toPercentEncoding(name)) + u'='
                     + QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }
    parsed.setQuery(pairs.join(u'&'), QUrl::StrictMode);
    return parsed.toString(QUrl::FullyEncoded);
}

QString redactUrlsIn(const QString& text)
{
    static const QRegularExpression url(QStringLiteral(R"([A-Za-z][A-Za-z0-9+.-]*://[^\s'"<>]+)"));
    QString redacted;
    qsizetype copied = 0;
    for (auto matches = url.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        redacted += QStringView(text).mid(copied, match.capturedStart() - copied);
        redacted += redactUrl(match.captured());
        copied = match.capturedEnd();
    }
    redacted += QStringView(text).mid(copied);
    return redacted;
}

} // namespace tessaly::core
