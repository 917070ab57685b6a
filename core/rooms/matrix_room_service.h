#pragma once

#include "core/rooms/alerts/room_alerts.h"
#include "core/rooms/creation/create_room_options.h"
#include "core/rooms/keys/room_keys.h"
#include "core/rooms/media/room_media.h"
#include "core/rooms/receipts/receipt_readers.h"
#include "core/rooms/list/room_info.h"
#include "core/rooms/list/room_list.h"
#include "core/rooms/room_timelines.h"
#include "core/rooms/timeline/event_positions.h"
#include "core/rooms/timeline/identity_change_notices.h"
#include "core/rooms/timeline_stream.h"
#include "core/rooms/sending/room_sends.h"
#include "core/rooms/tasks/room_task_lists.h"
#include "core/rooms/threads/thread_caches.h"
#include "core/rooms/threads/thread_receipt_send_gate.h"
#include "platform/matrix/room.h"
#include "platform/matrix/sync_changes.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
class Timeline;
}

namespace tessaly::plugins {
class GeolocationPlugin;
}

namespace tessaly::core {

class MatrixService;

// The one object between the session's Matrix client and every chat surface:
// the room list, the rooms' timelines and what the views read of them.
class MatrixRoomService : public QObject {
    Q_OBJECT
public:
    // Created by the first call, with that call's session; later calls ignore theirs.
    static MatrixRoomService& instance(MatrixService& session);
    // The service only when something already created it.
    static MatrixRoomService* existing();

    // --- the session's client
    // None for an unknown room, without a client and on any failure.
    std::optional<platform::matrix::Room> getRoomById(const QString& roomId) const;
    // Throws MatrixServiceError "Matrix client not initialized" without one.
    platform::matrix::MatrixClient& client() const;
    // None while not signed in.
    platform::matrix::MatrixClient* clientOrNull() const;
    // Bumped by resetForNewAccount only; work that outlives a wait compares it.
    int serviceGeneration() const { return serviceGeneration_; }

    // The room's members once its full list was fetched; concurrent callers
    // share one fetch, a failed one is retried by the next call.
    QCoro::Task<std::vector<platform::matrix::RoomMember>> getRoomMembers(QString roomId);

    // The room shown now: exempt from trimming, first in queued work.
    void setActiveRoomId(const QString& roomId);
    void clearActiveRoomId(const QString& roomId);
    std::optional<QString> activeRoomId() const { return activeRoomId_; }

    // --- room list
    // Joined and invited rooms the filter takes, each direct peer once,
    // sorted; empty when logged out.
    std::vector<RoomInfo> getRooms(RoomListFilter filter = RoomListFilter::all);
    // Signed in to an account whose first sync has not come yet: the list is not known.
    bool awaitsFirstSync() const;
    // Each stream calls back with the current value now and with every later one.
    QMetaObject::Connection roomListStream(QObject* context, std::function<void(const std::vector<RoomInfo>&)> listener);
    std::optional<RoomInfo> getRoomInfoById(const QString& roomId);
    // The room list's direct-chat test and peer, which know the groups this service created.
    bool isDirectChat(const platform::matrix::Room& room) const;
    std::optional<QString> otherUserIdInRoom(const platform::matrix::Room& room,
                                             const std::optional<QString>& ownUserId) const;
    // Kept per room until the account's push rules change.
    RoomPushRuleState getRoomPushRuleState(const QString& roomId,
                                           const std::optional<platform::matrix::Room>& room = std::nullopt);
    // A favourite order written here shows until the server's tag carries it.
    std::optional<double> resolveEffectiveFavouriteOrder(const platform::matrix::Room& room);
    // Equal options change nothing; others re-emit the list when asked and signed in.
    void setSortOptions(const ChatRoomSortOptions& options, bool emitList = true);
    const ChatRoomSortOptions& sortOptions() const;
    // No list is due: none waits to be emitted, no preview is being repaired
    // and no room state, timeline change or re-projection after a key is
    // still to be shown.
    bool roomListAtRest() const;

    // --- room list actions (matrix_room_service_list_actions.cpp)
    // The list shows the new pin order at once; a failed tag request shows the
    // previous state again and is rethrown.
    QCoro::Task<void> movePinnedRoomToTop(QString roomId);
    // Pins an unpinned room at the top, unpins a pinned one.
    QCoro::Task<void> toggleFavorite(QString roomId);
    // Shown at once; false for an unknown room, a failed request (the level
    // shown before comes back) or a completion after the account changed.
    QCoro::Task<bool> setNotificationLevel(QString roomId, RoomPushRuleState state);
    // False when the server was not told.
    QCoro::Task<bool> markRoomUnread(QString roomId);
    // Leaves and forgets the room; false when it was not left, or when the
    // account changed meanwhile.
    QCoro::Task<bool> leaveRoom(QString roomId);
    // Whether the user may change the name, topic or avatar; never in a one-to-one chat.
    bool canChangeRoomInfo(const QString& roomId) const;
    // What became of a sender's account: locked (deactivated or banned from
    // the social network), else banned from or gone from the room; none otherwise.
    static std::optional<QString> senderAccountStatusLabel(const std::optional<platform::matrix::Room>& room,
                                                           const QString& userId);
    // A throttled emission of the room list.
    void notifyRoomListChanged();

