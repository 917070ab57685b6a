/*
 * Puts an abstract interface between the results list and the message search service, with one
 * implementation that forwards each call to a shared service. A room search hands back a
 * continuation that the caller passes in for the next page and gives up through
 * releaseContinuation.
 */
#pragma once

#include "core/rooms/people/search/message_search_service.h"

#include <QCoroTask>
#include <memory>
#include <optional>

namespace tessaly::features::home {

// The search service as the results list calls it, so that a test can put
// its own answers in the service's place.
class MessageSearchBackend {
public:
    using CancelTest = core::MessageSearchService::CancelTest;
    using Continuation = std::shared_ptr<core::MessageSearchContinuation>;

    // Virtual because the controller holds backends through pointers to this base.
    virtual ~MessageSearchBackend() = default;

    virtual QCoro::Task<core::MessageSearchResult> searchAllRooms(CancelTest isCancelled, int limit, QString query) = 0;
    virtual QCoro::Task<core::MessageSearchPage> searchRoom(Continuation continuation, CancelTest isCancelled,
                                                            std::optional<QString> endToken, QString query,
                                                            QString roomId) = 0;
    virtual void releaseContinuation(const Continuation& continuation) = 0;
};

// The session's search service behind the interface.
class SessionMessageSearch : public MessageSearchBackend {
public:
    // The service must not be null: the forwarding methods use it without a check, and the
    // controller tests for null before it makes this object.
    explicit SessionMessageSearch(std::shared_ptr<core::MessageSearchService> service) : service_(std::move(service)) {}

    // Lets the controller see whether this wrapper still stands for the current service or must be
    // replaced.
    const std::shared_ptr<core::MessageSearchService>& service() const { return service_; }

    QCoro::Task<core::MessageSearchResult> searchAllRooms(CancelTest isCancelled, int limit, QString query) override
    {
        return service_->searchAllRooms(std::move(isCancelled), limit, std::move(query));
    }
    QCoro::Task<core::MessageSearchPage> searchRoom(Continuation continuation, CancelTest isCancelled,
                                                    std::optional<QString> endToken, QString query,
                                                    QString roomId) override
    {
        // The service takes its arguments in another order than the interface. Room id and query
        // are both QString, so swapping them would still compile.
        return service_->searchRoom(std::move(roomId), std::move(query), std::move(continuation), std::move(endToken),
                                    std::move(isCancelled));
    }
    void releaseContinuation(const Continuation& continuation) override
    {
        service_->releaseContinuation(continuation);
    }

private:
    std::shared_ptr<core::MessageSearchService> service_;
};

} // namespace tessaly::features::home
