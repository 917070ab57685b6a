/*
 * Searches the events stored on the device, newest first, and hands each one, decrypted where
 * possible, to the RoomScan that gathers the matches. scanLocal pages through the store until the
 * room's creation event, the end of the stored events, the limit or a cancellation, and its result
 * tells the caller which. consider also serves events that came from the server, looking up an
 * edit's message in the store.
 */
#include "core/rooms/people/search/message_search_service.h"

#include "core/rooms/stored_event_decryption.h"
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
        // Tested before client_ is used and again after each pause: when the client goes, the
        // service is disposed, and that counts as cancelled.
        if (cancelled(isCancelled))
            co_return LocalScanEnd::cancelled;
        int pageSize = kPageSize;
        if (eventLimit) {
            // With a limit of 250 and a page size of 100, the pages would be 100, 100 and 50,
            // after which nothing is allowed and the scan ends as capped.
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
        // The creation event is a room's first, so nothing older exists, on the device or on the
        // server. Tested before the page length, as this last page is often short too.
        if (page.back().type == "m.room.create")
            co_return LocalScanEnd::complete;
        // The store has run out without the creation event, so older history may be on the server.
        if (static_cast<int>(page.size()) < pageSize)
            co_return LocalScanEnd::incomplete;
        // Long rooms leave the event loop its turn between pages.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        read += pageSize;
    }
}

StoredEvent MessageSearchService::decryptLocally(const std::string& roomId, StoredEvent event) const
{
    // Only a key the device holds: a search never asks anyone for one.
    return decryptWithHeldKeys(client_.data(), roomId, std::move(event));
}

void MessageSearchService::consider(RoomScan& scan, const StoredEvent& event, const CancelTest& isCancelled)
{
    // An edit found before its message: the message may be stored on the device.
    if (const std::optional<std::string> target = editTargetOf(event); target && !scan.hasBaseMessage(*target)) {
        // The message goes into the scan before its edit. If it is not stored either, the edit is
        // passed on alone.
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
