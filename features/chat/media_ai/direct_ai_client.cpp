/*
 * Keeps the one registered client in a process-wide pointer that setInstance() writes and
 * instance() reads, null until the first registration, and passes error wording on to
 * core::formatErrorFor().
 */
#include "features/chat/media_ai/direct_ai_client.h"

#include "core/ai/ai_error_text.h"

namespace tessaly::features::chat {
namespace {

DirectAIClient*& registered()
{
    // A function-local static is initialised on first use, so registering is possible even while
    // other statics are still being constructed.
    static DirectAIClient* client = nullptr;
    return client;
}

} // namespace

DirectAIClient* DirectAIClient::instance()
{
    return registered();
}

void DirectAIClient::setInstance(DirectAIClient* client)
{
    registered() = client;
}

QString DirectAIClient::formatErrorFor(const std::exception& error)
{
    return core::formatErrorFor(error);
}

} // namespace tessaly::features::chat
