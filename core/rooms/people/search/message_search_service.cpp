/*
 * Searches messages in one room, page by page, or in all joined rooms at once. searchRoom scans
 * the device on its first request and, unless that reached the room's start, asks the server for
 * one page of older history; publish turns the outcome into a page and either hands back the
 * continuation or releases it. searchAllRooms uses the device's events alone. Each search tests
 * for cancellation after its pauses, and dispose makes that test true for good.
 */
#include "core/rooms/people/search/message_search_service.h"

#include "core/services/app_log_service.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

#include <QElapsedTimer>
#include <algorithm>
#include <stdexcept>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

QString flagText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

// A search that was not cancelled counts as having reached the start, so the caller does not
// expect more pages.
MessageSearchPage emptyPage(bool cancelled)
{
    MessageSearchPage page;
    page.reachedStart = !cancelled;
    page.cancelled = cancelled;
    return page;
}

void sortNewestFirst(QList<MessageSearchHit>& hits)
{
    // Stable, so hits with equal timestamps stay in the order they were found.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const MessageSearchHit& a, const MessageSearchHit& b) { return a.timestamp > b.timestamp; });
}

} // namespace

MessageSearchService::MessageSearchService(platform::matrix::MatrixClient& client, StaleTest isStale,
                                           int historyPageSize)
    : client_(&client), isStale_(std::move(isStale)), historyPageSize_(historyPageSize)
{
    // There is no context object, so Qt does not end these connections with the service. The
    // handles are kept because the destructor must disconnect them; otherwise the lambdas would
    // use a destroyed this.
    loginState_ = QObject::connect(&client, &platform::matrix::MatrixClient::loginStateChanged, [this](bool loggedIn) {
        if (!loggedIn)
            dispose();
    });
    // A client that goes without logging out takes its searches with it.
    clientGone_ = QObject::connect(&client, &QObject::destroyed, [this] { dispose(); });
}

MessageSearchService::~MessageSearchService()
{
    QObject::disconnect(loginState_);
    QObject::disconnect(clientGone_);
}

std::optional<QString> MessageSearchService::normalizeQuery(const QString& query)
{
    const QString trimmed = query.trimmed();
    // Length is counted after trimming, in UTF-16 units: " a " is 1 and gives none, "ab" is
    // accepted.
    return trimmed.size() < 2 ? std::nullopt : std::optional(trimmed);
}

bool MessageSearchService::cancelled(const CancelTest& isCancelled) const
{
    // Any one of three sources cancels: a disposed service, a stale owner or the caller's own
    // test. A caller's test that gives no answer counts as not cancelled.
    return disposed_ || (isStale_ && isStale_()) || (isCancelled && isCancelled().value_or(false));
}

QCoro::Task<MessageSearchPage> MessageSearchService::searchRoom(QString roomId, QString query,
                                                                std::shared_ptr<MessageSearchContinuation> continuation,
                                                                std::optional<QString> token, CancelTest isCancelled)
{
    // Keeps the service alive while the coroutine is suspended. It requires the service to be
    // owned by a shared_ptr.
    const auto self = shared_from_this();
    const std::optional<QString> normalized = normalizeQuery(query);
    if (!normalized)
        co_return emptyPage(false);
    // Without its client the service was disposed: nothing can be searched any more.
    if (!client_)
        co_return emptyPage(true);
    const std::string room = roomId.toStdString();
    const std::optional<platform::matrix::Room> found = client_->getRoomById(room);
    if (!found)
        co_return emptyPage(false);
    if (cancelled(isCancelled))
        co_return emptyPage(true);

    // Must be read before continuation is filled in below, after which a first request looks like
    // any other.
    const bool firstRequest = !continuation && !token;
    if (continuation) {
        // A continuation fits just the service, room and query it was made for, since its scan
        // holds their hits. The query is compared after trimming, so "hello" and " hello " are the
        // same search.
        if (continuation->released_ || continuation->owner_ != this || !continuation->scan_
            || continuation->scan_->room().id() != room || continuation->scan_->query() != *normalized)
            throw std::invalid_argument("Continuation scope mismatch");
    } else if (token) {
        throw std::invalid_argument("Use page.continuation to continue a search");
    } else {
        continuation.reset(new MessageSearchContinuation(this, std::make_shared<RoomScan>(*found, *normalized)));
    }
    // A second owner of the scan: a release during the request resets the continuation's pointer
    // but not this one.
    const std::shared_ptr<RoomScan> scan = continuation->scan_;

    forgetDeadContinuations();
    // live_ holds weak references through which dispose reaches the open continuations. One that
    // comes back for its next page is still listed, and is not added twice.
    const bool known = std::any_of(live_.begin(), live_.end(), [&](const auto& entry) {
        return entry.lock() == continuation;
    });
    if (!known)
        live_.push_back(continuation);

    // Later requests skip the device, whose events the scan has already taken in.
    if (firstRequest) {
        const LocalScanEnd end = co_await scanLocal(scan, isCancelled, std::nullopt);
        if (end == LocalScanEnd::cancelled)
            co_return publish(continuation, isCancelled, std::nullopt, false, true);
        if (end == LocalScanEnd::complete)
            co_return publish(continuation, isCancelled, std::nullopt, true);
    }

    // The token left by the previous page comes first. Without one, history starts where the
    // stored timeline ends, and without that token there is nothing further to ask for.
    std::optional<std::string> historyToken = continuation->token_;
    if (!historyToken && client_)
        historyToken = client_->database().prevBatch(room);
    if (!historyToken)
        co_return publish(continuation, isCancelled, std::nullopt, true);
    co_return co_await searchHistory(continuation, scan, *historyToken, isCancelled);
}

