/*
 * Turns the content of an m.receipt event into a flat list of entries and sorts such a list into
 * maps by scope and user. publicReadReceipts() and privateReadReceipts() share one reader and
 * differ only in the receipt type they ask for. latestReceiptStateOf() works on the list alone and
 * keeps no state between calls.
 */
#include "platform/matrix/latest_receipts.h"

#include "platform/matrix/own_receipts.h"

namespace tessaly::platform::matrix {

namespace {

// The content nests as event id, receipt type, user id and then the data with ts and thread_id. A
// bad entry is skipped at its own level, so its neighbours still count.
std::vector<ReadReceiptEntry> receiptsOfType(const nlohmann::ordered_json& content, const std::string& type)
{
    std::vector<ReadReceiptEntry> out;
    if (!content.is_object())
        return out;
    for (const auto& [eventId, byType] : content.items()) {
        if (eventId.empty() || !byType.is_object())
            continue;
        const auto readers = byType.find(type);
        if (readers == byType.end() || !readers->is_object())
            continue;
        for (const auto& [userId, data] : readers->items()) {
            if (userId.empty() || !data.is_object())
                continue;
            const auto ts = data.find("ts");
            if (ts == data.end() || !ts->is_number_integer())
                continue;
            const auto thread = data.find("thread_id");
            // A thread_id that is no string counts as absent, which makes the receipt unthreaded.
            std::string threadId = thread != data.end() && thread->is_string() ? thread->get<std::string>() : "";
            out.push_back({eventId, userId, std::move(threadId), ts->get<long long>()});
        }
    }
    return out;
}

} // namespace

std::vector<ReadReceiptEntry> publicReadReceipts(const nlohmann::ordered_json& content)
{
    return receiptsOfType(content, "m.read");
}

std::vector<ReadReceiptEntry> privateReadReceipts(const nlohmann::ordered_json& content)
{
    return receiptsOfType(content, "m.read.private");
}

LatestReceiptState latestReceiptStateOf(const std::vector<ReadReceiptEntry>& receipts, const std::string& ownUserId)
{
    LatestReceiptState state;
    for (const ReadReceiptEntry& receipt : receipts) {
        if (receipt.userId == ownUserId)
            continue;
        // An empty thread id goes to unthreaded, "main" to mainThread, and an id such as "$root"
        // to threads["$root"], which is created on first use.
        ReceiptsByUser& scope = receipt.threadId.empty()    ? state.unthreaded
                                : receipt.threadId == "main" ? state.mainThread
                                                             : state.threads[receipt.threadId];
        // An entry replaces an earlier one of the same user in the same scope, so the order of the
        // list decides.
        scope[receipt.userId] = {receipt.eventId, receipt.ts};
    }
    return state;
}

} // namespace tessaly::platform::matrix
