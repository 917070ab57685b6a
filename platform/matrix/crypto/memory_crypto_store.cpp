#include "platform/matrix/crypto/memory_crypto_store.h"

#include <algorithm>

namespace tessaly::platform::matrix::crypto {
namespace {

// The records whose key starts with `first`, in the order of the second part.
template <typename Record>
std::vector<Record> withFirst(const std::map<std::pair<std::string, std::string>, Record>& records,
                              const std::string& first)
{
    std::vector<Record> out;
    for (auto it = records.lower_bound({first, std::string()}); it != records.end() && it->first.first == first; ++it)
        out.push_back(it->second);
    return out;
}

template <typename Map, typename Key>
std::optional<typename Map::mapped_type> find(const Map& records, const Key& key)
{
    const auto found = records.find(key);
    return found == records.end() ? std::nullopt : std::optional(found->second);
}

template <typename Map>
std::vector<typename Map::mapped_type> values(const Map& records)
{
    std::vector<typename Map::mapped_type> out;
    for (const auto& [key, record] : records)
        out.push_back(record);
    return out;
}

} // namespace

std::optional<std::string> MemoryCryptoStore::accountPickle()
{
    return state_.accountPickle;
}

void MemoryCryptoStore::saveAccountPickle(const std::string& pickle)
{
    state_.accountPickle = pickle;
}

bool MemoryCryptoStore::deviceKeysUploaded()
{
    return state_.deviceKeysUploaded;
}

void MemoryCryptoStore::setDeviceKeysUploaded(bool uploaded)
{
    state_.deviceKeysUploaded = uploaded;
}

std::optional<AccountOwner> MemoryCryptoStore::accountOwner()
{
    return state_.accountOwner;
}

void MemoryCryptoStore::saveAccountOwner(const AccountOwner& owner)
{
    state_.accountOwner = owner;
}

void MemoryCryptoStore::forgetOwnDevice()
{
    if (state_.accountOwner)
        state_.devices.erase({state_.accountOwner->userId, state_.accountOwner->deviceId});
    state_.accountOwner.reset();
    state_.accountPickle.reset();
    state_.deviceKeysUploaded = false;
    state_.olmSessions.clear();
    state_.outboundGroupSessions.clear();
    state_.keyRequests.clear();
}

std::vector<StoredDevice> MemoryCryptoStore::devices(const std::string& userId)
{
    return withFirst(state_.devices, userId);
}

std::optional<StoredDevice> MemoryCryptoStore::device(const std::string& userId, const std::string& deviceId)
{
    return find(state_.devices, Key{userId, deviceId});
}

void MemoryCryptoStore::replaceDevices(const std::string& userId, const std::vector<StoredDevice>& devices)
{
    std::erase_if(state_.devices, [&](const auto& entry) { return entry.first.first == userId; });
    for (const StoredDevice& device : devices)
        saveDevice(device);
}

void MemoryCryptoStore::saveDevice(const StoredDevice& device)
{
    state_.devices[{device.userId, device.deviceId}] = device;
}

std::vector<StoredCrossSigningKey> MemoryCryptoStore::crossSigningKeys(const std::string& userId)
{
    return withFirst(state_.crossSigningKeys, userId);
}

void MemoryCryptoStore::saveCrossSigningKey(const StoredCrossSigningKey& key)
{
    state_.crossSigningKeys[{key.userId, key.publicKey}] = key;
}

void MemoryCryptoStore::deleteCrossSigningKey(const std::string& userId, const std::string& publicKey)
{
    state_.crossSigningKeys.erase({userId, publicKey});
}

std::optional<StoredCrossSigningSeeds> MemoryCryptoStore::crossSigningSeeds()
{
    return state_.crossSigningSeeds;
}

void MemoryCryptoStore::saveCrossSigningSeeds(const StoredCrossSigningSeeds& seeds)
{
    state_.crossSigningSeeds = seeds;
}

void MemoryCryptoStore::deleteCrossSigningSeeds()
{
    state_.crossSigningSeeds.reset();
}

std::optional<StoredBackup> MemoryCryptoStore::enabledBackup()
{
    return state_.enabledBackup;
}

void MemoryCryptoStore::saveEnabledBackup(const StoredBackup& backup)
{
    state_.enabledBackup = backup;
}

void MemoryCryptoStore::deleteEnabledBackup()
{
    state_.enabledBackup.reset();
}

std::vector<TrackedUser> MemoryCryptoStore::trackedUsers()
{
    return values(state_.trackedUsers);
}

void MemoryCryptoStore::saveTrackedUser(const TrackedUser& user)
{
    state_.trackedUsers[user.userId] = user;
}

void MemoryCryptoStore::removeTrackedUser(const std::string& userId)
{
    state_.trackedUsers.erase(userId);
}

std::vector<StoredOlmSession> MemoryCryptoStore::olmSessions(const std::string& senderKey)
{
    std::vector<StoredOlmSession> sessions = withFirst(state_.olmSessions, senderKey);
    // Stable: sessions used at the same time stay in session id order.
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const auto& a, const auto& b) { return a.lastUsedMs > b.lastUsedMs; });
    return sessions;
}