    // --- tasks, reminders, stars and pins (matrix_room_service_tasks.cpp, matrix_room_service_reminders.cpp,
    //     matrix_room_service_stars.cpp)
    // The tasks of the joined rooms but spaces: an open room's from its
    // projected messages, any other's from its stored messages; sorted.
    std::vector<MatrixTask> getAllTasksAcrossRooms();
    // The reminders still ahead, earliest first; empty when logged out.
    std::vector<PersonalMessageReminder> getPersonalReminders() const;
    void refreshPersonalRemindersCache();
    // Arms and stores a reminder on the message; none when logged out. A
    // failed write is rethrown, the reminder still armed for this run.
    QCoro::Task<std::optional<PersonalMessageReminder>> addPersonalMessageReminder(TimelineMessage message,
                                                                                   QDateTime at, QString roomId);
    // Latest star first; empty when logged out.
    std::vector<StarredMessage> getStarredMessages() const;
    std::vector<StarredMessage> getStarredMessagesInRoom(const QString& roomId) const;
    void refreshStarredCache();
    bool isMessageStarred(const QString& eventId) const;
    // A failed write shows the stored list again and is rethrown.
    QCoro::Task<void> starMessage(QString roomId, TimelineMessage message);
    QCoro::Task<void> unstarMessage(QString eventId);
    // Whether the message is starred afterwards; none when logged out.
    QCoro::Task<std::optional<bool>> toggleStarMessage(QString roomId, TimelineMessage message);
    QMetaObject::Connection starredMessagesStream(QObject* context,
                                                  std::function<void(const std::vector<StarredMessage>&)> listener);
    // Empty for an unknown room.
    QStringList getPinnedEventIds(const QString& roomId) const;
    bool isMessagePinned(const QString& roomId, const QString& eventId) const;
    // Whether the user's level allows changing the room's pinned events;
    // false for an unknown room, true when the levels cannot be read.
    bool canPinMessages(const QString& roomId) const;
    // True once the pin state is as asked, false for an unknown room. Throws
    // MatrixPermissionException without the right, before any request; a
    // failed write is rethrown.
    QCoro::Task<bool> pinMessage(QString roomId, QString eventId);
    QCoro::Task<bool> unpinMessage(QString roomId, QString eventId);
    // Whether the message is pinned afterwards; none for an unknown room or when logged out.
    QCoro::Task<std::optional<bool>> togglePinMessage(QString roomId, QString eventId);
    QMetaObject::Connection pinnedEventIdsStream(const QString& roomId, QObject* context,
                                                 std::function<void(const QStringList&)> listener);

    // --- timelines (matrix_room_service_timelines.cpp, matrix_room_service_emission.cpp)
    // The room's message lists, newest first; opens the room's timeline once
    // for all listeners.
    TimelineStream getTimelineStream(const QString& roomId);
    // The room's open client timeline, opened (from the store, then history
    // from the server) when it is not; null for an unknown room. Throws
    // MatrixServiceError "Matrix client not initialized" without a client.
    platform::matrix::Timeline* getOrCreateTimeline(const QString& roomId);
    // The open one only; never opens.
    platform::matrix::Timeline* openTimeline(const QString& roomId) const;
    // A room with a lease is never trimmed; marks the room used.
    TimelineLease retainRoomTimeline(const QString& roomId);
    // An unknown or released lease only trims.
    void releaseTimelineLease(const QString& roomId, TimelineLease lease);
    void disposeTimeline(const QString& roomId);
    // Closes the least recently used timelines beyond the limit that are
    // neither active nor leased.
    void trimTimelinesLru();
    // Projects the room's open timeline again at once.
    void refreshTimeline(const QString& roomId);
    // Projects every open timeline again within the emission window, after a
    // key restore whose keys the timelines decrypt with as they arrive.
    void refreshAllTimelines();
    std::vector<TimelineMessage> getCachedMessages(const QString& roomId) const;
    // The cached message, else the open timeline's shown event projected.
    std::optional<TimelineMessage> getMessageById(const QString& roomId, const QString& eventId);

