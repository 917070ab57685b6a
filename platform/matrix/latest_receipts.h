#pragma once

#include <nlohmann/json.hpp>
#include <map>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {

// One user's latest public read receipt in one scope.
struct LatestReceipt {
    std::string eventId;
    long long ts = 0;
    bool operator==(const LatestReceipt&) const = default;
};

// User id -> that user's latest receipt.
using ReceiptsByUser = std::map<std::string, LatestReceipt>;

// The latest public read receipts of a room's other members, per scope.
struct LatestReceiptState {
    // Receipts without a thread id.
    ReceiptsByUser unthreaded;
    // Receipts scoped to the main timeline (thread id "main").
    ReceiptsByUser mainThread;
    // Thread root event id -> the receipts scoped to that thread.
    std::map<std::string, ReceiptsByUser> threads;
    bool operator==(const LatestReceiptState&) const = default;
};

// One public read receipt of an m.receipt content; threadId is empty for an unthreaded one.
struct ReadReceiptEntry {
    std::string eventId;
    std::string userId;
    std::string threadId;
    long long ts = 0;
};

// The m.read receipts of an m.receipt content. Receipts come from other
// users: an entry of the wrong shape or without an integer ts is skipped.
std::vector<ReadReceiptEntry> publicReadReceipts(const nlohmann::ordered_json& content);

// Files the receipts of every user but ownUserId by their scope.
LatestReceiptState latestReceiptStateOf(const std::vector<ReadReceiptEntry>& receipts, const std::string& ownUserId);

} // namespace tessaly::platform::matrix
