#include "platform/matrix/crypto/megolm_sessions.h"

#include "platform/matrix/crypto/olm_support.h"

namespace tessaly::platform::matrix::crypto {
using namespace detail;

OutboundGroupSession::OutboundGroupSession()
    : handle_(allocate(olm_outbound_group_session_size(), olm_outbound_group_session,
                       [](::OlmOutboundGroupSession* session) { olm_clear_outbound_group_session(session); }))
{
}

OutboundGroupSession OutboundGroupSession::create()
{
    OutboundGroupSession session;
    ::OlmOutboundGroupSession* raw = session.handle_.get();
    WipedBuffer random = randomBuffer(olm_init_outbound_group_session_random_length(raw));
    checked(raw, olm_init_outbound_group_session(raw, random.data(), random.size()));
    return session;
}

OutboundGroupSession OutboundGroupSession::unpickle(const std::string& pickle, const PickleKey& key)
{
    OutboundGroupSession session;
    unpickleInto(session.handle_.get(), olm_unpickle_outbound_group_session, pickle, key);
    return session;
}

std::string OutboundGroupSession::pickle(const PickleKey& key) const
{
    ::OlmOutboundGroupSession* raw = handle_.get();
    return pickleWith(raw, olm_pickle_outbound_group_session_length(raw), olm_pickle_outbound_group_session, key);
}

std::string OutboundGroupSession::sessionId() const
{
    ::OlmOutboundGroupSession* raw = handle_.get();
    return readOut(raw, olm_outbound_group_session_id_length(raw),
                   [&](std::uint8_t* out, std::size_t size) { return olm_outbound_group_session_id(raw, out, size); });
}

std::string OutboundGroupSession::sessionKey() const
{
    ::OlmOutboundGroupSession* raw = handle_.get();
    return readOut(raw, olm_outbound_group_session_key_length(raw),
                   [&](std::uint8_t* out, std::size_t size) { return olm_outbound_group_session_key(raw, out, size); });
}

std::uint32_t OutboundGroupSession::messageIndex() const
{
    return olm_outbound_group_session_message_index(handle_.get());
}

std::string OutboundGroupSession::encrypt(std::string_view plaintext)
{
    ::OlmOutboundGroupSession* raw = handle_.get();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(plaintext.data());
    return readOut(raw, olm_group_encrypt_message_length(raw, plaintext.size()),
                   [&](std::uint8_t* out, std::size_t size) {
                       return olm_group_encrypt(raw, bytes, plaintext.size(), out, size);
                   });
}

InboundGroupSession::InboundGroupSession()
    : handle_(allocate(olm_inbound_group_session_size(), olm_inbound_group_session,
                       [](::OlmInboundGroupSession* session) { olm_clear_inbound_group_session(session); }))
{
}

InboundGroupSession InboundGroupSession::importKey(ImportCall import, const std::string& key)
{
    InboundGroupSession session;
    ::OlmInboundGroupSession* raw = session.handle_.get();
    WipedBuffer in(key);
    checked(raw, import(raw, in.data(), in.size()), OlmStep::sessionKey);
    return session;
}

InboundGroupSession InboundGroupSession::fromSessionKey(const std::string& sessionKey)
{
    return importKey(olm_init_inbound_group_session, sessionKey);
}

InboundGroupSession InboundGroupSession::fromExport(const std::string& exportedKey)
{
    return importKey(olm_import_inbound_group_session, exportedKey);
}

InboundGroupSession InboundGroupSession::unpickle(const std::string& pickle, const PickleKey& key)
{
    InboundGroupSession session;
    unpickleInto(session.handle_.get(), olm_unpickle_inbound_group_session, pickle, key);
    return session;
}

std::string InboundGroupSession::pickle(const PickleKey& key) const
{
    ::OlmInboundGroupSession* raw = handle_.get();
    return pickleWith(raw, olm_pickle_inbound_group_session_length(raw), olm_pickle_inbound_group_session, key);
}

std::string InboundGroupSession::sessionId() const
{
    ::OlmInboundGroupSession* raw = handle_.get();
    return readOut(raw, olm_inbound_group_session_id_length(raw),
                   [&](std::uint8_t* out, std::size_t size) { return olm_inbound_group_session_id(raw, out, size); });
}

std::uint32_t InboundGroupSession::firstKnownIndex() const
{
    return olm_inbound_group_session_first_known_index(handle_.get());
}

std::string InboundGroupSession::exportAt(std::uint32_t messageIndex) const
{
    ::OlmInboundGroupSession* raw = handle_.get();
    return readOut(raw, olm_export_inbound_group_session_length(raw), [&](std::uint8_t* out, std::size_t size) {
        return olm_export_inbound_group_session(raw, out, size, messageIndex);
    });
}

GroupPlaintext InboundGroupSession::decrypt(std::string_view ciphertext) const
{
    ::OlmInboundGroupSession* raw = handle_.get();
    // Both calls decode the message in place, so each gets its own copy.
    WipedBuffer measured(ciphertext);
    const std::size_t maxLength = checked(
        raw, olm_group_decrypt_max_plaintext_length(raw, measured.data(), measured.size()), OlmStep::groupMessage);
    WipedBuffer message(ciphertext);
    GroupPlaintext result;
    result.plaintext = readOut(
        raw, maxLength,
        [&](std::uint8_t* out, std::size_t size) {
            return olm_group_decrypt(raw, message.data(), message.size(), out, size, &result.messageIndex);
        },
        OlmStep::groupMessage);
    return result;
}

} // namespace tessaly::platform::matrix::crypto
