/*
 * Lists members, loads history, redacts and leaves in a Matrix room, and reads and writes the
 * consent record in the user's account data. The room requests first look the room up in the
 * client and do nothing, or give an empty result, when it is not known there. When the server's
 * refusal shows a lost membership, the member list, history and redaction join again, but only
 * redaction then repeats its own request. The member coroutines work through a local guarded
 * pointer, which turns null if the client is destroyed while they are suspended.
 */
#include "core/face/matrix_face_directory_backend.h"

#include "core/rooms/face_directory_room.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/timeline.h"

#include <QCoroTimer>
#include <QUuid>

#include <algorithm>
#include <chrono>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::MatrixError;

constexpr int kTimelinePage = 100;
// Bounds the walk back through history: the first load asks for 100 items and up to 40 requests
// ask for 100 more each, about 4,100 in all.
constexpr int kHistoryRequests = 40;
// Counts retries after the first attempt, so a redaction is sent at most four times, with at most
// three pauses between.
constexpr int kRateLimitRetries = 3;
// A server asking for a longer pause has the redaction fail; the upkeep tries again later.
constexpr std::chrono::milliseconds kLongestRateLimitPause{10000};
constexpr std::chrono::milliseconds kDefaultRateLimitPause{1000};

// Type and content come from the decrypted payload when there is one, while id, sender, time and
// the redaction mark come from the outer event. An encrypted item without a decrypted payload
// keeps its outer type and is dropped.
std::optional<FaceDirectoryEvent> directoryEvent(const platform::matrix::TimelineItem& item)
{
    const platform::matrix::StoredEvent& event =
        item.decrypted && item.event.type == "m.room.encrypted"
            ? static_cast<const platform::matrix::StoredEvent&>(*item.decrypted)
            : item.event;
    if (event.type != kFaceTemplateEventType && event.type != kFaceWithdrawnEventType)
        return std::nullopt;
    return FaceDirectoryEvent{QString::fromStdString(item.event.eventId),
                              QString::fromStdString(event.type),
                              QString::fromStdString(item.event.sender),
                              QDateTime::fromMSecsSinceEpoch(item.event.originServerTs),
                              event.content,
                              item.event.unsignedData.is_object() && item.event.unsignedData.contains("redacted_because")};
}

// One redaction, sent again (same transaction) after the pause a rate limit asks for.
QCoro::Task<void> redactPaced(std::shared_ptr<platform::matrix::MatrixApi> api, std::string roomId,
                              std::string eventId)
{
    // Created once, outside the loop, so that the server can recognise a repeat of a request it
    // already carried out.
    const std::string transaction = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    for (int attempt = 0;; ++attempt) {
        std::chrono::milliseconds pause{0};
        try {
            co_await api->redact(roomId, eventId, transaction, "Rút lại đồng ý nhận diện khuôn mặt");
            co_return;
        } catch (const MatrixError& error) {
            // Attempts count from 0, so a rate limit on attempt 3 goes to the caller, as does any
            // other error on any attempt.
            if (error.errcode() != "M_LIMIT_EXCEEDED" || attempt == kRateLimitRetries)
                throw;
            // Without a stated delay the pause is one second, and a negative delay counts as zero.
            // A requested 10,000 ms is still waited out; 10,001 ms is raised.
            const long long asked = error.retryAfterMs().value_or(kDefaultRateLimitPause.count());
            pause = std::chrono::milliseconds(std::max(0LL, asked));
            if (pause > kLongestRateLimitPause)
                throw;
        }
        // Waits outside the handler because C++ does not allow co_await inside a catch block.
        co_await QCoro::sleepFor(pause);
    }
}

} // namespace

bool MatrixFaceDirectoryBackend::isLostMembership(const MatrixError& error)
{
    return error.errcode() == "M_FORBIDDEN" || error.message().find("not in room") != std::string::npos;
}

// Swallows its own errors: the callers are already dealing with a refusal, and a failed join must
// not replace their result or exception.
QCoro::Task<void> MatrixFaceDirectoryBackend::rejoinQuietly(std::string roomId)
{
    QPointer<platform::matrix::MatrixClient> client = client_;
    try {
        if (client)
            co_await client->api()->join(roomId);
    } catch (const std::exception&) {
    }
}

std::optional<QString> MatrixFaceDirectoryBackend::joinedRoomId() const
{
    if (!client_)
        return std::nullopt;
    // The first match wins, in the order the client lists its rooms; rooms the user was invited to
    // or has left do not count.
    for (const platform::matrix::Room& room : client_->rooms()) {
        if (room.membership() == "join" && isFaceDirectoryRoom(room))
            return QString::fromStdString(room.id());
    }
    return std::nullopt;
}

