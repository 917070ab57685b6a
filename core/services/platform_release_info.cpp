/*
 * Reads a release manifest into a PlatformReleaseInfo and works out the link for getting that
 * release. parseReleaseManifest checks the body and passes its "windows" object to fromJson, which
 * reads each field leniently: a missing or unusable value becomes a default or stays empty instead
 * of failing the whole manifest. The one exception is the build number, without which the manifest
 * is rejected.
 */
#include "core/services/platform_release_info.h"

#include <QUrl>
#include <QUrlQuery>

#include <cmath>
#include <limits>

namespace tessaly::core {
namespace {

using UnorderedJson = nlohmann::json;

// A whole number from 0 to the largest qint64; a fraction is dropped, and a
// negative or larger value gives none.
std::optional<qint64> parseCount(const UnorderedJson* value)
{
    if (!value)
        return std::nullopt;
    // Must come first: the library stores non-negative integers as unsigned and also counts them
    // as integers, so the signed branch below would wrap a value above the qint64 range.
    if (value->is_number_unsigned()) {
        const auto number = value->get<quint64>();
        return number <= quint64(std::numeric_limits<qint64>::max()) ? std::optional(qint64(number)) : std::nullopt;
    }
    std::optional<qint64> parsed;
    if (value->is_number_integer()) {
        parsed = value->get<qint64>();
    } else if (value->is_number()) {
        // 2^63 is the first double past the range.
        if (const double number = std::trunc(value->get<double>()); number >= 0 && number < 0x1p63)
            parsed = qint64(number);
    } else if (value->is_string()) {
        // Text must be a whole number once trimmed: " 42 " gives 42 but "42.9" gives none, whereas
        // the JSON number 42.9 gives 42.
        bool ok = false;
        const qint64 number = QString::fromStdString(value->get<std::string>()).trimmed().toLongLong(&ok, 10);
        if (ok)
            parsed = number;
    }
    return parsed && *parsed >= 0 ? parsed : std::nullopt;
}

QString asText(const UnorderedJson& value)
{
    // A string is taken bare, since dump would put quotes around it; the number 7 becomes the text
    // 7.
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

std::optional<QString> nonEmptyOrNull(const UnorderedJson* value)
{
    // A missing key, a JSON null and blank text all end as none, so callers need a single check.
    if (!value || value->is_null())
        return std::nullopt;
    const QString text = asText(*value).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

std::optional<double> parseSize(const UnorderedJson* value)
{
    if (value && value->is_number())
        return value->get<double>();
    if (value && value->is_string()) {
        bool ok = false;
        const double parsed = QString::fromStdString(value->get<std::string>()).trimmed().toDouble(&ok);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

const UnorderedJson* member(const UnorderedJson& json, const char* key)
{
    // The pointer refers into json and is valid only while that lives. A key holding null gives a
    // pointer to the null value, not nullptr.
    const auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
}

QString withPackageVersion(const QString& link, qint64 buildCode)
{
    QUrl url(link);
    // The path alone is tested, so a query after the file name does not matter; other links are
    // returned untouched.
    if (!url.isValid() || !url.path().toLower().endsWith(QStringLiteral(".apk")))
        return link;
    QUrlQuery query(url);
    // An old v is removed first, so the link carries just one: for build 12, app.apk?v=3&x=1
    // becomes app.apk?x=1&v=12.
    query.removeAllQueryItems(QStringLiteral("v"));
    query.addQueryItem(QStringLiteral("v"), QString::number(buildCode));
    url.setQuery(query);
    return url.toString();
}

} // namespace

PlatformReleaseInfo PlatformReleaseInfo::fromJson(const UnorderedJson& json)
{
    PlatformReleaseInfo info;
    const auto version = nonEmptyOrNull(member(json, "version"));
    info.version = version.value_or(QString::fromLatin1(kRunningVersion));
    // build_number is tried when build_code is missing or unusable. With neither, the code is 0,
    // which parseReleaseManifest refuses.
    auto build = parseCount(member(json, "build_code"));
    if (!build)
        build = parseCount(member(json, "build_number"));
    info.buildCode = build.value_or(0);
    const auto minimum = parseCount(member(json, "min_supported_build"));
    // A missing, unusable or zero minimum becomes 1.
    info.minSupportedBuild = minimum && *minimum > 0 ? *minimum : 1;
    info.releaseNotes = nonEmptyOrNull(member(json, "release_notes")).value_or(QString());
    // Presence decides here: a size_mb that cannot be read gives no size, and apk_size_mb is not
    // tried.
    info.sizeMb = member(json, "size_mb") ? parseSize(member(json, "size_mb")) : parseSize(member(json, "apk_size_mb"));
    info.releasedAt = nonEmptyOrNull(member(json, "released_at"));
    info.downloadUrl = nonEmptyOrNull(member(json, "download_url"));
    info.storeUrl = nonEmptyOrNull(member(json, "store_url"));
    info.storeBuildCode = parseCount(member(json, "store_build_code"));
    info.installerUrl = nonEmptyOrNull(member(json, "installer_url"));
    if (const auto digest = nonEmptyOrNull(member(json, "sha256")))
        info.sha256 = digest->toLower();
    return info;
}

QString PlatformReleaseInfo::displayVersion() const
{
    return QStringLiteral("v") + version + QStringLiteral(" (Build #") + QString::number(buildCode) + u')';
}

QString PlatformReleaseInfo::resolvedDownloadOrStoreUrl(const QString& updateBaseUrl) const
{
    // The first link present wins: installer, then package, then store. The link built from the
    // base URL is the last resort, so the result does not depend on the manifest naming one.
    if (installerUrl)
        return *installerUrl;
    if (downloadUrl)
        return withPackageVersion(*downloadUrl, buildCode);
    if (storeUrl)
        return *storeUrl;
    QString base = updateBaseUrl;
    if (base.endsWith(u'/'))
        base.chop(1);
    return base + QStringLiteral("/download/Tessaly-Orvex-Release.apk?v=") + QString::number(buildCode);
}

std::optional<PlatformReleaseInfo> parseReleaseManifest(const QByteArray& body)
{
    QString text = QString::fromUtf8(body);
    // U+FEFF, the byte order mark, is not a space to isSpace, so it is tested separately.
    const auto isPadding = [](QChar c) { return c.isSpace() || c == QChar(0xFEFF); };
    while (!text.isEmpty() && isPadding(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && isPadding(text.back()))
        text.chop(1);
    if (!text.startsWith(u'{'))
        return std::nullopt;
    // With exceptions turned off, malformed text gives a discarded value, which the is_object test
    // below turns away.
    const UnorderedJson json = UnorderedJson::parse(text.toStdString(), nullptr, false);
    // The order matters: indexing a const object by a key it lacks is undefined, so contains has
    // to come first.
    if (!json.is_object() || !json.contains("windows") || !json["windows"].is_object())
        return std::nullopt;
    PlatformReleaseInfo info = PlatformReleaseInfo::fromJson(json["windows"]);
    if (info.buildCode <= 0)
        return std::nullopt;
    return info;
}

} // namespace tessaly::core