QCoro::Task<MessageSearchPage> MessageSearchService::searchHistory(
    std::shared_ptr<MessageSearchContinuation> continuation, std::shared_ptr<RoomScan> scan, std::string token,
    CancelTest isCancelled)
{
    // Also guards the use of client_ below, as a client that is gone has disposed the service.
    if (cancelled(isCancelled))
        co_return publish(continuation, isCancelled, std::nullopt, false, true);
    const std::string roomId = scan->room().id();
    // Holds the API object through the request, even if the client goes meanwhile.
    const std::shared_ptr<platform::matrix::MatrixApi> api = client_->api();
    const std::optional<std::string> from = token;
    // Encrypted events are included because their real type shows only after decryption. The
    // creation event is filtered out, so here the start is recognised by the answer's token
    // instead.
    const std::optional<Json> filter = Json{{"types", Json::array({"m.room.message", "m.room.encrypted"})}};
    // If the request throws, publish is not reached and the continuation keeps its token, so a
    // caller that already holds it can repeat the same page.
    const Json answer =
        co_await api->messages(roomId, from, platform::matrix::Direction::Backward, historyPageSize_, filter);
    if (cancelled(isCancelled))
        co_return publish(continuation, isCancelled, std::nullopt, false, true);

    for (const Json& raw : answer.at("chunk")) {
        std::optional<platform::matrix::StoredEvent> event;
        try {
            event = platform::matrix::parseEvent(raw);
        } catch (const std::exception&) {
            continue; // one malformed event of the server's costs the search nothing else
        }
        const platform::matrix::StoredEvent readable = decryptLocally(roomId, std::move(*event));
        if (cancelled(isCancelled))
            co_return publish(continuation, isCancelled, std::nullopt, false, true);
        consider(*scan, readable, isCancelled);
    }
    if (cancelled(isCancelled))
        co_return publish(continuation, isCancelled, std::nullopt, false, true);

    std::optional<std::string> next;
    // A missing end, or one equal to the token just sent, means no older history. Asking with "t5"
    // and getting "t5" back would otherwise repeat the same page endlessly.
    if (const auto end = answer.find("end"); end != answer.end() && end->is_string() && *end != token)
        next = end->get<std::string>();
    co_return publish(continuation, isCancelled, next, !next);
}

