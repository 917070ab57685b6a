#pragma once

#include <QSet>
#include <QString>
#include <optional>

namespace tessaly::features::chat {

enum class MediaAiConsentStatus { none, oneTime, alwaysForRoom };

// The consent dialog's answers.
enum class MediaAiConsentChoice { oneTime, alwaysForRoom, cancel };

// The user's agreements to send decrypted room content to the AI server:
// one-time ones in memory for the process, permanent ones in the
// preferences store. Rooms without encryption need none.
class MediaAiConsentStore {
public:
    static MediaAiConsentStore& instance();

    bool hasConsent(bool isEncrypted, const QString& roomId) const;
    MediaAiConsentStatus getConsentStatus(const QString& roomId) const;
    // alwaysForRoom or none; a store that cannot be read counts as none.
    MediaAiConsentStatus getPersistentStatus(const QString& roomId,
                                             const std::optional<QString>& userId = std::nullopt) const;
    void recordConsent(MediaAiConsentChoice choice, const QString& roomId);
    void revokeConsent(const QString& roomId);
    // Forgets the one-time consents of every room.
    void clearSessionConsents();

    static QString storageKey(const QString& userId, const QString& roomId);

private:
    // The given id, else the signed-in user's, else "anonymous"; trimmed.
    static QString resolveUserId(const std::optional<QString>& userId = std::nullopt);
    static QString sessionKey(const QString& roomId);

    QSet<QString> sessionConsents_;
};

} // namespace tessaly::features::chat
