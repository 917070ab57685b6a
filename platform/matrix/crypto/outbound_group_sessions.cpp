#include "platform/matrix/crypto/outbound_group_sessions.h"

#include <algorithm>
#include <stdexcept>


namespace tessaly::platform::matrix::crypto {

OutboundGroupSessions::OutboundGroupSessions(CryptoStore& store, const PickleKey& pickleKey, Clock clock)
    : store_(store), pickleKey_(pickleKey), clock_(std::move(clock))
{
}

OutboundGroupSessions::Entry* OutboundGroupSessions::find(const std::string& roomId)
{
    auto it = sessions_.find(roomId);
    if (it == sessions_.end()) {
        std::optional<Entry> loaded;
        if (std::optional<StoredOutboundGroupSession> record = store_.outboundGroupSession(roomId)) {
            OutboundGroupSession session = OutboundGroupSession::unpickle(record->pickle, pickleKey_);
            loaded.emplace(Entry{std::move(*record), std::move(session)});
        }
        it = sessions_.emplace(roomId, std::move(loaded)).first;
    }
    return it->second ? &*it->second : nullptr;
}

bool OutboundGroupSessions::expired(const Entry& entry, const EncryptionSettings& settings,
                                    const std::set<std::string>& recipientDevices) const
{
    if (entry.record.messageCount >= settings.rotationPeriodMessages)
        return true;
    if (clock_() - entry.record.createdMs >= settings.rotationPeriodMs)
        return true;
    // A user who left, or a device blocked or signed out, must not read what is sent after.
    return std::any_of(entry.record.sharedWith.begin(), entry.record.sharedWith.end(),
                       [&](const auto& shared) { return !recipientDevices.count(shared.first); });
}

void OutboundGroupSessions::save(Entry& entry)
{
    entry.record.pickle = entry.session.pickle(pickleKey_);
    store_.saveOutboundGroupSession(entry.record);
}

OutboundGroupSessions::Entry& OutboundGroupSessions::current(const std::string& roomId,
                                                             const EncryptionSettings& settings,
                                                             const std::set<std::string>& recipientDevices,
                                                             bool& created)
{
    created = false;
    if (Entry* existing = find(roomId); existing && !expired(*existing, settings, recipientDevices))
        return *existing;
    OutboundGroupSession session = OutboundGroupSession::create();
    StoredOutboundGroupSession record{roomId, session.sessionId(), {}, clock_(), 0, {}};
    std::optional<Entry>& slot = sessions_[roomId];
    slot.emplace(Entry{std::move(record), std::move(session)});
    save(*slot);
    created = true;
    return *slot;
}

void OutboundGroupSessions::markShared(const std::string& roomId, const std::string& sessionId,
                                       const std::set<std::string>& devices, std::uint32_t messageIndex)
{
    Entry* entry = find(roomId);
    // The room may have rotated while the keys were on their way.
    if (!entry || entry->record.sessionId != sessionId)
        return;
    for (const std::string& device : devices)
        entry->record.sharedWith.emplace(device, messageIndex);
    save(*entry);
}

std::optional<std::uint32_t> OutboundGroupSessions::sharedIndex(const std::string& roomId,
                                                                const std::string& sessionId,
                                                                const std::string& device)
{
    const Entry* entry = find(roomId);
    if (!entry || entry->record.sessionId != sessionId)
        return std::nullopt;
    const auto shared = entry->record.sharedWith.find(device);
    if (shared == entry->record.sharedWith.end())
        return std::nullopt;
    return shared->second;
}

std::string OutboundGroupSessions::encrypt(const std::string& roomId, const std::string& plaintext)
{
    Entry* entry = find(roomId);
    if (!entry)
        throw std::logic_error("no outbound group session for the room; share a room key first");
    std::string ciphertext = entry->session.encrypt(plaintext);
    ++entry->record.messageCount;
    save(*entry);
    return ciphertext;
}

void OutboundGroupSessions::invalidate(const std::string& roomId)
{
    sessions_[roomId].reset();
    store_.deleteOutboundGroupSession(roomId);
}

} // namespace tessaly::platform::matrix::crypto
