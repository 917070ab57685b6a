/*
 * Stands in for the message search and leaves the test in charge of when and how a search ends. A
 * search records its arguments in a Call, appends it to the list and suspends on that call's
 * completion. The test then picks the call by its index and answers it or makes it fail, in
 * whatever order it likes, which lets it play out late and overlapping replies.
 */
#pragma once

#include "features/home/room_tools/message_search_backend.h"

#include "core/utils/shared_completion.h"

#include <QList>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>

namespace tessaly::features::home {

// A search service whose every call waits until the test answers it.
class FakeMessageSearch : public MessageSearchBackend {
public:
    // Shared by the list and the suspended coroutine, so it stays alive while either needs it.
    struct Call {
        bool allRooms = false;
        QString query;
        QString roomId;
        int limit = 0;
        std::optional<QString> endToken;
        Continuation continuation;
        CancelTest isCancelled;
        std::shared_ptr<core::SharedCompletion> done = std::make_shared<core::SharedCompletion>();
        // Empty until answered. The type must fit the search, a result for searchAllRooms and a
        // page for searchRoom, or std::get throws.
        std::variant<std::monostate, core::MessageSearchResult, core::MessageSearchPage> answer;
    };

    QCoro::Task<core::MessageSearchResult> searchAllRooms(CancelTest isCancelled, int limit, QString query) override
    {
        auto call = std::make_shared<Call>();
        call->allRooms = true;
        call->query = query;
        call->limit = limit;
        call->isCancelled = std::move(isCancelled);
        // Appended before the first suspension, so the test can find the call while it is still
        // pending.
        calls.append(call);
        co_await core::SharedCompletion::wait(call->done);
        co_return std::get<core::MessageSearchResult>(call->answer);
    }

    QCoro::Task<core::MessageSearchPage> searchRoom(Continuation continuation, CancelTest isCancelled,
                                                    std::optional<QString> endToken, QString query,
                                                    QString roomId) override
    {
        auto call = std::make_shared<Call>();
        call->query = query;
        call->roomId = roomId;
        call->endToken = endToken;
        call->continuation = std::move(continuation);
        call->isCancelled = std::move(isCancelled);
        calls.append(call);
        co_await core::SharedCompletion::wait(call->done);
        co_return std::get<core::MessageSearchPage>(call->answer);
    }

    void releaseContinuation(const Continuation&) override { ++releases; }

    template <class Answer>
    void answer(qsizetype index, Answer answer)
    {
        // The answer goes in before completion, because the resumed coroutine reads it straight
        // away.
        calls[index]->answer = std::move(answer);
        calls[index]->done->complete();
    }
    void fail(qsizetype index)
    {
        calls[index]->done->complete(std::make_exception_ptr(std::runtime_error("offline")));
    }
    // A cancel test that yields no value counts as not cancelled.
    bool cancelled(qsizetype index) const { return calls[index]->isCancelled().value_or(false); }

    QList<std::shared_ptr<Call>> calls;
    int releases = 0;
};

} // namespace tessaly::features::home
