#pragma once

#include <QCoroTask>
#include <exception>
#include <optional>

namespace tessaly::testing {

// Runs a task to its end on the event loop and rethrows its error here.
// (QCoro::waitFor never returns when the task raises.)
template <class T>
T awaitTask(QCoro::Task<T> task)
{
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
    };
    auto capture = [](QCoro::Task<T> t) -> QCoro::Task<Outcome> {
        try {
            co_return Outcome{co_await std::move(t), nullptr};
        } catch (...) {
            co_return Outcome{std::nullopt, std::current_exception()};
        }
    };
    Outcome outcome = QCoro::waitFor(capture(std::move(task)));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return std::move(*outcome.value);
}

inline void awaitTask(QCoro::Task<void> task)
{
    struct Outcome {
        std::exception_ptr error;
    };
    auto capture = [](QCoro::Task<void> t) -> QCoro::Task<Outcome> {
        try {
            co_await std::move(t);
        } catch (...) {
            co_return Outcome{std::current_exception()};
        }
        co_return Outcome{};
    };
    const Outcome outcome = QCoro::waitFor(capture(std::move(task)));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
}

} // namespace tessaly::testing
