/*
 * Works out how long a face consent holds and converts it between the record in memory, the JSON
 * with millisecond times and the account data with text times. A record starts in granted or is
 * rebuilt by one of the two readers, and is then judged against a time the caller passes in.
 * Nothing here reads the clock or keeps state, so the same input gives the same answer.
 */
#include "core/face/face_consent.h"

namespace tessaly::core {
namespace {

// In seconds: a fixed length, whatever the clock shifts in between.
constexpr qint64 kConsentSeconds = 365LL * 24 * 3600;
// Used on both sides of the expiry: statusAt asks for renewal this long before it, mustPurgeAt
// waits this long after it.
constexpr qint64 kGraceSeconds = 30LL * 24 * 3600;

std::optional<QDateTime> parsedTime(const nlohmann::ordered_json& meta, const char* key)
{
    const auto found = meta.find(key);
    if (found == meta.end() || !found->is_string())
        return std::nullopt;
    // A text without a zone is read as local time, which is the form faceConsentTimeText writes.
    const QDateTime time = QDateTime::fromString(QString::fromStdString(found->get<std::string>()), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

FaceConsentRecord FaceConsentRecord::granted(const QDateTime& now)
{
    return {.version = QString::fromLatin1(kFaceConsentVersion), .agreedAt = now, .expiresAt = now.addSecs(kConsentSeconds)};
}

std::optional<FaceConsentRecord> FaceConsentRecord::fromJson(const nlohmann::ordered_json& json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto version = json.find("version");
    const auto agreed = json.find("agreed");
    const auto expires = json.find("expires");
    // The types are checked before any get, because nlohmann's get throws on a mismatch; a time
    // stored as text or as a fraction therefore gives no record instead of an exception.
    if (version == json.end() || !version->is_string() || agreed == json.end() || !agreed->is_number_integer()
        || expires == json.end() || !expires->is_number_integer())
        return std::nullopt;
    return FaceConsentRecord{.version = QString::fromStdString(version->get<std::string>()),
                             .agreedAt = QDateTime::fromMSecsSinceEpoch(agreed->get<qint64>()),
                             .expiresAt = QDateTime::fromMSecsSinceEpoch(expires->get<qint64>())};
}

nlohmann::ordered_json FaceConsentRecord::toJson() const
{
    // Milliseconds since the epoch name an instant, so this form reads back the same after a
    // change of time zone.
    return {{"version", version.toStdString()},
            {"agreed", agreedAt.toMSecsSinceEpoch()},
            {"expires", expiresAt.toMSecsSinceEpoch()}};
}

FaceConsentStatus FaceConsentRecord::statusAt(const QDateTime& at) const
{
    // Expiry is tested first, so an outdated version past its end counts as expired, not as due
    // for renewal. The expiry instant itself is already expired.
    if (expiresAt <= at)
        return FaceConsentStatus::expired;
    // For a consent ending on day 365, day 334 is active since 364 < 365, while day 335 gives 365
    // < 365 and is due for renewal.
    if (version == QLatin1String(kFaceConsentVersion) && at.addSecs(kGraceSeconds) < expiresAt)
        return FaceConsentStatus::active;
    return FaceConsentStatus::renewalDue;
}

bool FaceConsentRecord::mustPurgeAt(const QDateTime& at) const
{
    // Strictly later: exactly 30 days after the expiry the data may still stay.
    return at > expiresAt.addSecs(kGraceSeconds);
}

QString faceConsentTimeText(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

nlohmann::ordered_json grantedFaceConsentMeta(const FaceConsentRecord& record, const QDateTime& updatedAt)
{
    return {{"version", kFaceConsentVersion},
            {"status", "granted"},
            {"agreed_at", faceConsentTimeText(record.agreedAt).toStdString()},
            {"expires_at", faceConsentTimeText(record.expiresAt).toStdString()},
            {"updated_at", faceConsentTimeText(updatedAt).toStdString()}};
}

nlohmann::ordered_json revokedFaceConsentMeta(const QDateTime& revokedAt)
{
    // Neither "agreed_at" nor "expires_at" is written, so adoptableFaceConsent finds no record in
    // a revoked entry.
    return {{"version", kFaceConsentVersion},
            {"status", "revoked"},
            {"revoked_at", faceConsentTimeText(revokedAt).toStdString()}};
}

std::optional<FaceConsentRecord> adoptableFaceConsent(const nlohmann::ordered_json& meta, const QDateTime& now)
{
    if (!meta.is_object())
        return std::nullopt;
    const std::optional<QDateTime> agreed = parsedTime(meta, "agreed_at");
    const std::optional<QDateTime> expires = parsedTime(meta, "expires_at");
    // The same boundary as in statusAt, so an adopted record is not expired at `now`, though it
    // may be due for renewal.
    if (!agreed || !expires || *expires <= now)
        return std::nullopt;
    const auto version = meta.find("version");
    // Account data without a text version counts as the current one; an older version is kept as
    // it is, and statusAt then reports the record as due for renewal.
    return FaceConsentRecord{.version = version != meta.end() && version->is_string()
                                 ? QString::fromStdString(version->get<std::string>())
                                 : QString::fromLatin1(kFaceConsentVersion),
                             .agreedAt = *agreed,
                             .expiresAt = *expires};
}

} // namespace tessaly::core
