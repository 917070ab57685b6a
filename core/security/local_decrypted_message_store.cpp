/*
 * Holds decrypted bodies in bodies_ and room snapshots in rooms_, both under keys made of a user
 * prefix, ":" and the event or room id. The prefix is worked out at each call, so a change of user
 * changes which entries are found without clearing anything. The preferences store is touched only
 * to delete entries that older builds left there, once after construction and again when a user or
 * everything is cleared.
 */
#include "core/security/local_decrypted_message_store.h"

#include "core/matrix/matrix_service.h"
#include "core/utils/lossless_key_text.h"
#include "platform/storage/preferences_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace tessaly::core {
namespace {

const QString kGlobalPrefix = QStringLiteral("global");
const QString kLegacyBodies = QStringLiteral("veska_dec_");
const QString kLegacyBody = QStringLiteral("veska_dec_body_");
const QString kLegacyIndex = QStringLiteral("veska_dec_index_");
const QString kLegacySnapshots = QStringLiteral("veska_room_snapshot_");

// What the client and the library put in place of a body they could not decrypt.
const QStringList kUndecryptedMarkers = {
    QStringLiteral("unable to decrypt"),
    QStringLiteral("chưa thể giải mã"),
    QStringLiteral("has not sent us the session"),
    QStringLiteral("has not sent us the keys"),
    QStringLiteral("m.megolm"),
    QStringLiteral("m.bad.encrypted"),
    QStringLiteral("decryption error"),
    QStringLiteral("unknown inbound session"),
    QStringLiteral("badencrypted"),
    QStringLiteral("failed decrypting"),
    QStringLiteral("invalid mac"),
    QStringLiteral("olmerror"), // crypto::OlmError by name
};

bool isUndecrypted(const QString& body)
{
    // The body is lowercased before the search, so a marker has to be written in lower case to
    // match.
    const QString lower = body.toLower();
    return std::any_of(kUndecryptedMarkers.cbegin(), kUndecryptedMarkers.cend(),
                       [&](const QString& marker) { return lower.contains(marker); });
}

// How older builds named a user in their preference keys.
QString legacyUserKey(const QString& userId)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_]"));
    // Different ids can end up the same: "@a.b:x" and "@a_b:x" both become "_a_b_x". The keys in
    // memory use losslessKeyText() instead.
    return QString(userId).replace(unsafe, QStringLiteral("_"));
}

void removeLegacyKeys(const std::function<bool(const QString&)>& matches)
{
    auto& prefs = platform::PreferencesStore::instance();
    prefs.sync();
    bool removed = false;
    for (const QString& key : prefs.keys()) {
        if (!matches(key))
            continue;
        prefs.remove(key);
        removed = true;
    }
    // Writes out only when something was removed.
    if (removed)
        prefs.sync();
}

void purgeLegacyPlaintextStorage()
{
    // The bodies prefix "veska_dec_" also begins the body and index keys, so two tests cover all
    // three kinds and every user.
    removeLegacyKeys(
        [](const QString& key) { return key.startsWith(kLegacyBodies) || key.startsWith(kLegacySnapshots); });
}

QString sessionClientUserId()
{
    // Without a signed-in user this is empty, which userPrefix() takes as no answer.
    return MatrixService::instance().userId().value_or(QString());
}

} // namespace

LocalDecryptedMessageStore& LocalDecryptedMessageStore::instance()
{
    static LocalDecryptedMessageStore store(sessionClientUserId);
    return store;
}

LocalDecryptedMessageStore::LocalDecryptedMessageStore(UserIdSource clientUserId)
    : clientUserId_(std::move(clientUserId))
{
    // Queued, so the purge runs from the event loop and not inside the call that first asks for
    // the store. The application object has to exist by then.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { purgeLegacyPlaintextStorage(); }, Qt::QueuedConnection);
}

void LocalDecryptedMessageStore::setUserIdSource(UserIdSource source)
{
    userIdSource_ = std::move(source);
}

QString LocalDecryptedMessageStore::userPrefix() const
{
    // The source set from outside goes first; the client's id is used when that source is unset or
    // gives only blanks.
    for (const UserIdSource* source : {&userIdSource_, &clientUserId_}) {
        const QString userId = *source ? (*source)().trimmed() : QString();
        if (userId.isEmpty())
            continue;
        // The escaped form is kept and worked out again only when the user id changes, as this
        // runs for every key.
        if (userId != prefixUser_) {
            prefixUser_ = userId;
            prefix_ = losslessKeyText(userId);
        }
        return prefix_;
    }
    // Entries saved while no user is known go under "global:". They are not found once a user is
    // known, since the prefix then differs.
    return kGlobalPrefix;
}