void MemoryCryptoStore::saveOlmSession(const StoredOlmSession& session)
{
    state_.olmSessions[{session.senderKey, session.sessionId}] = session;
}

std::optional<StoredInboundGroupSession> MemoryCryptoStore::inboundGroupSession(const std::string& roomId,
                                                                                const std::string& sessionId)
{
    return find(state_.inboundGroupSessions, Key{roomId, sessionId});
}

std::size_t MemoryCryptoStore::olmSessionCount()
{
    return state_.olmSessions.size();
}

std::size_t MemoryCryptoStore::inboundGroupSessionCount()
{
    return state_.inboundGroupSessions.size();
}

std::vector<StoredInboundGroupSession> MemoryCryptoStore::inboundGroupSessions(const std::string& roomId)
{
    return withFirst(state_.inboundGroupSessions, roomId);
}

void MemoryCryptoStore::saveInboundGroupSession(const StoredInboundGroupSession& session)
{
    state_.inboundGroupSessions[{session.roomId, session.sessionId}] = session;
    state_.backedUpVersions.erase({session.roomId, session.sessionId});
}

std::vector<StoredInboundGroupSession> MemoryCryptoStore::inboundGroupSessionsToBackUp(const std::string& version,
                                                                                       std::size_t limit)
{
    std::vector<StoredInboundGroupSession> out;
    for (const auto& [key, session] : state_.inboundGroupSessions) {
        if (out.size() >= limit)
            break;
        const std::optional<std::string> backedUp = find(state_.backedUpVersions, key);
        if (backedUp != version)
            out.push_back(session);
    }
    return out;
}

void MemoryCryptoStore::markInboundGroupSessionsBackedUp(const std::string& version,
                                                         const std::vector<GroupSessionId>& sessions)
{
    for (const GroupSessionId& id : sessions)
        if (state_.inboundGroupSessions.contains({id.roomId, id.sessionId}))
            state_.backedUpVersions[{id.roomId, id.sessionId}] = version;
}

std::optional<OpenedMessageIndex> MemoryCryptoStore::openedMessageIndex(const GroupSessionId& session,
                                                                       std::uint32_t messageIndex)
{
    return find(state_.openedMessageIndexes, std::pair(session, messageIndex));
}

void MemoryCryptoStore::saveOpenedMessageIndex(const GroupSessionId& session, std::uint32_t messageIndex,
                                               const OpenedMessageIndex& opened)
{
    state_.openedMessageIndexes[{session, messageIndex}] = opened;
}

std::optional<StoredOutboundGroupSession> MemoryCryptoStore::outboundGroupSession(const std::string& roomId)
{
    return find(state_.outboundGroupSessions, roomId);
}

void MemoryCryptoStore::saveOutboundGroupSession(const StoredOutboundGroupSession& session)
{
    state_.outboundGroupSessions[session.roomId] = session;
}

void MemoryCryptoStore::deleteOutboundGroupSession(const std::string& roomId)
{
    state_.outboundGroupSessions.erase(roomId);
}

std::vector<StoredKeyRequest> MemoryCryptoStore::keyRequests()
{
    return values(state_.keyRequests);
}

std::optional<StoredKeyRequest> MemoryCryptoStore::keyRequest(const std::string& roomId, const std::string& sessionId)
{
    for (const auto& [requestId, request] : state_.keyRequests)
        if (request.roomId == roomId && request.sessionId == sessionId)
            return request;
    return std::nullopt;
}

void MemoryCryptoStore::saveKeyRequest(const StoredKeyRequest& request)
{
    state_.keyRequests[request.requestId] = request;
}

void MemoryCryptoStore::deleteKeyRequest(const std::string& requestId)
{
    state_.keyRequests.erase(requestId);
}

void MemoryCryptoStore::transaction(const std::function<void()>& work)
{
    if (transactionDepth_ > 0) {
        work();
        return;
    }
    State before = state_;
    ++transactionDepth_;
    try {
        work();
    } catch (...) {
        --transactionDepth_;
        state_ = std::move(before);
        throw;
    }
    --transactionDepth_;
}

void MemoryCryptoStore::clear()
{
    state_ = State{};
}

} // namespace tessaly::platform::matrix::crypto
