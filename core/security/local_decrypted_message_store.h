#pragma once

#include "core/security/bounded_insertion_map.h"
#include "core/veska/model_json.h"
#include "platform/matrix/sync_changes.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tessaly::core {

// The plaintext of messages once decrypted, and the last messages of
// recently shown rooms, in memory only and per signed-in user, so that a
// message keeps its text when the client later shows it undecryptable and a
// room shows its last messages at once. Plaintext that older builds kept in
// the preferences is deleted on creation and on clears. UI thread only.
class LocalDecryptedMessageStore {
public:
    using UserIdSource = std::function<QString()>;

    static constexpr qsizetype maxBodies = 500;
    static constexpr qsizetype maxRooms = 20;
    static constexpr qsizetype maxSnapshotMessages = 80;

    // Created on first use, over the session's current client.
    static LocalDecryptedMessageStore& instance();

    // clientUserId: the user id of the session's current client, or an empty
    // text; asked when no user-id source answers. Queues the legacy purge.
    explicit LocalDecryptedMessageStore(UserIdSource clientUserId);

    // The session registers who is signed in (an empty text: nobody).
    void setUserIdSource(UserIdSource source);

    std::optional<QString> getDecryptedBody(const QString& eventId) const;
    // The event as projected for the timeline: its body, unless the event is
    // still encrypted and its body is the client's failure text.
    void saveDecryptedBody(const platform::matrix::StoredEvent& event);
    void saveDecryptedBody(const QString& eventId, const QString& body, bool stillEncrypted);
    void removeDecryptedBody(const QString& eventId);

    std::vector<ModelJson> getRoomMessagesSnapshot(const QString& roomId) const;
    // Keeps the first maxSnapshotMessages message maps, in the order given.
    void saveRoomMessagesSnapshot(const QString& roomId, std::vector<ModelJson> messages);

    void clearMemoryCache();
    // Forgets one user's entries and deletes that user's legacy plaintext.
    void clearUserStore(const QString& userId);
    // Both maps and every user's legacy plaintext.
    void clearAll();

private:
    QString userPrefix() const;
    QString scopedKey(const QString& id) const;

    UserIdSource clientUserId_;
    UserIdSource userIdSource_;
    // The escaped form of the last user id asked for: every lookup needs it.
    mutable QString prefixUser_;
    mutable QString prefix_;
    BoundedInsertionMap<QString> bodies_{maxBodies};
    // {"timestamp": ms since the epoch when saved, "messages": [...]}
    BoundedInsertionMap<ModelJson> rooms_{maxRooms};
};

} // namespace tessaly::core
