#include "core/matrix/thread_read_markers.h"

namespace tessaly::core {
namespace {

ThreadReadStateCleanup& installed()
{
    static ThreadReadStateCleanup cleanup;
    return cleanup;
}

} // namespace

void installThreadReadStateCleanup(ThreadReadStateCleanup cleanup)
{
    installed() = std::move(cleanup);
}

void clearThreadReadState(const std::optional<QString>& userId)
{
    const ThreadReadStateCleanup& cleanup = installed();
    if (userId && cleanup.clearForUser)
        cleanup.clearForUser(*userId);
    if (cleanup.resetForAccountSwitch)
        cleanup.resetForAccountSwitch();
}

} // namespace tessaly::core
