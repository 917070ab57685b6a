/*
 * Keeps the notification settings of each account in memory and in the preferences store, and
 * plays sample sounds. current_ is what applies now, currentKey_ names the storage key it belongs
 * to, and cache_ holds settings by key; the three have to change together. loadSettingsForUser
 * switches the account and refills it from the store, updateSettings changes memory first and then
 * the store, and setCurrent changes memory only. readStoredSettings bypasses this state and reads
 * the store directly.
 */
#include "core/notifications/notification_settings_service.h"

#include "core/notifications/notification_tones.h"
#include "core/utils/error_type_name.h"
#include "core/utils/copy_of.h"
#include "core/utils/debug_console.h"
#include "platform/storage/preferences_store.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QRegularExpression>
#include <QUrl>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

const QString kSharedSettingsKey = QStringLiteral("veska_user_notification_settings_v1");
const QString kUserKeyPrefix = QStringLiteral("veska_user_notification_settings_v2_");

// Missing, empty, broken or non-object text gives the defaults. An object with a wrongly typed
// flag still throws out of fromJson, so callers need their own try.
NotificationSettings decode(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return {};
    const auto json = nlohmann::ordered_json::parse(text->toStdString(), nullptr, false);
    return json.is_object() ? NotificationSettings::fromJson(json) : NotificationSettings{};
}

// The key earlier versions wrote: two user ids could share it.
QString lossyUserKeyFor(const QString& userId)
{
    // Every other character turns into the same underscore: "@a.b:h" and "@a_b:h" both become
    // "_a_b_h" after the prefix.
    static const QRegularExpression unsafe(QStringLiteral("[^a-zA-Z0-9_]"));
    return kUserKeyPrefix + QString(userId).replace(unsafe, QStringLiteral("_"));
}

// Moves a value stored under an older key to the user's key.
std::optional<QString> takeOver(platform::PreferencesStore& prefs, const QString& from, const QString& to)
{
    std::optional<QString> stored = prefs.getString(from);
    if (stored) {
        // The value is written under the new key before the old one goes, and one sync covers
        // both. Removing the old key means the next user finds nothing there to take over.
        prefs.setString(to, *stored);
        prefs.remove(from);
        prefs.sync();
    }
    return stored;
}

} // namespace

// Defaulted here, where QMediaPlayer and QBuffer are complete types: the header only declares
// them, and the unique_ptr members must be able to delete them.
NotificationSettingsService::NotificationSettingsService() = default;
NotificationSettingsService::~NotificationSettingsService() = default;

NotificationSettingsService& NotificationSettingsService::instance()
{
    static NotificationSettingsService service;
    return service;
}

QString NotificationSettingsService::userKeyFor(const QString& userId)
{
    QString key = kUserKeyPrefix;
    // Works on UTF-8 bytes: "@é" becomes "_40_C3_A9". The underscore is escaped as well, to "_5F",
    // so an underscore after the prefix can only begin an escape.
    for (const char byte : userId.trimmed().toUtf8()) {
        // char may be signed; the cast keeps bytes from 0x80 up positive, so they come out as two
        // hex digits.
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            key += QChar(c);
        else
            key += u'_' + QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
    }
    return key;
}

QString NotificationSettingsService::storageKeyFor(const std::optional<QString>& userId)
{
    const QString id = userId.value_or(QString()).trimmed();
    return id.isEmpty() ? kSharedSettingsKey : userKeyFor(id);
}

QCoro::Task<NotificationSettings> NotificationSettingsService::initialize()
{
    try {
        co_await loadSettingsForUser(std::nullopt);
    } catch (const std::exception&) {
        current_.showMessagePreview = false;
        debugConsole(QStringLiteral("⚠️ Error loading notification settings: ") + errorTypeName(std::current_exception()));
    }
    Q_EMIT changes();
    co_return copyOf(current_);
}

QCoro::Task<NotificationSettings> NotificationSettingsService::loadSettingsForUser(std::optional<QString> userId)
{
    const QString key = storageKeyFor(userId);
    // The switch comes before the store is read, so listeners see the new account's cached
    // settings, or the defaults, and no longer the previous account's.
    if (currentKey_ != key) {
        currentKey_ = key;
        current_ = cache_.value(key);
        Q_EMIT changes();
    }
    NotificationSettings loaded;
    try {
        auto& prefs = platform::PreferencesStore::instance();
        std::optional<QString> stored = prefs.getString(key);
        if (!stored && key != kSharedSettingsKey) {
            // A key other than the shared one means storageKeyFor saw a non-blank id, so userId
            // holds a value here.
            const QString id = userId->trimmed();
            // The user's own older key goes first; the shared settings are taken over only when
            // that one holds nothing.
            stored = takeOver(prefs, lossyUserKeyFor(id), key);
            if (!stored)
                stored = takeOver(prefs, kSharedSettingsKey, key);
        }
        loaded = decode(stored);
    } catch (const std::exception&) {
        debugConsole(QStringLiteral("⚠️ Error loading notification settings for ") + userId.value_or(QString())
                     + QStringLiteral(": ") + errorTypeName(std::current_exception()));
        loaded = cache_.value(key);
    }
    cache_.insert(key, loaded);
    // A listener to the first changes signal may have switched the account; the result then goes
    // to the cache only.
    if (currentKey_ == key) {
        current_ = loaded;
        Q_EMIT changes();
    }
    co_return loaded;
}

