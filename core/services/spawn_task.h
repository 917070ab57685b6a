#pragma once

#include "core/services/guarded_zone.h"

#include <QCoroTask>
#include <utility>

namespace tessaly::core {

// Detached work whose result nobody waits for.
template <typename T>
void spawn(QCoro::Task<T> work)
{
    spawn([](QCoro::Task<T> task) -> QCoro::Task<void> { co_await std::move(task); }(std::move(work)));
}

} // namespace tessaly::core