MessageSearchPage MessageSearchService::publish(const std::shared_ptr<MessageSearchContinuation>& continuation,
                                                const CancelTest& isCancelled, std::optional<std::string> nextToken,
                                                bool reachedStart, bool cancelledNow)
{
    // released_ covers a release made while the request was running: its late answer becomes a
    // cancelled page.
    const bool isCancelledPage = cancelledNow || continuation->released_ || cancelled(isCancelled);
    continuation->token_ = isCancelledPage ? std::nullopt : std::move(nextToken);

    MessageSearchPage page;
    if (const std::shared_ptr<RoomScan>& scan = continuation->scan_) {
        // A cancelled page carries no hits, though it still gives the oldest time if the scan is
        // there.
        if (!isCancelledPage)
            page.hits = scan->sortedHits();
        page.oldestTimestamp = scan->oldestTimestamp();
    }
    if (continuation->token_)
        page.nextBatch = QString::fromStdString(*continuation->token_);
    page.reachedStart = reachedStart;
    page.cancelled = isCancelledPage;
    // A search that has ended leaves live_ and drops its scan, which is possible now because the
    // page has its own hits. With older history left, the same continuation goes back to the
    // caller and must be passed in for the next page.
    if (reachedStart || isCancelledPage) {
        std::erase_if(live_, [&](const auto& entry) { return entry.expired() || entry.lock() == continuation; });
        continuation->release();
    } else {
        page.continuation = continuation;
    }
    return page;
}

void MessageSearchService::forgetDeadContinuations()
{
    std::erase_if(live_, [](const auto& entry) { return entry.expired(); });
}

QCoro::Task<MessageSearchResult> MessageSearchService::searchAllRooms(CancelTest isCancelled, int maxResults,
                                                                      QString query)
{
    const auto self = shared_from_this();
    const std::optional<QString> normalized = normalizeQuery(query);
    if (!normalized)
        co_return MessageSearchResult{};

    QElapsedTimer stopwatch;
    stopwatch.start();
    // Collected up front, so that the loop does not walk the client's own rooms while the scans
    // pause.
    std::vector<platform::matrix::Room> joined;
    if (client_)
        for (platform::matrix::Room& room : client_->rooms())
            if (room.membership() == "join")
                joined.push_back(std::move(room));

    QList<MessageSearchHit> found;
    bool partial = false;
    bool wasCancelled = false;
    for (const platform::matrix::Room& room : joined) {
        if (cancelled(isCancelled)) {
            wasCancelled = true;
            break;
        }
        const auto scan = std::make_shared<RoomScan>(room, *normalized);
        // The limit bounds the work per room. A room that ends as capped or incomplete makes the
        // whole result partial, since the server is not asked for the rest.
        const LocalScanEnd end = co_await scanLocal(scan, isCancelled, kAllRoomsEventLimit);
        if (end == LocalScanEnd::cancelled) {
            wasCancelled = true;
            break;
        }
        partial = partial || end != LocalScanEnd::complete;
        found.append(scan->sortedHits());
    }
    sortNewestFirst(found);
    // A negative maximum becomes 0, because mid() takes a length of -1 as the whole rest of the
    // list.
    const qsizetype limit = std::max(maxResults, 0);
    // With 120 hits and a limit of 100, the newest 100 are returned and the result is partial.
    partial = partial || found.size() > limit;

    // Logs counts, time and flags, but neither the query nor any message text.
    QString line = QStringLiteral("Tìm tin nhắn toàn cục: ");
    line += QString::number(joined.size()) + QStringLiteral(" phòng, ");
    line += QString::number(found.size()) + QStringLiteral(" kết quả, ");
    line += QString::number(stopwatch.elapsed()) + QStringLiteral("ms, partial=") + flagText(partial);
    line += QStringLiteral(", cancelled=") + flagText(wasCancelled);
    AppLogService::debug(line, QStringLiteral("MSG-SEARCH"));

    MessageSearchResult result;
    if (!wasCancelled)
        result.hits = found.mid(0, limit);
    result.partial = partial;
    result.cancelled = wasCancelled;
    co_return result;
}

void MessageSearchService::releaseContinuation(const std::shared_ptr<MessageSearchContinuation>& continuation)
{
    // Null and another service's continuation are ignored. Releasing one twice changes nothing
    // further.
    if (!continuation || continuation->owner_ != this)
        return;
    std::erase_if(live_, [&](const auto& entry) { return entry.expired() || entry.lock() == continuation; });
    continuation->release();
}

void MessageSearchService::dispose()
{
    // Set first, so suspended searches find themselves cancelled when they resume. They may still
    // hold their scans, so the release below does not pull data from under them. Calling dispose
    // again has no further effect.
    disposed_ = true;
    QObject::disconnect(loginState_);
    QObject::disconnect(clientGone_);
    for (const auto& entry : live_)
        if (const auto continuation = entry.lock())
            continuation->release();
    live_.clear();
}

} // namespace tessaly::core