    // --- event positions (matrix_room_service_event_positions.cpp)
    // Event id -> position in events, the room's open timeline list; kept
    // per room while that list is unchanged at both ends.
    const QHash<QString, int>& eventPositionsFor(const QString& roomId,
                                                 const std::vector<platform::matrix::TimelineItem>& events);

    // --- older history (matrix_room_service_history.cpp)
    // Whether the room's open timeline can still load older events; false without one.
    bool canRequestHistory(const QString& roomId) const;
    // Loads a page of older history and shows it; yields whether it asked the server.
    QCoro::Task<bool> loadMoreMessages(QString roomId);
    // Older pages pushed the room's newest messages out of its open timeline:
    // they come back from the store page by page, or all at once with showNewestMessages.
    bool canRequestNewer(const QString& roomId) const;
    // Shows a page of the newer stored messages; false when there was none.
    bool loadNewerMessages(const QString& roomId);
    // Shows the newest stored messages again when older pages pushed them out.
    void showNewestMessages(const QString& roomId);
    // The event is stored, newer than what the room's open timeline holds.
    bool isStoredAfterLoaded(const QString& roomId, const QString& eventId) const;

    // --- sending (matrix_room_service_sending.cpp)
    // Each yields the event id or throws MessageSendException; onEcho is called
    // at most once, when the local echo shows, before the result. The send goes
    // under transactionId, or a new one when it is empty.
    QCoro::Task<QString> sendTextMessage(QString roomId, QString text, std::function<void()> onEcho = {},
                                         QString transactionId = {});
    QCoro::Task<QString> sendReply(QString text, QString replyToEventId, QString roomId,
                                   std::function<void()> onEcho = {}, QString transactionId = {});
    QCoro::Task<QString> sendMessage(QString text, QString roomId,
                                     nlohmann::ordered_json extraContent = nlohmann::ordered_json());
    QCoro::Task<QString> editMessage(QString roomId, QString eventId, QString newText,
                                     std::function<void()> onEcho = {}, QString transactionId = {});
    // Replies to replyToEventId in the thread, to its root without one.
    QCoro::Task<QString> sendThreadReply(QString roomId, QString threadRootId, QString text,
                                         std::optional<QString> replyToEventId = std::nullopt,
                                         std::function<void()> onEcho = {}, QString transactionId = {});
    // A transaction id for a send that is prepared before it starts.
    static QString newTransactionId();
    // Whether the send of that transaction id is in the room's timeline, in any
    // state, or kept on the device to be sent.
    bool knowsSend(const QString& roomId, const QString& transactionId);

    // --- unconfirmed sends (matrix_room_service_unconfirmed.cpp)
    // The kept record of a send the server has not confirmed; none once it did.
    const UnconfirmedSend* unconfirmedSend(const QString& transactionId) const;
    // Every kept record, oldest first.
    const QList<UnconfirmedSend>& unconfirmedSends() const { return sends_.records.all(); }
    // Completes once the records of the signed-in account were read and every change asked for is written.
    QCoro::Task<void> unconfirmedSendsWritten();
    // Adds the user's reaction with that key, or redacts it when the user has it already.
    QCoro::Task<void> sendReaction(QString eventId, QString key, QString roomId);
    // Adds the user's reaction; one the user already gave stays as it is.
    QCoro::Task<void> addReaction(QString eventId, QString key, QString roomId);
    // Sends the failed echo again under its transaction id; none unless the
    // room's open timeline holds it failed and the room has no send in flight.
    std::function<QCoro::Task<QString>()> messageRetry(const QString& roomId, const QString& transactionId);
    bool isDirectRoomPeerUnavailable(const QString& roomId);
    // How long a caller waits for a send's answer (30 s).
    void setSendExpiry(std::chrono::milliseconds expiry) { sends_.expiry = expiry; }

    // --- read markers and receipts (matrix_room_service_receipts.cpp)
    // While the app is in the foreground; false until its state is known, so
    // a start in the background marks nothing read.
    bool isReadSurfaceActive() const;
    // Moves the room's fully-read marker and the user's receipt to the newest
    // confirmed event and shows the room read; at most one marker per room and
    // second. With mainTimelineOnly it receipts the visible main-timeline event
    // instead, scoped to the main thread, and only where the server has threads.
    QCoro::Task<void> markAsRead(QString roomId, bool force = false, bool includeAllEvents = false,
                                 bool mainTimelineOnly = false, std::optional<QString> visibleEventId = std::nullopt);
    // As markAsRead without mainTimelineOnly, for a user's request that must
    // be answered: false when the read marker request failed or could not be sent.
    QCoro::Task<bool> markAllEventsAsRead(QString roomId, bool force, bool includeAllEvents);
    // How many unread rooms of the list the server marked read and how many it refused.
    struct RoomsMarkedRead {
        int marked = 0;
        int refused = 0;
    };
    // Shows every unread room of the list read at once, marks each read on the
    // server and shows again unread those whose request failed.
    QCoro::Task<RoomsMarkedRead> markAllRoomsAsRead();
    // Receipts one event, for the notification actions.
    QCoro::Task<void> sendReadReceipt(QString roomId, QString eventId);
    QCoro::Task<void> primeReadReceiptPrivacy();
    const MessageReadEvidence& readEvidence() const;
    const ReceiptHistory& receiptHistory() const;

