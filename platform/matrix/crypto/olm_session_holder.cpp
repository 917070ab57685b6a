#include "platform/matrix/crypto/olm_session_holder.h"

#include "platform/matrix/crypto/olm_account.h"
#include "platform/matrix/crypto/olm_support.h"

namespace tessaly::platform::matrix::crypto {
using namespace detail;

namespace {

void checkType(const OlmMessage& message)
{
    if (message.type != OlmMessage::preKey && message.type != OlmMessage::normal)
        throw OlmError(OlmError::Kind::badMessage, OlmError::Recovery::newSession, {}, "unknown Olm message type");
}

} // namespace

OlmSessionHolder::OlmSessionHolder()
    : handle_(allocate(olm_session_size(), olm_session, [](::OlmSession* session) { olm_clear_session(session); }))
{
}

OlmSessionHolder OlmSessionHolder::createOutbound(const OlmAccountHolder& account, const std::string& theirIdentityKey,
                                                  const std::string& theirOneTimeKey)
{
    OlmSessionHolder session;
    ::OlmSession* raw = session.raw();
    WipedBuffer random = randomBuffer(olm_create_outbound_session_random_length(raw));
    checked(raw, olm_create_outbound_session(raw, account.raw(), theirIdentityKey.data(), theirIdentityKey.size(),
                                             theirOneTimeKey.data(), theirOneTimeKey.size(), random.data(),
                                             random.size()));
    return session;
}

OlmSessionHolder OlmSessionHolder::createInbound(OlmAccountHolder& account, const std::string& theirIdentityKey,
                                                 const std::string& preKeyMessage)
{
    OlmSessionHolder session;
    ::OlmSession* raw = session.raw();
    WipedBuffer message(preKeyMessage);
    checked(raw, olm_create_inbound_session_from(raw, account.raw(), theirIdentityKey.data(), theirIdentityKey.size(),
                                                 message.data(), message.size()),
            OlmStep::olmMessage);
    return session;
}

OlmSessionHolder OlmSessionHolder::unpickle(const std::string& pickle, const PickleKey& key)
{
    OlmSessionHolder session;
    unpickleInto(session.raw(), olm_unpickle_session, pickle, key);
    return session;
}

std::string OlmSessionHolder::pickle(const PickleKey& key) const
{
    return pickleWith(raw(), olm_pickle_session_length(raw()), olm_pickle_session, key);
}

std::string OlmSessionHolder::sessionId() const
{
    return readOut(raw(), olm_session_id_length(raw()),
                   [&](std::uint8_t* out, std::size_t size) { return olm_session_id(raw(), out, size); });
}

bool OlmSessionHolder::matchesInbound(const std::string& theirIdentityKey, const std::string& preKeyMessage) const
{
    WipedBuffer message(preKeyMessage);
    return checked(raw(),
                   olm_matches_inbound_session_from(raw(), theirIdentityKey.data(), theirIdentityKey.size(),
                                                    message.data(), message.size()),
                   OlmStep::olmMessage)
           == 1;
}

bool OlmSessionHolder::hasReceivedMessage() const
{
    return olm_session_has_received_message(raw()) != 0;
}

OlmMessage OlmSessionHolder::encrypt(std::string_view plaintext)
{
    ::OlmSession* session = raw();
    const auto type = static_cast<int>(checked(session, olm_encrypt_message_type(session)));
    WipedBuffer random = randomBuffer(olm_encrypt_random_length(session));
    std::string body = readOut(session, olm_encrypt_message_length(session, plaintext.size()),
                               [&](std::uint8_t* out, std::size_t size) {
                                   return olm_encrypt(session, plaintext.data(), plaintext.size(), random.data(),
                                                      random.size(), out, size);
                               });
    return {type, std::move(body)};
}

std::string OlmSessionHolder::decrypt(const OlmMessage& message)
{
    checkType(message);
    ::OlmSession* session = raw();
    const auto type = static_cast<std::size_t>(message.type);
    // Both calls decode the message in place, so each gets its own copy.
    WipedBuffer measured(message.body);
    const std::size_t maxLength =
        checked(session, olm_decrypt_max_plaintext_length(session, type, measured.data(), measured.size()),
                OlmStep::olmMessage);
    WipedBuffer ciphertext(message.body);
    return readOut(
        session, maxLength,
        [&](std::uint8_t* out, std::size_t size) {
            return olm_decrypt(session, type, ciphertext.data(), ciphertext.size(), out, size);
        },
        OlmStep::olmMessage);
}

} // namespace tessaly::platform::matrix::crypto