NotificationSettings NotificationSettingsService::getSettingsForUser(const std::optional<QString>& userId) const
{
    if (userId.value_or(QString()).trimmed().isEmpty())
        return current_;
    const QString key = storageKeyFor(userId);
    if (const auto it = cache_.find(key); it != cache_.end())
        return *it;
    // Looks at memory alone: an account not loaded yet gets the defaults, even if the store holds
    // settings for it.
    return currentKey_ == key ? current_ : NotificationSettings{};
}

QCoro::Task<void> NotificationSettingsService::updateSettings(NotificationSettings settings,
                                                              std::optional<QString> userId)
{
    // Without a user id the save goes to the current key, or to the shared key when nothing has
    // been loaded.
    const QString key = userId ? storageKeyFor(userId) : currentKey_.value_or(kSharedSettingsKey);
    cache_.insert(key, settings);
    if (!currentKey_ || currentKey_ == key) {
        currentKey_ = key;
        current_ = settings;
    }
    // Listeners are told before the store is written, so when the sync fails the new settings
    // still apply in memory.
    Q_EMIT changes();
    auto& prefs = platform::PreferencesStore::instance();
    const QString json = QString::fromStdString(settings.toJson().dump());
    prefs.setString(key, json);
    if (prefs.sync())
        debugConsole(QStringLiteral("✅ Notification settings saved for [") + userId.value_or(QString())
                     + QStringLiteral(" / ") + key + QStringLiteral("]: ") + json);
    else
        debugConsole(QStringLiteral("⚠️ Error saving notification settings: preferences file not writable"));
    co_return;
}

QCoro::Task<void> NotificationSettingsService::setRoomSoundPreset(QString roomId, NotificationSoundPreset preset,
                                                                  std::optional<QString> userId)
{
    NotificationSettings base = userId ? getSettingsForUser(userId) : current_;
    // Choosing the general preset or systemDefault erases the room's entry, and from then on the
    // room follows soundPreset, later changes included.
    if (preset == base.soundPreset || preset == NotificationSoundPreset::systemDefault)
        base.roomSoundPresets.remove(roomId);
    else
        base.roomSoundPresets.insert(roomId, notification_sound_preset::idOf(preset));
    co_await updateSettings(std::move(base), std::move(userId));
}

NotificationSoundPreset NotificationSettingsService::getRoomSoundPreset(const QString& roomId,
                                                                        const std::optional<QString>& userId) const
{
    return (userId ? getSettingsForUser(userId) : current_).presetForRoom(roomId);
}

NotificationSettings NotificationSettingsService::readStoredSettings(const QString& userId)
{
    try {
        // Syncing re-reads what another process may have written since.
        auto& prefs = platform::PreferencesStore::instance();
        prefs.sync();
        std::optional<QString> stored = prefs.getString(storageKeyFor(userId));
        // The shared settings are only read as a fallback here, not moved to the user's key as
        // loadSettingsForUser does.
        if (!stored)
            stored = prefs.getString(kSharedSettingsKey);
        return decode(stored);
    } catch (const std::exception&) {
        return {};
    }
}

QCoro::Task<void> NotificationSettingsService::playSampleSound(NotificationSoundPreset preset,
                                                               std::optional<QString> customPath)
{
    // The desktop has no haptics, so only the sound setting counts here.
    if (!current_.enableSound)
        co_return;
    try {
        if (!player_) {
            player_ = std::make_unique<QMediaPlayer>();
            // setAudioOutput takes no ownership, so the output gets the player as its parent and
            // is deleted with it.
            player_->setAudioOutput(new QAudioOutput(player_.get()));
        }
        player_->stop();
        const QString path = customPath.value_or(current_.customSoundPath.value_or(QString()));
        // A custom file that is unset or no longer exists falls through to the generated tone.
        if (preset == NotificationSoundPreset::customFile && !path.isEmpty() && QFileInfo::exists(path)) {
            player_->setSource(QUrl::fromLocalFile(path));
        } else {
            // The player reads the tone's WAV bytes from memory, as the data URL holds them.
            const QString url = NotificationSoundSynth::getWavDataUrl(preset);
            // The player reads from the buffer after this function has returned and does not own
            // it, so a member keeps it alive.
            playing_ = std::make_unique<QBuffer>();
            // section(',', 1) takes what follows the first comma, which is the Base64 part of the
            // data URL.
            playing_->setData(QByteArray::fromBase64(url.section(u',', 1).toLatin1()));
            playing_->open(QIODevice::ReadOnly);
            player_->setSourceDevice(playing_.get(), QUrl(QStringLiteral("tone.wav")));
        }
        player_->play();
    } catch (const std::exception& e) {
        debugConsole(QStringLiteral("⚠️ Error playing sample sound: ") + QString::fromUtf8(e.what()));
    }
}

void NotificationSettingsService::setCurrent(const NotificationSettings& settings)
{
    if (settings == current_)
        return;
    current_ = settings;
    // The cache follows, so getSettingsForUser gives the same answer for this account. The store
    // is not written, and the next loadSettingsForUser reads the stored values again.
    if (currentKey_)
        cache_.insert(*currentKey_, settings);
    Q_EMIT changes();
}

} // namespace tessaly::core