    // --- read receipts for display (matrix_room_service_read_receipts.cpp)
    // All empty unless the user shares read receipts; never the user nor the
    // message's sender; newest reading first. Only sent or synced messages of
    // the room's open timeline have readers.
    // The room's read evidence first takes in the receipts the client knows.
    QHash<QString, std::vector<ReadReceiptInfo>> compactReadReceiptsFor(const QString& roomId,
                                                                        const std::vector<TimelineMessage>& messages);
    std::vector<ReadReceiptInfo> getEventReadReceipts(const QString& roomId, const QString& eventId);
    QSet<QString> getMessageReaders(const QString& roomId, const TimelineMessage& message);
    // Calls back with the room id, or the empty text for every room, whenever its receipts changed.
    QMetaObject::Connection receiptUpdatesFor(const QString& roomId, QObject* context,
                                              std::function<void(const QString&)> listener);

    // --- room keys (matrix_room_service_keys.cpp)
    // Runs the loader through the automatic key queue, once per room at a
    // time; nothing while a key restore runs. Its error reaches the caller.
    QCoro::Task<void> loadAutomaticRoomKeysFromBackup(QString roomId, std::function<QCoro::Task<void>()> loader);
    // Forgets what was shown of these events, so that they are read again.
    void invalidateDecryptedBodyCache(const QStringList& eventIds);
    // Stops the automatic key work while a key restore runs (waits at most 4 s for what runs).
    QCoro::Task<void> beginAutomaticKeyRestore();
    void finishAutomaticKeyRestore();
    // Re-decrypts the open rooms now and every other room when it is next opened.
    void reloadActiveTimelinesAfterKeyRestore();
    bool needsRedecryptAfterKeyRestore(const QString& roomId) const;
    // The events of the room's open timeline as it shows them; none without one.
    std::optional<std::vector<platform::matrix::StoredEvent>> timelineFor(const QString& roomId) const;

    // --- media (matrix_room_service_media.cpp, matrix_room_service_media_sends.cpp)
    // The signed-in account's upload queue, restored from the journal once
    // per account and process; none while nobody is signed in.
    MediaUploadQueue* mediaUploadQueue();
    // The event's attachment in the clear, from the media cache or else the
    // homeserver (decrypted, then cached sealed); none on any failure.
    QCoro::Task<std::optional<QByteArray>> downloadAttachmentBytes(QString roomId, QString eventId);
    // The same through the media cache, one load for concurrent calls of an
    // event. Never from the message's own address, which its sender chose.
    QCoro::Task<std::optional<QByteArray>> getMediaBytes(QString roomId, TimelineMessage message);
    // Upload (encrypted in an encrypted room) and send at once, without the
    // queue; refusals before the upload are MessageSendExceptions, the
    // upload's and the send's own failures reach the caller unchanged.
    QCoro::Task<QString> sendImage(QByteArray bytes, std::optional<QString> caption, QString fileName, QString mimeType,
                                   QString roomId, std::optional<int> width = {}, std::optional<int> height = {});
    QCoro::Task<QString> sendVideo(QByteArray bytes, QString fileName, QString mimeType, QString roomId,
                                   std::optional<QString> caption = {}, std::optional<int> width = {},
                                   std::optional<int> height = {});
    // Sent as an image, video or audio message when its MIME type is one.
    QCoro::Task<QString> sendFile(QByteArray bytes, QString fileName, QString mimeType, QString roomId,
                                  std::optional<QString> caption = {});
    QCoro::Task<QString> sendAudio(QByteArray bytes, QString fileName, QString mimeType, QString roomId,
                                   std::optional<qint64> durationMs = {}, bool isVoiceMessage = false,
                                   std::optional<QList<double>> waveform = {});

