/*
 * Holds errors first in, first out; with 20 waiting, add drops the oldest before it appends the
 * new one.
 */
#include "core/security/olm_failure_queue.h"

namespace tessaly::core {

void OlmFailureQueue::add(std::exception_ptr error)
{
    if (errors_.size() >= capacity)
        errors_.pop_front();
    errors_.push_back(std::move(error));
}

std::exception_ptr OlmFailureQueue::takeNext()
{
    if (errors_.empty())
        return nullptr;
    std::exception_ptr next = std::move(errors_.front());
    errors_.pop_front();
    return next;
}

} // namespace tessaly::core
