#pragma once

#include "platform/matrix/crypto/olm_handle.h"
#include "platform/matrix/crypto/pickle_key.h"

#include <string>
#include <string_view>

struct OlmSession;

namespace tessaly::platform::matrix::crypto {

class OlmAccountHolder;

// An Olm message as it travels in an m.room.encrypted to-device event.
struct OlmMessage {
    static constexpr int preKey = 0;
    static constexpr int normal = 1;
    int type = normal;
    std::string body; // base64
};

// A pairwise Olm session with one device.
class OlmSessionHolder {
public:
    static OlmSessionHolder createOutbound(const OlmAccountHolder& account, const std::string& theirIdentityKey,
                                           const std::string& theirOneTimeKey);
    // From a pre-key message the other device sent us; throws OlmError(badMessage).
    static OlmSessionHolder createInbound(OlmAccountHolder& account, const std::string& theirIdentityKey,
                                          const std::string& preKeyMessage);
    static OlmSessionHolder unpickle(const std::string& pickle, const PickleKey& key);
    std::string pickle(const PickleKey& key) const;

    std::string sessionId() const;
    // Whether this session was made from that pre-key message; throws
    // OlmError(badMessage) when it is no pre-key message at all.
    bool matchesInbound(const std::string& theirIdentityKey, const std::string& preKeyMessage) const;
    bool hasReceivedMessage() const;

    OlmMessage encrypt(std::string_view plaintext);
    // Throws OlmError(badMessage) when the message is not for this session.
    std::string decrypt(const OlmMessage& message);

    ::OlmSession* raw() const { return handle_.get(); }

private:
    OlmSessionHolder();
    OlmHandle<::OlmSession> handle_;
};

} // namespace tessaly::platform::matrix::crypto