    // --- message operations and room creation (matrix_room_service_messages.cpp,
    //     matrix_room_service_creation.cpp)
    // True once the redaction was sent, or a failed send of ours was dropped
    // (it goes by its transaction id); false for an unknown room or an event
    // the room does not hold. A refusal of the server is rethrown.
    QCoro::Task<bool> deleteMessage(QString eventId, QString roomId, QString reason = {});
    // Hands the event to the homeserver's administrators; false for an unknown room.
    QCoro::Task<bool> reportMessage(QString roomId, QString eventId);
    // A text message goes on with who wrote it in front, a media message as
    // its bytes sent again; bytes that cannot be loaded or sent fail the copy.
    QCoro::Task<QString> forwardMessage(QString sourceRoomId, QString targetRoomId, TimelineMessage message);
    // Yields the vault's room id.
    QCoro::Task<QString> saveMessageToPersonalVault(QString sourceRoomId, TimelineMessage message);
    // The vault room, created encrypted when there is none.
    QCoro::Task<QString> getOrCreateSelfChatRoom();
    // Where the device is, from the position plug-in; without one the send is
    // refused. None for an unknown room.
    QCoro::Task<std::optional<QString>> sendLocation(QString body, QString roomId);
    // The host's position source; none refuses every location send.
    static void setGeolocationPlugin(plugins::GeolocationPlugin* plugin);
    QCoro::Task<QString> createRoom(CreateRoomOptions options);
    // A room we are joined to, kept in our m.direct: the old one when we can
    // join it again, else a new one. Refuses ourselves and an empty id.
    QCoro::Task<QString> createDM(QString userId);
    QCoro::Task<QString> createGroup(std::optional<QByteArray> avatarBytes, std::optional<QString> avatarFileName,
                                     bool encrypted, QStringList invites, bool isPublic, std::optional<QString> name,
                                     std::optional<QString> topic);
    QCoro::Task<QString> createSpace(bool isPublic, QString name, std::optional<QString> topic = std::nullopt);
    // Joined spaces and the joined rooms of one, in the client's order; empty when logged out.
    std::vector<RoomInfo> getSpaces();
    std::vector<RoomInfo> getRoomsInSpace(const QString& spaceId);

    // --- key restore for one message (matrix_room_service_key_restore.cpp)
    // The user asks for the key of a message of the open room: the backup,
    // then our other devices, and the room shows again while the key may
    // arrive; refused within a minute of a request for the same session (or,
    // without one, the same event). Throws MatrixServiceError "Matrix client
    // not initialized" without a client.
    QCoro::Task<ManualKeyRequestOutcome> requestKeyForMessage(QString roomId, QString eventId);
    // True and noted unless the room's backup retry ran within the last minute.
    bool claimManualRoomBackupRetry(const QString& roomId);
    // The open timeline holds the event and it is still m.bad.encrypted.
    bool isEventStillUndecrypted(const QString& roomId, const QString& eventId) const;

    // --- threads, polls and tasks (matrix_room_service_threads.cpp, matrix_room_service_polls.cpp)
    // One page of the room's thread roots, cached with their latest replies;
    // empty for an unknown room or once the session changed. Callers asking
    // for the same page while it loads share its one request. Throws
    // MatrixServiceError without a client, and the server's failure.
    QCoro::Task<MatrixThreadsPage> fetchRoomThreadProjectionPage(QString roomId, std::optional<QString> from = {},
                                                                 bool participatedOnly = false);
    // Loads the thread's root and one page of its replies (the next older one
    // with loadMore); true when anything was loaded. Never throws.
    QCoro::Task<bool> fetchThreadRepliesPage(QString roomId, QString rootId, bool loadMore = false);
    std::optional<QString> getThreadRepliesNextBatch(const QString& roomId, const QString& rootId) const;
    bool hasThreadRootFetchFailure(const QString& roomId, const QString& rootId) const;
    std::optional<TimelineMessage> getThreadRoot(const QString& rootId) const;
    // Oldest first.
    std::vector<TimelineMessage> getThreadReplies(const QString& rootId) const;
    std::vector<TimelineMessage> getCachedThreadMessages(const QString& roomId) const;
    QSet<QString> getParticipatedThreadIds(const QString& roomId) const;
    // An image (or the file its MIME type names; PNG without one) in the
    // thread, uploaded encrypted in an encrypted room. Yields the event id or
    // throws MessageSendException.
    QCoro::Task<QString> sendThreadImage(QByteArray bytes, std::optional<QString> caption, QString fileName,
                                         QString roomId, QString threadRootId, QString mimeType = {});
    // Each yields the event id, empty for an unknown room. Votes, closes,
    // status changes and notes show at once; a failed vote, close or status
    // change is taken back and its error rethrown.
    QCoro::Task<QString> sendPoll(MatrixPoll poll, QString roomId);
    // An empty selection withdraws the user's vote.
    QCoro::Task<QString> votePoll(QString pollEventId, QString pollId, QString roomId, QStringList selectedOptionIds);
    QCoro::Task<QString> closePoll(QString pollEventId, QString pollId, QString roomId);
    QCoro::Task<QString> sendTask(QString roomId, MatrixTask task);
    QCoro::Task<QString> updateTaskStatus(TaskStatus status, QString roomId, QString taskEventId, QString taskId);
    // Empty without sending for a blank text.
    QCoro::Task<QString> addTaskNote(QString noteText, QString roomId, QString taskEventId, QString taskId);
    QCoro::Task<QString> pingTaskAssignee(QString roomId, MatrixTask task);

