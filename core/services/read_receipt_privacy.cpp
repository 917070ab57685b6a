/*
 * Looks a user's choice up in a process-wide hash first and in the preferences store second. A
 * change travels the other way: hash, change signal, then store. No lock guards the shared hash,
 * so calls belong on one thread.
 */
#include "core/services/read_receipt_privacy.h"

#include "platform/storage/preferences_store.h"

namespace tessaly::core {

QString ReadReceiptPrivacy::keyForUser(const std::optional<QString>& userId)
{
    // A missing, empty or blank id falls to the one default key, and " @a:b " shares its key with
    // "@a:b".
    const QString trimmed = userId ? userId->trimmed() : QString();
    if (trimmed.isEmpty())
        return QStringLiteral("veska_show_read_receipts_default");
    return QStringLiteral("veska_show_read_receipts_") + trimmed;
}

QHash<QString, bool>& ReadReceiptPrivacy::cache()
{
    static QHash<QString, bool> values;
    return values;
}

bool ReadReceiptPrivacy::isEnabled(const std::optional<QString>& userId)
{
    const QString key = keyForUser(userId);
    const auto cached = cache().constFind(key);
    if (cached != cache().cend())
        return *cached;
    const auto& prefs = platform::PreferencesStore::instance();
    const std::optional<bool> stored = prefs.getBool(key);
    // Without the file the user's choice is unknown: receipts stay private.
    if (!stored && !prefs.wasRead())
        return false;
    // Reached with a stored choice or a readable file without one. Only these answers are cached;
    // the false above is not, so the next call asks the store again.
    const bool enabled = stored.value_or(true);
    cache().insert(key, enabled);
    return enabled;
}

bool ReadReceiptPrivacy::resolveSendPublic(const std::optional<QString>& userId)
{
    // Without this check a missing user would be answered from the default key, which reads as on
    // when nothing is stored.
    if (!userId || userId->trimmed().isEmpty())
        return false;
    return isEnabled(userId);
}

std::optional<bool> ReadReceiptPrivacy::cachedValue(const std::optional<QString>& userId)
{
    const auto cached = cache().constFind(keyForUser(userId));
    return cached == cache().cend() ? std::nullopt : std::optional<bool>(*cached);
}

void ReadReceiptPrivacy::setEnabled(bool enabled, const std::optional<QString>& userId)
{
    const QString key = keyForUser(userId);
    cache().insert(key, enabled);
    // The cache already holds the new value, so a directly connected slot that calls isEnabled
    // sees it before the store does.
    Q_EMIT changes().changed(userId);
    auto& prefs = platform::PreferencesStore::instance();
    prefs.setBool(key, enabled);
    prefs.sync();
}

void ReadReceiptPrivacy::clearCache()
{
    cache().clear();
}

ReadReceiptPrivacyChanges& ReadReceiptPrivacy::changes()
{
    static ReadReceiptPrivacyChanges broadcaster;
    return broadcaster;
}

} // namespace tessaly::core
