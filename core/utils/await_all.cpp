#include "core/utils/await_all.h"

#include <exception>

namespace tessaly::core {

QCoro::Task<void> awaitAll(std::vector<QCoro::Task<void>> tasks)
{
    std::exception_ptr firstError;
    for (QCoro::Task<void>& task : tasks) {
        try {
            co_await std::move(task);
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
}

} // namespace tessaly::core
