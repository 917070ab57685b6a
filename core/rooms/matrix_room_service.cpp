/*
 * Creates the process-wide room service, gives access to the session's client and rooms, loads
 * member lists and clears the account's state on a reset. The constructor connects its timers and
 * the session's state signal before it handles the current state once. Concurrent member requests
 * meet in memberLoads_, where one fetch serves every waiter. A reset raises serviceGeneration_,
 * detaches the listeners and empties the caches before it either listens again or emits the room
 * list.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_service_error.h"
#include "core/social/matrix_social_service.h"
#include "core/notifications/task_reminder_service.h"
#include "core/rooms/media/cache/local_media_cache_service.h"
#include "core/rooms/people/viewer_peer_identity_store.h"
#include "core/security/local_decrypted_message_store.h"
#include "core/utils/copy_of.h"
#include "core/utils/debug_console.h"
#include "core/utils/shared_completion.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {
namespace {

MatrixRoomService* current = nullptr;

constexpr int kRoomStateFlushMs = 250;
// A session's first reminder scan reads every room's stored messages: it
// waits until the start-up has drawn its first screen.
constexpr int kFirstReminderScanMs = 2000;

QString roomIdList(const QStringList& ids)
{
    return QLatin1Char('[') + ids.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

// One fetch of a room's members that every caller waits for.
struct MatrixRoomService::MemberLoad {
    // Waiters hold the load through a shared pointer, so it outlives its entry in memberLoads_.
    // The members are stored before done completes.
    std::shared_ptr<SharedCompletion> done = std::make_shared<SharedCompletion>();
    std::vector<platform::matrix::RoomMember> members;
};

MatrixRoomService::MatrixRoomService(MatrixService& session) : session_(session)
{
    roomStateFlushTimer_.setSingleShot(true);
    roomStateFlushTimer_.setInterval(kRoomStateFlushMs);
    connect(&roomStateFlushTimer_, &QTimer::timeout, this, &MatrixRoomService::flushRoomStateUpdates);
    firstReminderScanTimer_.setSingleShot(true);
    firstReminderScanTimer_.setInterval(kFirstReminderScanMs);
    connect(&firstReminderScanTimer_, &QTimer::timeout, this, [this] {
        taskLists_.lastScan.invalidate();
        scheduleKnownTaskReminders();
    });
    connect(&session_, &MatrixService::stateChanged, this, &MatrixRoomService::onSessionState);
    alerts_.installBannerMuteTest();
    // Room titles built from the own name follow a profile save; the service lives as long as the process.
    MatrixSocialService::instance().setRoomListNotifier([this] { notifyRoomListChanged(); });
    // The signal reports later changes only; without this call a session already signed in would
    // go unnoticed until its next change.
    onSessionState();
}

MatrixRoomService& MatrixRoomService::instance(MatrixService& session)
{
    if (current) {
        debugConsole(QStringLiteral("🔵 [MatrixRoomService] Returning existing singleton instance"));
        debugConsole(QStringLiteral("   - Timelines cached: ") + roomIdList(current->timelines_.open.keys()));
        debugConsole(QStringLiteral("   - Controllers: ") + roomIdList(current->timelines_.controllers.keys()));
        return *current;
    }
    debugConsole(QStringLiteral("🟢 [MatrixRoomService] Creating NEW singleton instance"));
    // Never freed, like the session it serves.
    current = new MatrixRoomService(session);
    return *current;
}

MatrixRoomService* MatrixRoomService::existing()
{
    return current;
}

platform::matrix::MatrixClient& MatrixRoomService::client() const
{
    auto* client = session_.clientOrNull();
    if (!client)
        throw MatrixServiceError(QStringLiteral("Matrix client not initialized"));
    return *client;
}

platform::matrix::MatrixClient* MatrixRoomService::clientOrNull() const
{
    // Stricter than client(), which asks only whether a client exists: a session that has one but
    // is not signed in gives null here.
    return session_.isLoggedIn() ? session_.clientOrNull() : nullptr;
}

std::optional<platform::matrix::Room> MatrixRoomService::getRoomById(const QString& roomId) const
{
    auto* client = session_.clientOrNull();
    if (!client)
        return std::nullopt;
    try {
        return client->getRoomById(roomId.toStdString());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The id is taken by value because the coroutine can resume after the caller's own string is gone.
QCoro::Task<std::vector<platform::matrix::RoomMember>> MatrixRoomService::getRoomMembers(QString roomId)
{
    if (!getRoomById(roomId))
        co_return std::vector<platform::matrix::RoomMember>{};
    std::shared_ptr<MemberLoad> load = memberLoads_.value(roomId);
    if (!load) {
        load = std::make_shared<MemberLoad>();
        // The load is registered before the fetch starts, so a caller arriving during the wait
        // joins it instead of starting another.
        memberLoads_.insert(roomId, load);
        // Everything is passed as a parameter, not captured: parameters are copied into the
        // coroutine's frame, while captures would die with this lambda at the end of the block.
        auto fetch = [](MatrixRoomService* self, platform::matrix::MatrixClient* client, QString roomId,
                        std::shared_ptr<MemberLoad> load) -> QCoro::Task<void> {
            std::exception_ptr failure;
            try {
                co_await client->loadRoomMembers(roomId.toStdString());
            } catch (...) {
                failure = std::current_exception();
            }
            // A reset in between already forgot this load; never drop a newer one.
            if (self->memberLoads_.value(roomId) == load)
                self->memberLoads_.remove(roomId);
            if (!failure) {
                // The room is looked up again after the wait. If it is gone by then, the list
                // stays empty and the load still completes.
                if (const auto room = self->getRoomById(roomId))
                    load->members = room->members();
            }
            load->done->complete(failure);
        };
        // The task is not awaited: a QCoro task starts at once and keeps running after its handle
        // is dropped.
        fetch(this, &client(), roomId, load);
    }
    co_await SharedCompletion::wait(load->done);
    // Other waiters may still read the same load, so the list is copied and not moved out.
    co_return copyOf(load->members);
}

void MatrixRoomService::setActiveRoomId(const QString& roomId)
{
    activeRoomId_ = roomId;
    markTimelineUsed(roomId);
}

void MatrixRoomService::clearActiveRoomId(const QString& roomId)
{
    // When room B opens before the view of room A closes, A's late call must not clear B.
    if (activeRoomId_ == roomId)
        activeRoomId_.reset();
}

void MatrixRoomService::resetForNewAccount(bool rebindListeners)
{
    // Raised before anything is cleared, so work resuming from a wait can tell that its account is
    // gone.
    ++serviceGeneration_;
    resetSending();
    media_.resetMediaUploads();
    debugConsole(QStringLiteral("🔄 [MatrixRoomService] Resetting room service for new account session"));
    // The listeners go first, so that no sync of the old account refills what is cleared below.
    unbindListeners();
    activeRoomId_.reset();
    roomList_.clearRoomListState();
    // Callers already waiting keep their load and are still completed by its fetch; new callers
    // start a fresh one.
    memberLoads_.clear();
    resetTimelines();
    threads_.clear();
    threadReceiptGate_.reset();
    keys_->reset();
    identityChanges_.clear();
    taskLists_.reset();
    resetReceipts();
    alerts_.reset();
    TaskReminderService::instance().dispose();
    LocalDecryptedMessageStore::instance().clearMemoryCache();
    LocalMediaCacheService::instance().resetMemoryCache();
    ViewerPeerIdentityStore::instance().resetMemory();
    MatrixSocialService::instance().resetForNewAccount();
    if (rebindListeners && session_.isLoggedIn())
        setupListeners();
    else
        roomList_.emitRoomList();
}

} // namespace tessaly::core
