#include "core/rooms/people/search/message_search_service.h"

#include "core/utils/json_fields.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

#include <QCoroTimer>
#include <algorithm>
#include <chrono>

namespace tessaly::core {

using platform::matrix::StoredEvent;

QCoro::Task<MessageSearchService::LocalScanEnd> MessageSearchService::scanLocal(std::shared_ptr<RoomScan> scan,
                                                                                CancelTest isCancelled,
                                                                                std::optional<int> eventLimit)
{
    const std::string roomId = scan->room().id();
    int read = 0;
    for (;;) {
        if (cancelled(isCancelled))
            co_return LocalScanEnd::cancelled;
        int pageSize = kPageSize;
        if (eventLimit) {
            const int allowed = *eventLimit - read;
            if (allowed <= 0)
                co_return LocalScanEnd::capped;
            pageSize = std::min(allowed, kPageSize);
        }
        const std::vector<StoredEvent> page = client_->database().timelineNewestFirst(roomId, read, pageSize);
        if (page.empty())
            co_return LocalScanEnd::incomplete;
        for (const StoredEvent& stored : page) {
            const StoredEvent event = decryptLocally(roomId, stored);
            if (cancelled(isCancelled))
                co_return LocalScanEnd::cancelled;
            consider(*scan, event, isCancelled);
        }
        if (page.back().type == "m.room.create")
            co_return LocalScanEnd::complete;
        if (static_cast<int>(page.size()) < pageSize)
            co_return LocalScanEnd::incomplete;
        // Long rooms leave the event loop its turn between pages.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        read += pageSize;
    }
}

StoredEvent MessageSearchService::decryptLocally(const std::string& roomId, StoredEvent event) const
{
    platform::matrix::ClientEncryption* encryption = client_ ? client_->encryption() : nullptr;
    if (event.type != "m.room.encrypted" || isRedactedEvent(event) || !encryption)
        return event;
    const std::optional<QString> sessionId = json_fields::stringMember(event.content, "session_id");
    if (!sessionId)
        return event;
    try {
        // Only a key the device holds: a search never asks anyone for one.
        if (!encryption->machine().firstKnownIndex(roomId, sessionId->toStdString()))
            return event;
        platform::matrix::DecryptedEvent decrypted = encryption->decrypt(roomId, event);
        if (decrypted.type == "m.room.encrypted")
            return event;
        return std::move(static_cast<StoredEvent&>(decrypted));
    } catch (const std::exception&) {
        return event;
    }
}

void MessageSearchService::consider(RoomScan& scan, const StoredEvent& event, const CancelTest& isCancelled)
{
    // An edit found before its message: the message may be stored on the device.
    if (const std::optional<std::string> target = editTargetOf(event); target && !scan.hasBaseMessage(*target)) {
        if (const std::optional<StoredEvent> base = client_->database().event(scan.room().id(), *target)) {
            const StoredEvent readable = decryptLocally(scan.room().id(), *base);
            if (!cancelled(isCancelled))
                scan.consider(readable);
        }
    }
    if (!cancelled(isCancelled))
        scan.consider(event);
}

} // namespace tessaly::core