    // --- thread receipts (matrix_room_service_thread_receipts.cpp)
    // The user's receipt for the reply, scoped to its thread: public only when
    // the user shares read receipts, private always. Nothing outside the
    // foreground, for a pending upload or for a reply already receipted; a
    // failure is only logged and tried again by the next call. Throws
    // MatrixServiceError "Matrix client not initialized" without a client.
    QCoro::Task<void> sendThreadReadReceipt(QString eventId, QString roomId, QString threadRootId);
    void resetThreadReceiptGate();

    // --- the personal vault (matrix_room_service_vault.cpp)
    // The vault is the encrypted room we created and are the only member of;
    // its name plays no part. False when logged out or for an unknown room.
    bool isPersonalVault(const QString& roomId) const;

    // --- identity changes (matrix_room_service_identity_changes.cpp)
    // The user saw that the identity of someone we had verified changed:
    // their devices get our room keys again, and the notice loses its action.
    // Never for ourselves: our own new identity is ours only once verified.
    void acknowledgeIdentityChange(const QString& userId);

    // Drops everything of the previous account. Without rebinding, the
    // listeners wait for the session's next signed-in state.
    void resetForNewAccount(bool rebindListeners = true);

Q_SIGNALS:
    void roomListChanged(const std::vector<tessaly::core::RoomInfo>& rooms);
    void starredMessagesChanged(const std::vector<tessaly::core::StarredMessage>& messages);
    void pinnedEventIdsChanged(const QString& roomId, const QStringList& eventIds);
    // --- read markers and receipts: the room's receipt evidence changed; empty for every room.
    void receiptUpdates(const QString& roomId);
    // The server took the send of that transaction id.
    void sendConfirmed(const QString& roomId, const QString& transactionId);

private:
    explicit MatrixRoomService(MatrixService& session);

    // --- room creation (matrix_room_service_creation.cpp, creation/room_creation_steps.cpp)
    // The best one-to-one room with the user: joined, then invited, then the latest activity.
    std::optional<platform::matrix::Room> findExistingDM(const QString& userId);

    // --- listeners (matrix_room_service_listeners.cpp)
    void onSessionState();
    void setupListenersIfNeeded();
    void setupListeners();
    void unbindListeners();
    void onSync(const platform::matrix::SyncChanges& changes);
    void onRoomState(const std::string& roomId, const platform::matrix::StoredEvent& event);
    void cancelPendingRoomStateUpdates();
    void flushRoomStateUpdates();
    void checkAndRefreshOpenTimelinesFiltered(const std::optional<QSet<QString>>& affectedRoomIds = std::nullopt);

    // --- room list (matrix_room_service_lists.cpp, list/room_list.cpp)
    class ListSources;
    std::unique_ptr<RoomListSources> makeListSources();
    RoomList roomList_{makeListSources()};

    // --- room list actions (matrix_room_service_list_actions.cpp)
    QCoro::Task<void> pinRoomAtTop(QString roomId);
    // Writes each order, rolling the room's shown order back where that fails.
    QCoro::Task<void> writeFavouriteOrders(std::vector<std::pair<QString, double>> orders, bool renumbering);
    void showFavouriteOrder(const QString& roomId, std::optional<double> order);

    // --- tasks, reminders, stars and pins (matrix_room_service_tasks.cpp, matrix_room_service_reminders.cpp,
    //     matrix_room_service_stars.cpp)
    void emitStarredMessages();
    // The server reads account data in the clear: the messages of an
    // encrypted room are kept there by id only, their texts read here.
    bool keepsTextsOffServer(const QString& roomId) const;
    std::optional<QString> readableBodyOf(const QString& roomId, const QString& eventId) const;
    PersonalMessageReminder withReadableSnippet(PersonalMessageReminder reminder) const;
    // As stored: the texts of encrypted rooms left out.
    const std::vector<StarredMessage>& storedStarredMessages() const;
    const std::vector<PersonalMessageReminder>& storedUpcomingReminders() const;
    void emitPinnedEvents(const QString& roomId);
    // A failed write is noted after failureLead and rethrown.
    QCoro::Task<void> saveOwnAccountData(std::string type, nlohmann::ordered_json content);
    QCoro::Task<void> persistStarredMessages(std::vector<StarredMessage> messages, QString failureLead);
    QCoro::Task<bool> writePinnedEvent(QString roomId, QString eventId, bool pinned);
    // Arms the reminders of all tasks and personal reminders, also of those
    // that fell due while the app was closed; at most every 30 s, one at a time.
    void scheduleKnownTaskReminders();
    void runTaskReminderScan();
    mutable RoomTaskLists taskLists_;

