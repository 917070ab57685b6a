#include "devserver/to_device_queue.h"

namespace tessaly::devserver {

bool ToDeviceQueue::isNewTransaction(const std::string& userId, const std::string& deviceId,
                                     const std::string& txnId) const
{
    return !transactions_.contains({userId, deviceId, txnId});
}

void ToDeviceQueue::recordTransaction(const std::string& userId, const std::string& deviceId, const std::string& txnId)
{
    transactions_.insert({userId, deviceId, txnId});
}

void ToDeviceQueue::push(const std::string& userId, const std::string& deviceId, ToDeviceMessage message)
{
    queues_[{userId, deviceId}].push_back(std::move(message));
}

const std::vector<ToDeviceMessage>& ToDeviceQueue::pending(const std::string& userId, const std::string& deviceId,
                                                           std::int64_t since)
{
    static const std::vector<ToDeviceMessage> none;
    const auto it = queues_.find({userId, deviceId});
    if (it == queues_.end())
        return none;
    acknowledged_ += std::erase_if(it->second, [since](const ToDeviceMessage& message) { return message.pos <= since; });
    if (it->second.empty()) {
        queues_.erase(it);
        return none;
    }
    return it->second;
}

void ToDeviceQueue::removeDevice(const std::string& userId, const std::string& deviceId)
{
    queues_.erase({userId, deviceId});
    std::erase_if(transactions_, [&](const auto& txn) {
        return std::get<0>(txn) == userId && std::get<1>(txn) == deviceId;
    });
}

Json ToDeviceQueue::toJson() const
{
    Json queues = Json::array();
    for (const auto& [target, messages] : queues_) {
        for (const ToDeviceMessage& m : messages)
            queues.push_back({target.first, target.second, m.pos, m.sender, m.type, m.content});
    }
    Json transactions = Json::array();
    for (const auto& [userId, deviceId, txnId] : transactions_)
        transactions.push_back({userId, deviceId, txnId});
    return {{"messages", queues}, {"transactions", transactions}};
}

void ToDeviceQueue::fromJson(const Json& json)
{
    const auto text = [](const Json& item, std::size_t index) { return item.at(index).get<std::string>(); };
    for (const Json& m : json.at("messages"))
        queues_[{text(m, 0), text(m, 1)}].push_back({m.at(2).get<std::int64_t>(), text(m, 3), text(m, 4), m.at(5)});
    for (const Json& txn : json.at("transactions"))
        transactions_.insert({text(txn, 0), text(txn, 1), text(txn, 2)});
}

} // namespace tessaly::devserver
