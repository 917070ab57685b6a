/*
 * Remembers peers' names and pictures for one viewer at a time, in memory and in the preferences.
 * loadForViewer() empties the memory and fills it from the viewer's key, or once from an older
 * key; remember() changes the memory and schedules a write, and get() reads memory alone.
 * memoryGeneration_ ties a scheduled write to the memory it was made for, and revision_ lets
 * readers notice changes. Without a viewer, entries live in memory and are not written.
 */
#include "core/rooms/people/viewer_peer_identity_store.h"

#include "core/utils/display_name_sanitizer.h"
#include "core/utils/lossless_key_text.h"
#include "platform/storage/preferences_store.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimer>

namespace tessaly::core {
namespace {

const QString kKeyPrefix = QStringLiteral("veskachat_viewer_peer_identities_v1_");
// Older builds replaced every character outside [a-zA-Z0-9_] by "_", so two
// viewers could share one key.
const QString kLegacyKeyPrefix = QStringLiteral("veska_viewer_peer_identities_");

// Different ids can meet here: "@a.b:c" and "@a_b:c" both end in "_a_b_c", hence the check below
// before such a key is used.
QString legacyKeyFor(const QString& viewerId)
{
    static const QRegularExpression unsafe(QStringLiteral("[^a-zA-Z0-9_]"));
    return kLegacyKeyPrefix + QString(viewerId).replace(unsafe, QStringLiteral("_"));
}

// Only "@" and ":" became "_" in the old key of such an id, and a user id has
// exactly those two at those places: no other viewer can have written it.
bool ownsLegacyKeyAlone(const QString& viewerId)
{
    // "@an:local" passes; "@a.b:local" does not, because its dot became "_" too.
    static const QRegularExpression plain(QStringLiteral("^@[a-zA-Z0-9]+:[a-zA-Z0-9]+$"));
    return plain.match(viewerId).hasMatch();
}

QJsonObject storedObject(const QString& key)
{
    const auto stored = platform::PreferencesStore::instance().getString(key);
    // A missing key, broken JSON and JSON that is not an object all come out as an empty object,
    // so callers simply find no entries.
    return QJsonDocument::fromJson(stored.value_or(QString()).toUtf8()).object();
}

} // namespace

ViewerPeerIdentityStore& ViewerPeerIdentityStore::instance()
{
    static ViewerPeerIdentityStore store;
    return store;
}

QString ViewerPeerIdentityStore::preferenceKeyFor(const QString& viewerId)
{
    return kKeyPrefix + losslessKeyText(viewerId);
}

std::optional<PeerIdentity> ViewerPeerIdentityStore::get(const QString& userId) const
{
    const auto it = identities_.constFind(userId);
    if (userId.isEmpty() || it == identities_.constEnd())
        return std::nullopt;
    return it->identity;
}

void ViewerPeerIdentityStore::remember(const std::optional<QString>& avatarUrl, const QString& displayName,
                                       const QString& userId)
{
    // Checked here again, so callers need not filter names themselves.
    if (userId.isEmpty() || DisplayNameSanitizer::isRawOrInvalid(displayName))
        return;
    const auto old = get(userId);
    PeerIdentity next{displayName.trimmed(), std::nullopt};
    if (avatarUrl && !avatarUrl->trimmed().isEmpty())
        next.avatarUrl = avatarUrl->trimmed();
    else if (old)
        next.avatarUrl = old->avatarUrl;
    // Nothing new means no write and no new revision, which matters as the directory calls this
    // for each named member. lastSeenMs therefore tells when the entry last changed, not when the
    // peer was last met.
    if (old && old->displayName == next.displayName && old->avatarUrl == next.avatarUrl)
        return;
    // The new entry starts with empty stored text, which makes persist() write it out afresh.
    identities_.insert(userId, {next, QDateTime::currentMSecsSinceEpoch()});
    ++revision_;
    schedulePersist();
}

QCoro::Task<void> ViewerPeerIdentityStore::loadForViewer(std::optional<QString> viewerId)
{
    // The preferences are read at once, so no load is ever left half done.
    const QString viewer = viewerId.value_or(QString()).trimmed();
    // No viewer, as after signing out, clears the memory and leaves the preferences alone.
    if (viewer.isEmpty()) {
        resetMemory();
        co_return;
    }
    // Loading the same viewer again would throw away changes that still wait for their write.
    if (viewer == viewer_ && loaded_)
        co_return;
    // Has to come before viewer_ is set, because it clears viewer_; load() in turn needs viewer_
    // for its keys.
    resetMemory();
    viewer_ = viewer;
    load();
    loaded_ = true;
    // resetMemory() already moved the revision, but get() answers differently again once the
    // entries are in.
    ++revision_;
}

void ViewerPeerIdentityStore::resetMemory()
{
    identities_.clear();
    viewer_.clear();
    loaded_ = false;
    ++memoryGeneration_;
    ++revision_;
}

void ViewerPeerIdentityStore::load()
{
    // The old key is tried only while the viewer has no key of his own, so old data cannot replace
    // newer entries.
    if (!platform::PreferencesStore::instance().contains(preferenceKeyFor(viewer_)) && loadLegacy())
        return;
    const QJsonObject all = storedObject(preferenceKeyFor(viewer_));
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (!it.value().isObject())
            continue;
        const QJsonObject entry = it.value().toObject();
        const QString userId = entry.value(QStringLiteral("user_id")).toString();
        const QString name = entry.value(QStringLiteral("display_name")).toString();
        // Stored entries pass the same name test as new ones, so a name no longer accepted drops
        // out on loading.
        if (userId.isEmpty() || DisplayNameSanitizer::isRawOrInvalid(name))
            continue;
        PeerIdentity identity{name, std::nullopt};
        if (const QJsonValue avatar = entry.value(QStringLiteral("avatar_url")); avatar.isString())
            identity.avatarUrl = avatar.toString();
        // JSON numbers are doubles here; milliseconds since 1970 stay far below 2^53 and survive
        // exactly. A missing value becomes 0.
        identities_.insert(userId, {identity, static_cast<qint64>(entry.value(QStringLiteral("last_seen_ms")).toDouble())});
    }
}