    // --- read markers and receipts (matrix_room_service_receipts.cpp)
    void recordIncomingReceipts(const platform::matrix::SyncChanges& changes);
    QCoro::Task<void> loadPersistedReceiptTimestamps();
    void scheduleReadMarkerFlush(const QString& roomId);
    std::optional<platform::matrix::StoredEvent> findNewestEligibleServerEvent(const QString& roomId, bool mainOnly);
    QCoro::Task<void> sendRoomReadMarker(QString roomId, platform::matrix::StoredEvent newest, bool force,
                                         bool mainOnly, std::function<bool()> current);
    QCoro::Task<void> markVisibleMainAsRead(QString roomId, std::optional<QString> visibleEventId);
    bool isVisibleMainReadEvent(const QString& roomId, const QString& eventId);
    // The receipts scoped to the thread ("main" for the main timeline): public
    // only when sendPublic, private always; false once the call is no longer current.
    QCoro::Task<bool> sendThreadScopedReceipts(QString roomId, std::string eventId, std::string threadId,
                                               bool sendPublic, std::function<bool()> current);
    bool isRoomUnreadSafe(const QString& roomId) const;
    QCoro::Task<void> clearLocalRoomUnreadState(QString roomId);
    void resetReceipts();
    RoomReceipts receipts_;

    // --- read receipts for display (matrix_room_service_read_receipts.cpp, receipts/receipt_readers.cpp)
    class ReaderSources;
    std::unique_ptr<ReceiptReaderSources> makeReaderSources();
    ReceiptReaders readers_{receipts_, makeReaderSources()};

    MatrixService& session_;
    int serviceGeneration_ = 0;
    QMetaObject::Connection syncConnection_;
    QMetaObject::Connection syncStatusConnection_;
    QMetaObject::Connection roomStateConnection_;
    QMetaObject::Connection identityConnection_;
    bool listenersSetUp_ = false;
    // The client the listeners follow had no sync stored when they were set up, and none came since.
    bool firstSyncPending_ = false;
    std::optional<QString> activeRoomId_;
    QSet<QString> pendingRoomStateRooms_;
    QSet<QString> pendingPinnedEventRooms_;
    QTimer roomStateFlushTimer_;
    QTimer firstReminderScanTimer_;
    struct MemberLoad;
    QHash<QString, std::shared_ptr<MemberLoad>> memberLoads_;

    // --- timelines (matrix_room_service_timelines.cpp, matrix_room_service_emission.cpp)
    int sessionGenerationNow() const;
    void markTimelineUsed(const QString& roomId);
    void initializeTimeline(const QString& roomId);
    void createTimeline(const QString& roomId, quint64 token);
    QCoro::Task<bool> loadInitialRoomData(QString roomId, std::shared_ptr<platform::matrix::Timeline> timeline,
                                          int sessionGeneration);
    // trimmed: shortens the room's cached list as trimming does.
    void disposeTimelineInternal(const QString& roomId, bool trimmed);
    // Drops the open timelines without cancelling them, as the session core re-initialises.
    void forgetOpenTimelines();
    void resetTimelines();
    // Windowed unless immediate.
    void emitTimeline(const QString& roomId, bool immediate = false);
    std::shared_ptr<QTimer> windowTimer(const QString& roomId);
    void processAndEmitTimeline(const QString& roomId, const platform::matrix::Timeline& timeline);
    ProjectionContext projectionContextFor(const QString& roomId, const platform::matrix::Room* room);
    void cacheMessages(const QString& roomId, TimelineMessages messages);
    void trimCachedMessagesRooms();

    RoomTimelines timelines_{[this](int generation) { return generation == sessionGenerationNow(); }};

    // Shown in the open timelines of the rooms shared with those users.
    void onIdentityChanged(const std::string& userId);
    void emitOpenTimelines();
    IdentityChangeNotices identityChanges_;

    // --- event positions (matrix_room_service_event_positions.cpp)
    QHash<QString, EventPositionCache> eventPositions_;

