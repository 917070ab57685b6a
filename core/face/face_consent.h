#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

inline constexpr const char* kFaceConsentVersion = "2026-11-01";

enum class FaceConsentStatus { off, active, renewalDue, expired };

// What the user agreed to and until when.
struct FaceConsentRecord {
    QString version;
    QDateTime agreedAt;
    QDateTime expiresAt;

    // The current version, agreed now, for 365 days.
    static FaceConsentRecord granted(const QDateTime& now);
    // None unless "version" is a string and "agreed" and "expires" integers.
    static std::optional<FaceConsentRecord> fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    // Active until 30 days before the expiry, then due for renewal; an older
    // version is always due.
    FaceConsentStatus statusAt(const QDateTime& at) const;
    // The expiry lies more than 30 days back.
    bool mustPurgeAt(const QDateTime& at) const;
};

// A time as the consent account data writes it: ISO-8601 local time without
// a zone, always with milliseconds.
QString faceConsentTimeText(const QDateTime& time);
// The account data of a grant, "updated_at" being the enabling's time.
nlohmann::ordered_json grantedFaceConsentMeta(const FaceConsentRecord& record, const QDateTime& updatedAt);
nlohmann::ordered_json revokedFaceConsentMeta(const QDateTime& revokedAt);
// The record a "granted" account data carries when both its times parse and
// it has not expired by now.
std::optional<FaceConsentRecord> adoptableFaceConsent(const nlohmann::ordered_json& meta, const QDateTime& now);

} // namespace tessaly::core
