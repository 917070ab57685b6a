#pragma once

#include "core/rooms/sender_identity.h"
#include "core/rooms/timeline/timeline_message.h"
#include "core/security/bounded_insertion_map.h"
#include "platform/matrix/timeline.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
class Room;
}

namespace tessaly::core {

class LocalDecryptedMessageStore;
class TimelineAnnotations;

// Decrypted bodies and kinds by event id, so that a message keeps its text
// and kind while the client shows it undecryptable again.
struct DecryptedEventCaches {
    static constexpr qsizetype bound = 1000;
    BoundedInsertionMap<QString> bodies{bound};
    BoundedInsertionMap<MessageType> types{bound};

    void forget(const QString& eventId);
    void clear();
};

// What one pass over a room's events looked up once per sender.
struct ProjectionMemo {
    struct Member {
        std::optional<QString> displayName;
        std::optional<QString> avatarUrl;
        // The display name, else the cleaned user id.
        QString shownName;
    };
    QHash<QString, Member> members;
    QHash<QString, SenderIdentity> identities;
    // Each event's text, worked out (and kept or reported) once per pass;
    // by the id as the event holds it, which needs no conversion to look up.
    std::unordered_map<std::string, QString> bodies;
    std::optional<bool> roomEncrypted;
    // The local zone, read once per pass: a time made in local time reads the
    // zone settings anew every time.
    std::optional<QTimeZone> zone;
};


// Everything one room's projection reads and fills besides the events; made
// for one pass, so that its memo never outlives the room state it read.
struct ProjectionContext {
    QString ownUserId;
    QString roomId;
    const platform::matrix::Room* room = nullptr;
    // Searched for a sender's name beyond this room.
    platform::matrix::MatrixClient* client = nullptr;
    // This room's inferred previous member contents.
    const InferredPrevContent* inferredPrevContent = nullptr;
    DecryptedEventCaches* caches = nullptr;
    LocalDecryptedMessageStore* decryptedStore = nullptr;
    TimelineAnnotations* annotations = nullptr;
    // An mxc:// URI to its download URL, none when it is not a valid one.
    std::function<std::optional<QString>(const QString& mxc)> mediaUrl;
    // (Re)arms a task's reminder: own display name, own user id, room id, task.
    std::function<void(const QString&, const QString&, const QString&, const MatrixTask&)> scheduleTaskReminder;
    // An encrypted or message event that has no readable text, with the text it had.
    std::function<void(const platform::matrix::StoredEvent&, const QString&)> reportDecryptionFailure;
    ProjectionMemo memo = {};
};

// An event time in the local zone of the pass.
QDateTime localEventTime(qint64 msSinceEpoch, ProjectionContext& context);
// One timeline event as the user sees it.
TimelineMessage eventToMessage(const platform::matrix::TimelineItem& item, ProjectionContext& context);
// The text shown for an event; never fails.
QString messageBody(const platform::matrix::TimelineItem& item, ProjectionContext& context);
MessageType messageType(const platform::matrix::TimelineItem& item, ProjectionContext& context);
// Reads the poll votes and closes and task updates of a timeline.
void processRelayMessages(const std::vector<platform::matrix::TimelineItem>& items, ProjectionContext& context);
// The name a sender shows with in the room: its member display name, else
// its cleaned user id.
QString senderDisplayName(const QString& senderId, ProjectionContext& context);
// The previous member content inferred for a member event of the room.
std::optional<nlohmann::ordered_json> inferredPrevContentOf(const platform::matrix::StoredEvent& event,
                                                            const ProjectionContext& context);

MessageType msgTypeToMessageType(const QString& msgtype);
MessageStatus messageStatusFromEventStatus(platform::matrix::TimelineItem::Status status);
bool isRoomStateNoticeEvent(const QString& eventType);
// A message the server holds in the clear although its room is encrypted;
// received: the event as it came, before any decryption.
bool isClearMessageInEncryptedRoom(const platform::matrix::StoredEvent& received, bool roomEncrypted);
// The same of a timeline item; our own sends, still echoes, go out encrypted.
bool isClearItemInEncryptedRoom(const platform::matrix::TimelineItem& item, bool roomEncrypted);
// Whether a text is an undecryptable placeholder: only an event still
// encrypted can carry one; a decrypted message may say the same words.
bool isReadableText(const QString& text, bool stillEncrypted);

// Edits: an m.replace relation to another event.
bool isEditRelation(const nlohmann::ordered_json& content, const QString& eventId);
bool isEditRelationEvent(const platform::matrix::StoredEvent& event);
std::optional<QString> extractEditedBodyFromContent(const nlohmann::ordered_json& content);
std::optional<QString> editedEventIdOf(const nlohmann::ordered_json& content);

} // namespace tessaly::core
