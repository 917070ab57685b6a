#include "platform/matrix/verification/sas_verification.h"

#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/olm_error.h"
#include "platform/matrix/verification/verification_cancel.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <utility>

namespace tessaly::platform::matrix::verification {
namespace {

using Json = nlohmann::ordered_json;
namespace code = cancel_code;

constexpr long long kTimeoutMs = 10 * 60 * 1000;
constexpr std::string_view kSas = "m.sas.v1";
constexpr std::string_view kKeyAgreement = "curve25519-hkdf-sha256";
constexpr std::string_view kHash = "sha256";
// In order of preference.
constexpr std::array<std::string_view, 2> kMacs = {"hkdf-hmac-sha256.v2", "hkdf-hmac-sha256"};
constexpr std::array<std::string_view, 2> kSasMethods = {"decimal", "emoji"};

namespace event {
constexpr std::string_view request = "m.key.verification.request";
constexpr std::string_view ready = "m.key.verification.ready";
constexpr std::string_view start = "m.key.verification.start";
constexpr std::string_view accept = "m.key.verification.accept";
constexpr std::string_view key = "m.key.verification.key";
constexpr std::string_view mac = "m.key.verification.mac";
constexpr std::string_view done = "m.key.verification.done";
constexpr std::string_view cancel = "m.key.verification.cancel";
} // namespace event

// Ends the verification with that code; thrown by the steps, caught in
// receive().
struct Failure {
    std::string_view code;
    std::string reason;
};

Failure malformed(const char* member)
{
    return {code::invalidMessage, std::string("missing or malformed ") + member};
}

std::string requiredText(const Json& content, const char* member)
{
    const auto it = content.find(member);
    if (it == content.end() || !it->is_string())
        throw malformed(member);
    return it->get<std::string>();
}

std::vector<std::string> requiredTexts(const Json& content, const char* member)
{
    const auto it = content.find(member);
    if (it == content.end() || !it->is_array() ||
        !std::all_of(it->begin(), it->end(), [](const Json& item) { return item.is_string(); }))
        throw malformed(member);
    return it->get<std::vector<std::string>>();
}

template <typename List>
bool contains(const List& list, std::string_view value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

Json texts(std::span<const std::string_view> values)
{
    Json out = Json::array();
    for (const std::string_view value : values)
        out.push_back(value);
    return out;
}

} // namespace

SasVerification::SasVerification(SasVerificationSetup setup)
    : setup_(std::move(setup))
    , lastActivity_(setup_.clock())
{
}

VerificationMessages SasVerification::request()
{
    if (!setup_.weRequest || state_ != State::requested || requestSeen_)
        return {};
    requestSeen_ = true;
    return {message(
        event::request,
        {{"from_device", setup_.us.deviceId}, {"methods", texts(std::array{kSas})}, {"timestamp", setup_.clock()}})};
}

VerificationMessages SasVerification::acceptRequest()
{
    if (setup_.weRequest || state_ != State::requested || !requestSeen_)
        return {};
    state_ = State::ready;
    return {message(event::ready, {{"from_device", setup_.us.deviceId}, {"methods", texts(std::array{kSas})}})};
}

VerificationMessages SasVerification::receive(std::string_view eventType, const Json& content)
{
    if (finished())
        return {};
    try {
        if (!content.is_object())
            throw Failure{code::invalidMessage, "the content is no object"};
        if (crypto::textOf(content, "transaction_id") != setup_.transactionId)
            throw Failure{code::unknownTransaction, "the message belongs to another transaction"};
        if (eventType == event::cancel) {
            state_ = State::cancelled;
            cancelCode_ = crypto::textOf(content, "code");
            cancelReason_ = crypto::textOf(content, "reason");
            return {};
        }
        lastActivity_ = setup_.clock();
        return dispatch(eventType, content);
    } catch (const Failure& failure) {
        return cancelWith(failure.code, failure.reason);
    }
}

VerificationMessages SasVerification::dispatch(std::string_view eventType, const Json& content)
{
    const bool weRequest = setup_.weRequest;
    if (eventType == event::request && !weRequest && state_ == State::requested && !requestSeen_)
        return onRequest(content);
    if (eventType == event::ready && weRequest && state_ == State::requested && requestSeen_)
        return onReady(content);
    // Older clients start without a request.
    if (eventType == event::start && !weRequest &&
        (state_ == State::ready || (state_ == State::requested && !requestSeen_)))
        return onStart(content);
    if (eventType == event::accept && weRequest && state_ == State::started)
        return onAccept(content);
    if (eventType == event::key && state_ == State::accepted)
        return onKey(content);
    if (eventType == event::mac && (state_ == State::keysExchanged || state_ == State::macSent) && !theirMacChecked_)
        return onMac(content);
    if (eventType == event::done && doneSent_)
        return onDone();
    throw Failure{code::unexpectedMessage, "unexpected " + std::string(eventType)};
}

void SasVerification::checkFromDevice(const Json& content) const
{
    if (requiredText(content, "from_device") != setup_.them.deviceId)
        throw Failure{code::invalidMessage, "the message names another device"};
}

void SasVerification::checkOffer(const Json& content) const
{
    checkFromDevice(content);
    if (!contains(requiredTexts(content, "methods"), kSas))
        throw Failure{code::unknownMethod, "no method we speak"};
}

VerificationMessages SasVerification::onRequest(const Json& content)
{
    checkOffer(content);
    const auto timestamp = content.find("timestamp");
    if (timestamp == content.end() || !timestamp->is_number_integer())
        throw malformed("timestamp");
    // The ten minutes run from when the request was made.
    lastActivity_ = std::min(lastActivity_, timestamp->get<long long>());
    requestSeen_ = true;
    return {};
}

VerificationMessages SasVerification::onReady(const Json& content)
{
    checkOffer(content);
    VerificationMessage start = message(event::start, {{"from_device", setup_.us.deviceId},
                                                       {"method", kSas},
                                                       {"key_agreement_protocols", texts(std::array{kKeyAgreement})},
                                                       {"hashes", texts(std::array{kHash})},
                                                       {"message_authentication_codes", texts(kMacs)},
                                                       {"short_authentication_string", texts(kSasMethods)}});
    startContent_ = start.content;
    state_ = State::started;
    return {std::move(start)};
}

VerificationMessages SasVerification::onStart(const Json& content)
{
    checkFromDevice(content);
    if (requiredText(content, "method") != kSas)
        throw Failure{code::unknownMethod, "not m.sas.v1"};
    const std::vector<std::string> protocols = requiredTexts(content, "key_agreement_protocols");
    const std::vector<std::string> hashes = requiredTexts(content, "hashes");
    const std::vector<std::string> macs = requiredTexts(content, "message_authentication_codes");
    const std::vector<std::string> shown = requiredTexts(content, "short_authentication_string");
    const auto mac = std::find_first_of(kMacs.begin(), kMacs.end(), macs.begin(), macs.end());
    for (const std::string_view method : kSasMethods) {
        if (contains(shown, method))
            sasMethods_.emplace_back(method);
    }
    if (!contains(protocols, kKeyAgreement) || !contains(hashes, kHash) || mac == kMacs.end() || !agreed("decimal"))
        throw Failure{code::unknownMethod, "no common key agreement, hash, MAC or SAS method"};
    macMethod_ = *sasMacMethod(*mac);
    std::string commitment;
    try {
        commitment = sasCommitment(sas_.publicKey(), content);
    } catch (const std::invalid_argument&) {
        throw Failure{code::invalidMessage, "the start has no canonical form"};
    }
    state_ = State::accepted;
    return {message(event::accept, {{"method", kSas},
                                    {"key_agreement_protocol", kKeyAgreement},
                                    {"hash", kHash},
                                    {"message_authentication_code", *mac},
                                    {"short_authentication_string", sasMethods_},
                                    {"commitment", commitment}})};
}

VerificationMessages SasVerification::onAccept(const Json& content)
{
    const std::string mac = requiredText(content, "message_authentication_code");
    const std::vector<std::string> shown = requiredTexts(content, "short_authentication_string");
    const bool methodKnown = !content.contains("method") || crypto::textOf(content, "method") == kSas;
    const bool shownOffered = std::all_of(shown.begin(), shown.end(),
                                          [](const std::string& method) { return contains(kSasMethods, method); });
    if (!methodKnown || requiredText(content, "key_agreement_protocol") != kKeyAgreement ||
        requiredText(content, "hash") != kHash || !sasMacMethod(mac) || !shownOffered || !contains(shown, "decimal"))
        throw Failure{code::unknownMethod, "the accept chose what we did not offer"};
    theirCommitment_ = requiredText(content, "commitment");
    macMethod_ = *sasMacMethod(mac);
    sasMethods_ = shown;
    state_ = State::accepted;
    return {message(event::key, {{"key", sas_.publicKey()}})};
}

VerificationMessages SasVerification::onKey(const Json& content)
{
    const std::string theirKey = requiredText(content, "key");
    const bool weStarted = setup_.weRequest;
    if (weStarted && sasCommitment(theirKey, startContent_) != theirCommitment_)
        throw Failure{code::mismatchedCommitment, "the key does not match the commitment"};
    try {
        sas_.setTheirKey(theirKey);
    } catch (const crypto::OlmError&) {
        throw Failure{code::invalidMessage, "the key is no curve25519 key"};
    }
    showSas(theirKey);
    state_ = State::keysExchanged;
    if (weStarted)
        return {};
    return {message(event::key, {{"key", sas_.publicKey()}})};
}

void SasVerification::showSas(const std::string& theirPublicKey)
{
    const SasParty ours{setup_.us, sas_.publicKey()};
    const SasParty theirs{setup_.them, theirPublicKey};
    const std::string info =
        setup_.weRequest ? sasInfo(ours, theirs, setup_.transactionId) : sasInfo(theirs, ours, setup_.transactionId);
    sasBytes_ = sas_.generateBytes(info, std::max(kSasDecimalBytes, kSasEmojiBytes));
}

VerificationMessages SasVerification::onMac(const Json& content)
{
    const auto macs = content.find("mac");
    if (macs == content.end() || !macs->is_object())
        throw malformed("mac");
    const std::string keys = requiredText(content, "keys");
    std::vector<std::string> keyIds;
    for (const auto& item : macs->items())
        keyIds.push_back(item.key());
    std::sort(keyIds.begin(), keyIds.end());
    std::string keyList;
    for (const std::string& keyId : keyIds)
        keyList += (keyList.empty() ? "" : ",") + keyId;
    if (keys != sas_.calculateMac(keyList, sasKeyIdsMacInfo(setup_.them, setup_.us, setup_.transactionId), macMethod_))
        throw Failure{code::keyMismatch, "the MAC of the key list does not match"};
    // Keys we do not know (their cross-signing key) prove nothing here; their
    // device key must be among them.
    const std::string theirKeyId = "ed25519:" + setup_.them.deviceId;
    const std::string expected = sas_.calculateMac(
        setup_.theirKey, sasMacInfo(setup_.them, setup_.us, setup_.transactionId, theirKeyId), macMethod_);
    if (crypto::textOf(*macs, theirKeyId.c_str()) != expected)
        throw Failure{code::keyMismatch, "the MAC of their device key does not match"};
    verifiedKeys_ = {theirKeyId};
    theirMacChecked_ = true;
    if (state_ != State::macSent)
        return {};
    return {doneMessage()};
}

VerificationMessages SasVerification::onDone()
{
    state_ = State::done;
    return {};
}

VerificationMessages SasVerification::confirm()
{
    if (state_ != State::keysExchanged)
        return {};
    const std::string& keyId = setup_.ourKeyId;
    const auto mac = [&](std::string_view input, const std::string& info) {
        return sas_.calculateMac(input, info, macMethod_);
    };
    VerificationMessages out{message(
        event::mac,
        {{"mac", {{keyId, mac(setup_.ourKey, sasMacInfo(setup_.us, setup_.them, setup_.transactionId, keyId))}}},
         {"keys", mac(keyId, sasKeyIdsMacInfo(setup_.us, setup_.them, setup_.transactionId))}})};
    state_ = State::macSent;
    if (theirMacChecked_)
        out.push_back(doneMessage());
    return out;
}

VerificationMessages SasVerification::mismatch()
{
    if (state_ != State::keysExchanged)
        return {};
    return cancelWith(code::mismatchedSas, "the user saw different short authentication strings");
}

VerificationMessages SasVerification::cancel()
{
    if (finished())
        return {};
    return cancelWith(code::user, "the user cancelled");
}

VerificationMessages SasVerification::checkTimeout()
{
    if (finished() || setup_.clock() - lastActivity_ < kTimeoutMs)
        return {};
    return cancelWith(code::timeout, "no answer within ten minutes");
}

std::optional<std::array<int, 7>> SasVerification::emoji() const
{
    if (sasBytes_.empty() || state_ == State::cancelled || !agreed("emoji"))
        return std::nullopt;
    return sasEmojiIndices(sasBytes_);
}

std::optional<std::array<int, 3>> SasVerification::decimals() const
{
    if (sasBytes_.empty() || state_ == State::cancelled || !agreed("decimal"))
        return std::nullopt;
    return sasDecimals(sasBytes_);
}

std::vector<std::string> SasVerification::verifiedKeys() const
{
    return state_ == State::done ? verifiedKeys_ : std::vector<std::string>();
}

bool SasVerification::agreed(std::string_view sasMethod) const
{
    return contains(sasMethods_, sasMethod);
}

VerificationMessage SasVerification::doneMessage()
{
    doneSent_ = true;
    return message(event::done, Json::object());
}

VerificationMessage SasVerification::message(std::string_view eventType, Json content)
{
    content["transaction_id"] = setup_.transactionId;
    lastActivity_ = setup_.clock();
    return {std::string(eventType), std::move(content)};
}

VerificationMessages SasVerification::cancelWith(std::string_view code, std::string reason)
{
    state_ = State::cancelled;
    cancelCode_ = code;
    cancelReason_ = std::move(reason);
    return {message(event::cancel, {{"code", code}, {"reason", cancelReason_}})};
}

} // namespace tessaly::platform::matrix::verification
