#pragma once

#include "core/utils/debug_console.h"

#include <QCoroTask>
#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly::core {

namespace bounded_parallel_detail {

// The workers only interleave at their awaits, so the shared index needs no lock.
template <class Item, class Result>
QCoro::Task<void> worker(const std::vector<Item>* items, const std::function<QCoro::Task<Result>(const Item&)>* task,
                         std::vector<std::optional<Result>>* results, std::size_t* next)
{
    while (*next < items->size()) {
        const std::size_t index = (*next)++;
        QString failure;
        try {
            (*results)[index] = co_await (*task)((*items)[index]);
            continue;
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        } catch (...) {
            failure = QStringLiteral("unknown");
        }
        QString line = QStringLiteral("⚠️ runBoundedParallel phần tử ");
        line += QString::number(index);
        line += QStringLiteral(" lỗi: ");
        line += failure;
        debugConsole(line);
    }
}

} // namespace bounded_parallel_detail

// The task over every item, at most 4 at a time; the results in item order,
// none where a task failed (the failure goes to the debug console).
template <class Item, class Result>
QCoro::Task<std::vector<std::optional<Result>>> runBoundedParallel(
    std::vector<Item> items, std::function<QCoro::Task<Result>(const Item&)> task)
{
    constexpr std::size_t kWorkers = 4;
    std::vector<std::optional<Result>> results(items.size());
    std::size_t next = 0;
    std::vector<QCoro::Task<void>> workers;
    for (std::size_t i = 0; i < std::min(items.size(), kWorkers); ++i)
        workers.push_back(bounded_parallel_detail::worker(&items, &task, &results, &next));
    for (auto& running : workers)
        co_await running;
    co_return results;
}

} // namespace tessaly::core
