#pragma once

#include "core/rooms/people/search/room_scan.h"

#include <memory>
#include <optional>
#include <string>

namespace tessaly::core {

class MessageSearchService;

// Continues one room search; opaque to callers, who pass it back as they got it.
class MessageSearchContinuation {
private:
    friend class MessageSearchService;

    MessageSearchContinuation(const MessageSearchService* owner, std::shared_ptr<RoomScan> scan)
        : owner_(owner), scan_(std::move(scan))
    {
    }

    // Forgets what was found; the continuation can no longer be used.
    void release()
    {
        scan_.reset();
        token_.reset();
        released_ = true;
    }

    const MessageSearchService* owner_;
    // Shared with a request under way, which may outlive a release.
    std::shared_ptr<RoomScan> scan_;
    std::optional<std::string> token_;
    bool released_ = false;
};

} // namespace tessaly::core
