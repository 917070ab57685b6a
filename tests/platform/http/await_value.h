#pragma once

#include "tests/support/await_task.h"

#include <optional>

namespace tessaly::testing {

// awaitTask for value tasks, routed through the void overload: GCC 12
// double-destroys the aggregate holding a co_await result in awaitTask<T>.
template <class T>
T awaitValue(QCoro::Task<T> task)
{
    std::optional<T> result;
    auto store = [](QCoro::Task<T> t, std::optional<T>& out) -> QCoro::Task<void> {
        T value = co_await std::move(t);
        out.emplace(std::move(value));
    };
    awaitTask(store(std::move(task), result));
    return std::move(*result);
}

} // namespace tessaly::testing