// Read once: the entry moves to the viewer's own key and the old one goes.
bool ViewerPeerIdentityStore::loadLegacy()
{
    const QString legacyKey = legacyKeyFor(viewer_);
    auto& prefs = platform::PreferencesStore::instance();
    if (!ownsLegacyKeyAlone(viewer_) || !prefs.contains(legacyKey))
        return false;
    const QJsonObject all = storedObject(legacyKey);
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const QString name = entry.value(QStringLiteral("displayName")).toString();
        if (it.key().isEmpty() || DisplayNameSanitizer::isRawOrInvalid(name))
            continue;
        PeerIdentity identity{name.trimmed(), std::nullopt};
        if (const QJsonValue avatar = entry.value(QStringLiteral("avatarUrl")); avatar.isString())
            identity.avatarUrl = avatar.toString();
        // The time is set to 0, as none is read from the old entries.
        identities_.insert(it.key(), {identity, 0});
    }
    // Written under the new key before the old one is removed, so the entries are not without a
    // stored copy in between. Even with no usable entry this writes "{}", and the next load finds
    // the new key.
    persist();
    prefs.remove(legacyKey);
    return true;
}

void ViewerPeerIdentityStore::schedulePersist()
{
    // An unset marker equals no generation, so the first change of a turn schedules the write and
    // later ones join it.
    if (viewer_.isEmpty() || writeScheduledFor_ == memoryGeneration_)
        return;
    writeScheduledFor_ = memoryGeneration_;
    // One write per turn carries the whole map, so it holds every change made before it.
    QTimer::singleShot(0, [this, generation = memoryGeneration_] {
        // Say a write waits for generation 3 when the viewer changes and a new one is scheduled
        // for 4. The first timer finds 4 in the marker, leaves it and writes nothing; the second
        // clears it and writes.
        if (writeScheduledFor_ == generation)
            writeScheduledFor_.reset();
        if (generation == memoryGeneration_)
            persist();
    });
}

void ViewerPeerIdentityStore::persist() const
{
    if (viewer_.isEmpty())
        return;
    QString all = QStringLiteral("{");
    for (auto it = identities_.begin(); it != identities_.end(); ++it) {
        // Only entries without cached text are serialised; after one change in a map of 500, that
        // is one entry, and the other 499 are just appended.
        if (it->stored.isEmpty()) {
            QJsonObject entry{{QStringLiteral("user_id"), it.key()},
                              {QStringLiteral("display_name"), it->identity.displayName},
                              {QStringLiteral("last_seen_ms"), static_cast<double>(it->lastSeenMs)}};
            if (it->identity.avatarUrl && !it->identity.avatarUrl->isEmpty())
                entry.insert(QStringLiteral("avatar_url"), *it->identity.avatarUrl);
            // The text of a one-member object, without its braces.
            const QByteArray member = QJsonDocument(QJsonObject{{it.key(), entry}}).toJson(QJsonDocument::Compact);
            // {"@an:x":{...}} loses its first and last character and becomes "@an:x":{...}, with
            // key and values already escaped by Qt.
            it->stored = QString::fromUtf8(member.mid(1, member.size() - 2));
        }
        // A size above 1 means a member already follows the opening brace, so the first gets no
        // comma and an empty map gives "{}".
        if (all.size() > 1)
            all += u',';
        all += it->stored;
    }
    all += u'}';
    platform::PreferencesStore::instance().setString(preferenceKeyFor(viewer_), all);
}

} // namespace tessaly::core
