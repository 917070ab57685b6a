/*
 * Answers whether room content may go to the AI, from two places: an in-memory set for the process
 * and the preferences store for permanent consent. Both are keyed by user and room, so one
 * account's consent does not count for another. recordConsent() fills the set and, for a permanent
 * choice, the store too; hasConsent() accepts either one, and revokeConsent() has to clear both.
 */
#include "features/chat/media_ai/media_ai_consent.h"

#include "core/matrix/matrix_service.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"
#include "platform/storage/preferences_store.h"

namespace tessaly::features::chat {
namespace {

const QString kAlwaysForRoom = QStringLiteral("alwaysForRoom");

// Makes ids with characters such as "!" and ":" fit into a key: "!a:b" becomes "IWE6Yg==".
QString base64Url(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
}

platform::PreferencesStore& prefs()
{
    return platform::PreferencesStore::instance();
}

} // namespace

MediaAiConsentStore& MediaAiConsentStore::instance()
{
    static MediaAiConsentStore store;
    return store;
}

QString MediaAiConsentStore::resolveUserId(const std::optional<QString>& userId)
{
    // A blank id counts as not given and falls through to the signed-in user.
    if (userId && !userId->trimmed().isEmpty())
        return userId->trimmed();
    const auto* client = core::MatrixService::instance().clientOrNull();
    const std::optional<std::string> signedIn = client ? client->userId() : std::nullopt;
    const QString own = signedIn ? QString::fromStdString(*signedIn).trimmed() : QString();
    return own.isEmpty() ? QStringLiteral("anonymous") : own;
}

QString MediaAiConsentStore::sessionKey(const QString& roomId)
{
    // The user is resolved on each call, so after an account switch the set no longer matches
    // consents given by the previous user.
    return resolveUserId() + QStringLiteral("::") + roomId.trimmed();
}

QString MediaAiConsentStore::storageKey(const QString& userId, const QString& roomId)
{
    // User "u" and room "!a:b" give "veska_media_ai_consent_dQ==_IWE6Yg==". Changing the prefix or
    // the encoding would orphan stored consents, and users would be asked again.
    return QStringLiteral("veska_media_ai_consent_") + base64Url(userId.trimmed()) + u'_' + base64Url(roomId.trimmed());
}

bool MediaAiConsentStore::hasConsent(bool isEncrypted, const QString& roomId) const
{
    if (!isEncrypted || sessionConsents_.contains(sessionKey(roomId)))
        return true;
    return getPersistentStatus(roomId) == MediaAiConsentStatus::alwaysForRoom;
}

MediaAiConsentStatus MediaAiConsentStore::getPersistentStatus(const QString& roomId,
                                                              const std::optional<QString>& userId) const
{
    // An unreadable store must not pass for consent, so the user is asked again.
    if (!prefs().wasRead()) {
        core::debugConsole(QStringLiteral("[MediaAiConsentStore] Error reading consent: the preferences file could not be read"));
        return MediaAiConsentStatus::none;
    }
    const std::optional<QString> value = prefs().getString(storageKey(resolveUserId(userId), roomId));
    // A missing key is an empty optional, which never equals the text; any other stored value also
    // reads as none.
    return value == kAlwaysForRoom ? MediaAiConsentStatus::alwaysForRoom : MediaAiConsentStatus::none;
}

MediaAiConsentStatus MediaAiConsentStore::getConsentStatus(const QString& roomId) const
{
    // The permanent consent is tested first because recordConsent() puts such rooms in the session
    // set as well; the other order would report them as oneTime.
    if (getPersistentStatus(roomId) == MediaAiConsentStatus::alwaysForRoom)
        return MediaAiConsentStatus::alwaysForRoom;
    return sessionConsents_.contains(sessionKey(roomId)) ? MediaAiConsentStatus::oneTime : MediaAiConsentStatus::none;
}

void MediaAiConsentStore::recordConsent(MediaAiConsentChoice choice, const QString& roomId)
{
    if (choice == MediaAiConsentChoice::cancel)
        return;
    // Inserted for a permanent choice too, so the consent holds for this run even when the write
    // below fails.
    sessionConsents_.insert(sessionKey(roomId));
    if (choice != MediaAiConsentChoice::alwaysForRoom)
        return;
    prefs().setString(storageKey(resolveUserId(), roomId), kAlwaysForRoom);
    if (!prefs().sync())
        core::debugConsole(QStringLiteral("[MediaAiConsentStore] Error saving consent: the preferences file could not be written"));
}

void MediaAiConsentStore::revokeConsent(const QString& roomId)
{
    sessionConsents_.remove(sessionKey(roomId));
    prefs().remove(storageKey(resolveUserId(), roomId));
    if (!prefs().sync())
        core::debugConsole(QStringLiteral("[MediaAiConsentStore] Error revoking consent: the preferences file could not be written"));
}

void MediaAiConsentStore::clearSessionConsents()
{
    sessionConsents_.clear();
}

} // namespace tessaly::features::chat
