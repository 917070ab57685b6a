#include "platform/matrix/crypto/inbound_group_sessions.h"

#include "platform/matrix/crypto/bounded_json.h"
#include "platform/matrix/crypto/decryption_error.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/olm_error.h"
#include "platform/matrix/crypto/wiped_string.h"

#include <openssl/crypto.h>

#include <algorithm>

namespace tessaly::platform::matrix::crypto {
namespace {

// The unsigned export format lets anyone pair a session id with a ratchet of
// their own, so two copies count as one session only if the earlier one runs
// on into the later.
bool sameRatchet(const InboundGroupSession& a, const InboundGroupSession& b)
{
    const std::uint32_t index = std::max(a.firstKnownIndex(), b.firstKnownIndex());
    const WipedString aKey(a.exportAt(index));
    const WipedString bKey(b.exportAt(index));
    return aKey.str().size() == bKey.str().size()
        && CRYPTO_memcmp(aKey.str().data(), bKey.str().data(), aKey.str().size()) == 0;
}

} // namespace

InboundGroupSessions::InboundGroupSessions(CryptoStore& store, const PickleKey& pickleKey)
    : store_(store), pickleKey_(pickleKey)
{
}

InboundGroupSessions::Entry* InboundGroupSessions::entry(const std::string& roomId, const std::string& sessionId)
{
    auto& room = sessions_[roomId];
    auto it = room.find(sessionId);
    if (it == room.end()) {
        std::optional<Entry> loaded;
        if (std::optional<StoredInboundGroupSession> record = store_.inboundGroupSession(roomId, sessionId)) {
            InboundGroupSession session = InboundGroupSession::unpickle(record->pickle, pickleKey_);
            loaded.emplace(Entry{std::move(*record), std::move(session)});
        }
        it = room.emplace(sessionId, std::move(loaded)).first;
    }
    return it->second ? &*it->second : nullptr;
}

bool InboundGroupSessions::add(StoredInboundGroupSession record, InboundGroupSession session)
{
    Entry* known = entry(record.roomId, record.sessionId);
    if (known) {
        const bool earlier = session.firstKnownIndex() < known->session.firstKnownIndex();
        // A copy from the creating device vouches for the ratchet it runs into.
        const bool authenticates = known->record.imported && !record.imported;
        // One session id names one sender's ratchet; another sender claiming it is refused.
        if ((!earlier && !authenticates) || known->record.senderKey != record.senderKey
            || !sameRatchet(known->session, session))
            return false;
        // An earlier copy that proves nothing keeps the held one's proven origin.
        if (record.imported && !known->record.imported)
            record = known->record;
        if (!earlier) {
            record.pickle = known->session.pickle(pickleKey_);
            store_.saveInboundGroupSession(record);
            known->record = std::move(record);
            return true;
        }
    }
    // A pickle made elsewhere is that of a session new here; a merged record carries the held one's.
    if (known || record.pickle.empty())
        record.pickle = session.pickle(pickleKey_);
    store_.saveInboundGroupSession(record);
    std::optional<Entry>& slot = sessions_[record.roomId][record.sessionId];
    slot.emplace(Entry{std::move(record), std::move(session)});
    return true;
}

const StoredInboundGroupSession* InboundGroupSessions::find(const std::string& roomId, const std::string& sessionId)
{
    Entry* found = entry(roomId, sessionId);
    return found ? &found->record : nullptr;
}

std::optional<std::uint32_t> InboundGroupSessions::firstKnownIndex(const std::string& roomId,
                                                                   const std::string& sessionId)
{
    Entry* found = entry(roomId, sessionId);
    if (!found)
        return std::nullopt;
    return found->session.firstKnownIndex();
}

std::optional<std::string> InboundGroupSessions::exportSession(const std::string& roomId,
                                                               const std::string& sessionId, std::uint32_t fromIndex)
{
    Entry* found = entry(roomId, sessionId);
    if (!found)
        return std::nullopt;
    return found->session.exportAt(std::max(fromIndex, found->session.firstKnownIndex()));
}

GroupDecryption InboundGroupSessions::decrypt(const std::string& roomId, const std::string& sessionId,
                                              const std::string& ciphertext, const std::string& claimedSenderKey,
                                              const std::string& eventId, long long originServerTs)
{
    Entry* found = entry(roomId, sessionId);
    if (!found)
        throw DecryptionError(DecryptionError::Kind::missingSession,
                              "The sender's device has not sent us the session key");
    GroupPlaintext opened;
    try {
        opened = found->session.decrypt(ciphertext);
    } catch (const OlmError& error) {
        if (error.kind() == OlmError::Kind::unknownMessageIndex)
            throw DecryptionError(DecryptionError::Kind::unknownMessageIndex,
                                  "The session key we hold starts after this message");
        throw DecryptionError(DecryptionError::Kind::integrity, std::string("Megolm decryption failed: ") + error.what());
    }
    const GroupSessionId id{roomId, sessionId};
    const OpenedMessageIndex event{eventId, originServerTs};
    const std::optional<OpenedMessageIndex> seen = store_.openedMessageIndex(id, opened.messageIndex);
    if (seen && *seen != event)
        throw DecryptionError(DecryptionError::Kind::replayed, "The message index was already used by another event");

    GroupDecryption out;
    out.payload = parseBoundedJson(opened.plaintext);
    if (!out.payload.is_object() || !out.payload.contains("type") || !out.payload["type"].is_string()
        || !out.payload.contains("content") || !out.payload["content"].is_object())
        throw DecryptionError(DecryptionError::Kind::malformed, "The decrypted payload is not an event");
    if (textOf(out.payload, "room_id") != roomId)
        throw DecryptionError(DecryptionError::Kind::forged, "The decrypted event belongs to another room");
    if (!claimedSenderKey.empty() && claimedSenderKey != found->record.senderKey)
        throw DecryptionError(DecryptionError::Kind::forged, "The event's sender key is not the session's");
    if (!seen)
        store_.saveOpenedMessageIndex(id, opened.messageIndex, event);
    out.session = &found->record;
    out.messageIndex = opened.messageIndex;
    return out;
}

} // namespace tessaly::platform::matrix::crypto
