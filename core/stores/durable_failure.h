/*
 * Gives the durable stores a single failure type: the awaited task's own exception is swallowed,
 * so its type and message do not reach the caller.
 */
#pragma once

#include "core/stores/draft_owner.h"

#include <QCoroTask>
#include <optional>
#include <utility>

namespace tessaly::core {

// Awaits the work and replaces any failure with DraftUnavailable.
template <class T>
QCoro::Task<T> orDraftUnavailable(QCoro::Task<T> work)
{
    // Stays empty until the work succeeds, so T needs no default constructor.
    std::optional<T> result;
    bool failed = false;
    try {
        T value = co_await std::move(work);
        result.emplace(std::move(value));
    } catch (...) {
        failed = true;
    }
    if (failed)
        throw DraftUnavailable();
    co_return std::move(*result);
}

inline QCoro::Task<void> orDraftUnavailable(QCoro::Task<void> work)
{
    bool failed = false;
    try {
        co_await std::move(work);
    } catch (...) {
        failed = true;
    }
    if (failed)
        throw DraftUnavailable();
}

} // namespace tessaly::core
