#pragma once

#include "core/rooms/people/search/message_search_continuation.h"
#include "core/rooms/people/search/message_search_records.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

// Finds text messages that contain a query: in one room page by page (the
// stored messages first, then the room's history on the homeserver), or in
// all joined rooms at once (stored messages only). Encrypted messages are
// read with the room keys the device already holds; no key is ever asked for.
class MessageSearchService : public std::enable_shared_from_this<MessageSearchService> {
public:
    // True, false or none (counted as false).
    using CancelTest = std::function<std::optional<bool>()>;
    using StaleTest = std::function<bool()>;

    static constexpr int kPageSize = 200;
    static constexpr int kAllRoomsEventLimit = 2000;

    // The history page size is there for tests; the service asks for 200 events.
    MessageSearchService(platform::matrix::MatrixClient& client, StaleTest isStale, int historyPageSize = kPageSize);
    ~MessageSearchService();
    MessageSearchService(const MessageSearchService&) = delete;
    MessageSearchService& operator=(const MessageSearchService&) = delete;

    // The trimmed query, or none when fewer than 2 characters remain.
    static std::optional<QString> normalizeQuery(const QString& query);

    // A first request passes neither continuation nor token; a request for
    // older results passes the continuation and token of the previous page.
    // Throws std::invalid_argument for a continuation of another search and
    // for a token without a continuation.
    QCoro::Task<MessageSearchPage> searchRoom(QString roomId, QString query,
                                              std::shared_ptr<MessageSearchContinuation> continuation = {},
                                              std::optional<QString> token = std::nullopt,
                                              CancelTest isCancelled = {});
    QCoro::Task<MessageSearchResult> searchAllRooms(CancelTest isCancelled, int maxResults, QString query);

    // Forgets an abandoned search; nothing for none or another service's.
    void releaseContinuation(const std::shared_ptr<MessageSearchContinuation>& continuation);
    // Ends the service: every live search is released and every later one cancelled.
    void dispose();
    bool isDisposed() const { return disposed_; }

private:
    enum class LocalScanEnd { complete, incomplete, capped, cancelled };

    bool cancelled(const CancelTest& isCancelled) const;
    void forgetDeadContinuations();
    // One page of the room's history on the homeserver, from the token backwards.
    QCoro::Task<MessageSearchPage> searchHistory(std::shared_ptr<MessageSearchContinuation> continuation,
                                                 std::shared_ptr<RoomScan> scan, std::string token,
                                                 CancelTest isCancelled);
    MessageSearchPage publish(const std::shared_ptr<MessageSearchContinuation>& continuation,
                              const CancelTest& isCancelled, std::optional<std::string> nextToken, bool reachedStart,
                              bool cancelledNow = false);

    // In message_search_local_scan.cpp.
    QCoro::Task<LocalScanEnd> scanLocal(std::shared_ptr<RoomScan> scan, CancelTest isCancelled, std::optional<int> eventLimit);
    platform::matrix::StoredEvent decryptLocally(const std::string& roomId, platform::matrix::StoredEvent event) const;
    void consider(RoomScan& scan, const platform::matrix::StoredEvent& event, const CancelTest& isCancelled);

    QPointer<platform::matrix::MatrixClient> client_;
    StaleTest isStale_;
    int historyPageSize_;
    bool disposed_ = false;
    std::vector<std::weak_ptr<MessageSearchContinuation>> live_;
    QMetaObject::Connection loginState_;
    QMetaObject::Connection clientGone_;
};

} // namespace tessaly::core
