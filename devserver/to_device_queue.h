#pragma once

#include "devserver/matrix_error.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tessaly::devserver {

struct ToDeviceMessage {
    // Stream position at which it was queued.
    std::int64_t pos = 0;
    std::string sender;
    std::string type;
    Json content;
};

// Messages waiting for their target devices. A message stays until the
// device syncs with a token at or after the batch that delivered it, so a
// sync answer lost on the way is delivered again.
class ToDeviceQueue {
public:
    // False when the sending device used this transaction id before.
    bool isNewTransaction(const std::string& userId, const std::string& deviceId, const std::string& txnId) const;
    void recordTransaction(const std::string& userId, const std::string& deviceId, const std::string& txnId);

    void push(const std::string& userId, const std::string& deviceId, ToDeviceMessage message);
    // Drops what the device acknowledged by syncing from `since` and returns the rest.
    const std::vector<ToDeviceMessage>& pending(const std::string& userId, const std::string& deviceId,
                                                std::int64_t since);
    // How many messages syncs acknowledged so far, to see that a sync changed the state.
    std::uint64_t acknowledged() const { return acknowledged_; }
    // Its queue and its transaction ids.
    void removeDevice(const std::string& userId, const std::string& deviceId);

    // For persistence.
    Json toJson() const;
    void fromJson(const Json& json);

private:
    std::map<std::pair<std::string, std::string>, std::vector<ToDeviceMessage>> queues_;
    std::set<std::tuple<std::string, std::string, std::string>> transactions_;
    std::uint64_t acknowledged_ = 0;
};

} // namespace tessaly::devserver