// The escaped prefix holds no ":", so the first one ends it.
QString LocalDecryptedMessageStore::scopedKey(const QString& id) const
{
    return userPrefix() + u':' + id;
}

std::optional<QString> LocalDecryptedMessageStore::getDecryptedBody(const QString& eventId) const
{
    if (eventId.isEmpty())
        return std::nullopt;
    const QString* body = bodies_.find(scopedKey(eventId));
    // An empty body counts as none.
    if (!body || body->isEmpty())
        return std::nullopt;
    return *body;
}

void LocalDecryptedMessageStore::saveDecryptedBody(const platform::matrix::StoredEvent& event)
{
    // Events without a text body, such as redacted ones, leave what is stored as it was.
    const auto body = event.content.find("body");
    if (body == event.content.end() || !body->is_string())
        return;
    // The event's type tells whether decryption is still outstanding, and so whether the body is
    // checked for failure texts.
    saveDecryptedBody(QString::fromStdString(event.eventId), QString::fromStdString(body->get<std::string>()),
                      event.type == "m.room.encrypted");
}

void LocalDecryptedMessageStore::saveDecryptedBody(const QString& eventId, const QString& body, bool stillEncrypted)
{
    // Only an event still encrypted can carry a failure text; a decrypted
    // message may say the same words.
    if (eventId.isEmpty() || body.isEmpty() || (stillEncrypted && isUndecrypted(body)))
        return;
    bodies_.put(scopedKey(eventId), body);
}

void LocalDecryptedMessageStore::removeDecryptedBody(const QString& eventId)
{
    if (!eventId.isEmpty())
        bodies_.remove(scopedKey(eventId));
}

std::vector<ModelJson> LocalDecryptedMessageStore::getRoomMessagesSnapshot(const QString& roomId) const
{
    if (roomId.isEmpty())
        return {};
    const ModelJson* record = rooms_.find(scopedKey(roomId));
    // The shape is checked before at() is used, which would throw on a missing member.
    if (!record || !record->contains("messages") || !record->at("messages").is_array())
        return {};
    const ModelJson& messages = record->at("messages");
    return std::vector<ModelJson>(messages.begin(), messages.end());
}

void LocalDecryptedMessageStore::saveRoomMessagesSnapshot(const QString& roomId, std::vector<ModelJson> messages)
{
    // An empty list does not erase an earlier snapshot; that one stays.
    if (roomId.isEmpty() || messages.empty())
        return;
    // Keeps the front of the list and drops the rest, so the caller has to put the messages that
    // matter most first.
    if (qsizetype(messages.size()) > maxSnapshotMessages)
        messages.resize(size_t(maxSnapshotMessages));
    ModelJson record = ModelJson::object();
    record["timestamp"] = QDateTime::currentMSecsSinceEpoch();
    record["messages"] = ModelJson(std::move(messages));
    rooms_.put(scopedKey(roomId), std::move(record));
}

void LocalDecryptedMessageStore::clearMemoryCache()
{
    bodies_.clear();
    rooms_.clear();
}

void LocalDecryptedMessageStore::clearUserStore(const QString& userId)
{
    // The ":" is part of the prefix so that a user whose escaped id merely begins the same is not
    // hit: "ab:" does not match "abc:e1".
    const QString ownPrefix = losslessKeyText(userId) + u':';
    const auto own = [&](const QString& key) { return key.startsWith(ownPrefix); };
    bodies_.removeKeysIf(own);
    rooms_.removeKeysIf(own);

    // Entries from older builds use the older naming, so their keys are built apart from the ones
    // in memory.
    const QString legacy = legacyUserKey(userId);
    const QString bodies = kLegacyBody + legacy + u'_';
    const QString snapshots = kLegacySnapshots + legacy + u'_';
    const QString index = kLegacyIndex + legacy;
    removeLegacyKeys([&](const QString& key) {
        // Body and snapshot keys go on after the user part and are matched by prefix; the index
        // key ends there and must match whole.
        return key.startsWith(bodies) || key.startsWith(snapshots) || key == index;
    });
}

void LocalDecryptedMessageStore::clearAll()
{
    // Unlike clearUserStore(), this takes the entries of all users, those under "global:"
    // included.
    clearMemoryCache();
    purgeLegacyPlaintextStorage();
}

} // namespace tessaly::core