    // --- sending (matrix_room_service_sending.cpp)
    QCoro::Task<QString> sendEventWithEchoFirst(QString roomId, nlohmann::ordered_json content,
                                                std::function<void()> onEcho, QString transactionId);
    // Follows the echo of transactionId until the caller has its answer.
    QCoro::Task<QString> trackSend(QString roomId, platform::matrix::Timeline* timeline, std::string transactionId,
                                   std::function<void()> onEcho);
    // Any failure but a MessageSendException re-emits the room and is wrapped.
    QCoro::Task<QString> guardedSend(QString roomId, nlohmann::ordered_json content, std::function<void()> onEcho,
                                     QString transactionId = {});
    QCoro::Task<QString> retryEcho(QString roomId, std::string transactionId, MessageEventRetry::IsCurrent current);
    // messageRetry without the user's word: the automatic resends keep their wait.
    std::function<QCoro::Task<QString>()> echoRetry(const QString& roomId, const QString& transactionId);

    // --- unconfirmed sends (matrix_room_service_unconfirmed.cpp)
    QCoro::Task<void> openUnconfirmedSends();
    void recordSend(const QString& roomId, const std::string& type, const nlohmann::ordered_json& content,
                    const std::string& transactionId);
    // Keeps the record for a retry, from the failed echo when it has none.
    void recordRetry(const QString& roomId, const platform::matrix::Timeline& timeline,
                     const std::string& transactionId);
    // After the server's answer: confirmed sends go, failed ones keep why.
    void settleRecord(const platform::matrix::Timeline* timeline, const std::string& transactionId);
    void settleSyncedRecords(const platform::matrix::SyncChanges& changes);
    // The room's records of earlier runs as failed echoes.
    void restoreUnconfirmed(const QString& roomId, platform::matrix::Timeline& timeline);
    // The oldest failed record of each room goes again, unless refused for good,
    // once the media sent before it in the room went.
    void resendFailedSends();
    // A record of the room from before that time that is still to go: media sent after it wait.
    bool hasEarlierUnconfirmedText(const QString& roomId, qint64 timeMs) const;
    QCoro::Task<void> resendFailed(QString roomId, QString transactionId);
    QCoro::Task<void> resendReaction(UnconfirmedSend send);
    // Drops a failed send for good: its bubble and its record.
    bool discardFailedSend(const QString& roomId, const QString& transactionId);
    void ensureDirectPeerIsActive(const QString& roomId);
    QCoro::Task<platform::matrix::StoredEvent> validateReply(QString roomId, QString eventId);
    void resetSending();
    // toggle: an own reaction of the key is taken back; otherwise it stays.
    QCoro::Task<void> reactTo(QString eventId, QString key, QString roomId, bool toggle);
    // Sends a recorded reaction under its transaction id; its record goes once the server took it.
    QCoro::Task<void> sendRecordedReaction(QString roomId, nlohmann::ordered_json content, QString transactionId);
    RoomSends sends_;

    // --- message and social alerts (matrix_room_service_alerts.cpp, alerts/room_alerts.cpp)
    class AlertSources;
    class AlertPort;
    std::unique_ptr<RoomAlertSources> makeAlertSources();
    // Turns false once the account or its client changes after this call.
    std::function<bool()> currentSessionCheck();
    RoomAlerts alerts_{makeAlertSources()};

    // --- room keys (matrix_room_service_keys.cpp, keys/room_keys.cpp)
    class KeySources;
    std::unique_ptr<RoomKeys> makeRoomKeys();
    std::unique_ptr<RoomKeys> keys_ = makeRoomKeys();

    // --- threads, polls and tasks (matrix_room_service_threads.cpp, matrix_room_service_polls.cpp)
    // The stored copy of a server event, else the event itself, decrypted
    // with the keys at hand; none for an unreadable one or once the session changed.
    QCoro::Task<MatrixThreadsPage> loadRoomThreadProjectionPage(QString roomId, std::optional<QString> from,
                                                                bool participatedOnly);
    std::optional<platform::matrix::StoredEvent> hydrateThreadEvent(const QString& roomId,
                                                                    const nlohmann::ordered_json& raw,
                                                                    const std::function<bool()>& isCurrent);
    std::optional<TimelineMessage> projectThreadEvent(const QString& roomId,
                                                      const platform::matrix::StoredEvent& event);
    QString ownUserIdOrThrow() const;
    std::optional<QString> ownDisplayNameIn(const QString& roomId, const QString& userId) const;
    // Sends a change the view already shows; a failure restores what it replaced.
    QCoro::Task<QString> sendLocalFirst(QString roomId, QString body, nlohmann::ordered_json extra,
                                        TimelineAnnotations::Restore restore);
    ThreadCaches threads_;

    // --- media (matrix_room_service_media.cpp, matrix_room_service_media_sends.cpp, media/room_media.cpp)
    class MediaSources;
    std::unique_ptr<RoomMediaSources> makeMediaSources();
    RoomMedia media_{makeMediaSources()};

    // --- thread receipts (matrix_room_service_thread_receipts.cpp)
    ThreadReceiptSendGate threadReceiptGate_;
};

} // namespace tessaly::core