// An empty set can also mean an unknown room or a failed request, so callers cannot read it as
// proof that nobody is there.
QCoro::Task<std::set<QString>> MatrixFaceDirectoryBackend::joinedMembers(QString roomId)
{
    QPointer<platform::matrix::MatrixClient> client = client_;
    const std::string id = roomId.toStdString();
    if (!client || !client->getRoomById(id))
        co_return std::set<QString>();
    bool lost = false;
    try {
        const Json answer = co_await client->api()->members(id);
        std::set<QString> members;
        for (const Json& member : answer.value("chunk", Json::array())) {
            if (!member.is_object() || member.value("content", Json::object()).value("membership", Json()) != "join")
                continue;
            // A joined member without a usable id still counts, but all of them share one
            // placeholder, so the set holds it once at most.
            const Json userId = member.value("state_key", Json());
            members.insert(userId.is_string() ? QString::fromStdString(userId.get<std::string>())
                                              : QStringLiteral("@unknown:unknown"));
        }
        co_return members;
    } catch (const MatrixError& error) {
        lost = isLostMembership(error);
    } catch (const std::exception&) {
    }
    // The rejoin only helps a later call; this one still answers with an empty set.
    if (lost)
        co_await rejoinQuietly(id);
    co_return std::set<QString>();
}

QCoro::Task<std::vector<FaceDirectoryEvent>> MatrixFaceDirectoryBackend::loadEvents(QString roomId)
{
    QPointer<platform::matrix::MatrixClient> client = client_;
    const std::string id = roomId.toStdString();
    if (!client || !client->getRoomById(id))
        co_return std::vector<FaceDirectoryEvent>();
    bool lost = false;
    std::exception_ptr failure;
    try {
        // This shared pointer keeps the API object alive while the timeline works with it across
        // suspensions.
        const std::shared_ptr<platform::matrix::MatrixApi> api = client->api();
        platform::matrix::Timeline timeline(*api, client->database(), id);
        client->configureTimeline(timeline);
        timeline.load(kTimelinePage);
        for (int request = 0; request < kHistoryRequests && timeline.canLoadOlder(); ++request) {
            const std::size_t before = timeline.items().size();
            co_await timeline.loadOlder(kTimelinePage);
            // A request that adds no items ends the loop, even if the timeline still reports older
            // history; otherwise the remaining requests could be spent without progress.
            if (timeline.items().size() == before)
                break;
        }
        std::vector<FaceDirectoryEvent> events;
        for (const platform::matrix::TimelineItem& item : timeline.items()) {
            if (std::optional<FaceDirectoryEvent> event = directoryEvent(item))
                events.push_back(std::move(*event));
        }
        co_return events;
    } catch (const MatrixError& error) {
        lost = isLostMembership(error);
        // Kept for rethrowing after the rejoin, which has to be awaited outside the handler. Both
        // handlers set it, so it is never null at the end.
        failure = std::current_exception();
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (lost)
        co_await rejoinQuietly(id);
    // Never an empty history: a withdrawal would leave templates behind
    // unseen, a sync would forget every colleague.
    std::rethrow_exception(failure);
}

QCoro::Task<void> MatrixFaceDirectoryBackend::redact(QString roomId, QString eventId)
{
    QPointer<platform::matrix::MatrixClient> client = client_;
    const std::string id = roomId.toStdString();
    if (!client || !client->getRoomById(id))
        co_return;
    bool lost = false;
    try {
        co_await redactPaced(client->api(), id, eventId.toStdString());
    } catch (const MatrixError& error) {
        // Any other refusal leaves the template on the server: the caller must know.
        if (!isLostMembership(error))
            throw;
        lost = true;
    }
    // Checks the client again because it may have been destroyed during the first redaction.
    if (!lost || !client)
        co_return;
    try {
        // The second redaction gets a fresh transaction id and its own set of retries. Errors from
        // here on are dropped, so a normal return does not prove that the event was redacted.
        co_await client->api()->join(id);
        co_await redactPaced(client->api(), id, eventId.toStdString());
    } catch (const std::exception&) {
    }
}

QCoro::Task<void> MatrixFaceDirectoryBackend::leave(QString roomId)
{
    QPointer<platform::matrix::MatrixClient> client = client_;
    const std::string id = roomId.toStdString();
    if (!client || !client->getRoomById(id))
        co_return;
    // A failed leave is not reported; the caller sees the same normal return as after a successful
    // one.
    try {
        co_await client->api()->leave(id);
    } catch (const std::exception&) {
    }
}

std::optional<Json> MatrixFaceDirectoryBackend::getAccountConsentMeta() const
{
    try {
        if (!client_)
            return std::nullopt;
        const std::optional<Json> event = client_->database().accountData(kFaceConsentMetaType);
        // A record that is absent, not a JSON object or unreadable looks the same to the caller:
        // there is none.
        if (!event || !event->is_object())
            return std::nullopt;
        return *event;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QCoro::Task<bool> MatrixFaceDirectoryBackend::setAccountConsentMeta(Json record)
{
    QPointer<platform::matrix::MatrixClient> client = client_;
    const std::string userId = client ? client->userId().value_or(std::string()) : std::string();
    if (userId.empty())
        co_return false;
    // The cache is written only after the server accepted the record, so a failed request leaves
    // the previous copy in place.
    try {
        co_await client->api()->setAccountData(userId, kFaceConsentMetaType, record);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Không thể lưu face_consent_meta: %1").arg(error.what()));
        co_return false;
    }
    // The server echoes it only with the next sync; until then the cached
    // copy would still offer the previous record for adoption.
    if (client)
        client->database().storeAccountData(kFaceConsentMetaType, record);
    co_return true;
}

} // namespace tessaly::core
