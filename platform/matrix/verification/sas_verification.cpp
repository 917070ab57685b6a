#include "platform/matrix/verification/sas_verification.h"

#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/olm_error.h"
#include "platform/matrix/verification/verification_cancel.h"
#include "platform/matrix/verification/verification_events.h"
#include "platform/matrix/verification/verification_failure.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <utility>

namespace tessaly::platform::matrix::verification {
namespace {

using Json = nlohmann::ordered_json;
namespace code = cancel_code;

constexpr std::string_view kKeyAgreement = "curve25519-hkdf-sha256";
constexpr std::string_view kHash = "sha256";
// In order of preference.
constexpr std::array<std::string_view, 2> kMacs = {"hkdf-hmac-sha256.v2", "hkdf-hmac-sha256"};
constexpr std::array<std::string_view, 2> kSasMethods = {"decimal", "emoji"};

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

std::string commitmentOver(std::string_view publicKey, const Json& startContent)
{
    try {
        return sasCommitment(publicKey, startContent);
    } catch (const std::invalid_argument&) {
        throw VerificationFailure{code::invalidMessage, "the start has no canonical form"};
    }
}

// The key ids as the MAC of the key list covers them: sorted, comma-joined.
std::string keyListOf(std::vector<std::string> keyIds)
{
    std::sort(keyIds.begin(), keyIds.end());
    std::string list;
    for (const std::string& keyId : keyIds)
        list += (list.empty() ? "" : ",") + keyId;
    return list;
}

} // namespace

SasVerification::SasVerification(SasVerificationSetup setup)
    : setup_(std::move(setup))
{
}

VerificationMessage SasVerification::start()
{
    VerificationMessage start = setup_.transport.wrap(
        event::start, {{"from_device", setup_.us.deviceId},
                       {"method", method::sas},
                       {"key_agreement_protocols", texts(std::array{kKeyAgreement})},
                       {"hashes", texts(std::array{kHash})},
                       {"message_authentication_codes", texts(kMacs)},
                       {"short_authentication_string", texts(kSasMethods)}});
    startContent_ = start.content;
    weStarted_ = true;
    state_ = State::started;
    return start;
}

void SasVerification::receiveStart(const Json& content)
{
    if (requiredText(content, "method") != method::sas)
        throw VerificationFailure{code::unknownMethod, "not m.sas.v1"};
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
        throw VerificationFailure{code::unknownMethod, "no common key agreement, hash, MAC or SAS method"};
    macName_ = *mac;
    macMethod_ = *sasMacMethod(macName_);
    commitment_ = commitmentOver(sas_.publicKey(), content);
    startContent_ = content;
    weStarted_ = false;
    state_ = State::offered;
}

VerificationMessage SasVerification::accept()
{
    state_ = State::accepted;
    return setup_.transport.wrap(event::accept, {{"method", method::sas},
                                                 {"key_agreement_protocol", kKeyAgreement},
                                                 {"hash", kHash},
                                                 {"message_authentication_code", macName_},
                                                 {"short_authentication_string", sasMethods_},
                                                 {"commitment", commitment_}});
}

VerificationMessages SasVerification::receive(std::string_view eventType, const Json& content)
{
    if (eventType == event::accept && weStarted_ && state_ == State::started)
        return onAccept(content);
    if (eventType == event::key && state_ == State::accepted)
        return onKey(content);
    if (eventType == event::mac && (state_ == State::keysExchanged || state_ == State::macSent) && !theirMacChecked_)
        return onMac(content);
    throw VerificationFailure{code::unexpectedMessage, "unexpected " + std::string(eventType)};
}

VerificationMessages SasVerification::onAccept(const Json& content)
{
    const std::string mac = requiredText(content, "message_authentication_code");
    const std::vector<std::string> shown = requiredTexts(content, "short_authentication_string");
    const bool methodKnown = !content.contains("method") || crypto::textOf(content, "method") == method::sas;
    const bool shownOffered = std::all_of(shown.begin(), shown.end(),
                                          [](const std::string& method) { return contains(kSasMethods, method); });
    if (!methodKnown || requiredText(content, "key_agreement_protocol") != kKeyAgreement ||
        requiredText(content, "hash") != kHash || !sasMacMethod(mac) || !shownOffered || !contains(shown, "decimal"))
        throw VerificationFailure{code::unknownMethod, "the accept chose what we did not offer"};
    commitment_ = requiredText(content, "commitment");
    macMethod_ = *sasMacMethod(mac);
    sasMethods_ = shown;
    state_ = State::accepted;
    return {setup_.transport.wrap(event::key, {{"key", sas_.publicKey()}})};
}

VerificationMessages SasVerification::onKey(const Json& content)
{
    const std::string theirKey = requiredText(content, "key");
    if (weStarted_ && commitmentOver(theirKey, startContent_) != commitment_)
        throw VerificationFailure{code::mismatchedCommitment, "the key does not match the commitment"};
    try {
        sas_.setTheirKey(theirKey);
    } catch (const crypto::OlmError&) {
        throw VerificationFailure{code::invalidMessage, "the key is no curve25519 key"};
    }
    showSas(theirKey);
    state_ = State::keysExchanged;
    if (weStarted_)
        return {};
    return {setup_.transport.wrap(event::key, {{"key", sas_.publicKey()}})};
}

void SasVerification::showSas(const std::string& theirPublicKey)
{
    const SasParty ours{setup_.us, sas_.publicKey()};
    const SasParty theirs{setup_.them, theirPublicKey};
    const std::string& transactionId = setup_.transport.transactionId();
    const std::string info = weStarted_ ? sasInfo(ours, theirs, transactionId) : sasInfo(theirs, ours, transactionId);
    sasBytes_ = sas_.generateBytes(info, std::max(kSasDecimalBytes, kSasEmojiBytes));
}

VerificationMessages SasVerification::onMac(const Json& content)
{
    const auto macs = content.find("mac");
    if (macs == content.end() || !macs->is_object())
        throw VerificationFailure{code::invalidMessage, "missing or malformed mac"};
    const std::string keys = requiredText(content, "keys");
    const std::string& transactionId = setup_.transport.transactionId();
    std::vector<std::string> keyIds;
    for (const auto& item : macs->items())
        keyIds.push_back(item.key());
    if (keys != sas_.calculateMac(keyListOf(std::move(keyIds)), sasKeyIdsMacInfo(setup_.them, setup_.us, transactionId),
                                  macMethod_))
        throw VerificationFailure{code::keyMismatch, "the MAC of the key list does not match"};
    // Their device key must be among the keys; of the others only the master
    // key we know for them proves anything.
    const std::string theirKeyId = "ed25519:" + setup_.them.deviceId;
    const std::string theirKey = setup_.theirKey ? setup_.theirKey() : std::string();
    const auto macMatches = [&](const std::string& keyId, const std::string& key) {
        const std::string expected =
            sas_.calculateMac(key, sasMacInfo(setup_.them, setup_.us, transactionId, keyId), macMethod_);
        return crypto::textOf(*macs, keyId.c_str()) == expected;
    };
    if (theirKey.empty() || !macMatches(theirKeyId, theirKey))
        throw VerificationFailure{code::keyMismatch, "the MAC of their device key does not match"};
    verifiedKeys_ = {theirKeyId};
    const std::string theirMaster = theirMasterKey();
    const std::string theirMasterId = "ed25519:" + theirMaster;
    if (!theirMaster.empty() && macs->contains(theirMasterId)) {
        if (!macMatches(theirMasterId, theirMaster))
            throw VerificationFailure{code::keyMismatch, "the MAC of their master key does not match"};
        verifiedKeys_.push_back(theirMasterId);
    }
    theirMacChecked_ = true;
    noteMacs();
    return {};
}

VerificationMessages SasVerification::confirm()
{
    if (state_ != State::keysExchanged)
        return {};
    const std::string& keyId = setup_.ourKeyId;
    const std::string& transactionId = setup_.transport.transactionId();
    const auto mac = [&](std::string_view input, const std::string& info) {
        return sas_.calculateMac(input, info, macMethod_);
    };
    Json macs = {{keyId, mac(setup_.ourKey, sasMacInfo(setup_.us, setup_.them, transactionId, keyId))}};
    std::vector<std::string> keyIds{keyId};
    if (const std::optional<MasterKeys> masters = setup_.masterKeys ? setup_.masterKeys() : std::nullopt;
        masters && masters->oursTrusted && !masters->ours.empty()) {
        const std::string masterId = "ed25519:" + masters->ours;
        macs[masterId] = mac(masters->ours, sasMacInfo(setup_.us, setup_.them, transactionId, masterId));
        keyIds.push_back(masterId);
    }
    VerificationMessages out{setup_.transport.wrap(
        event::mac, {{"mac", std::move(macs)},
                     {"keys", mac(keyListOf(std::move(keyIds)), sasKeyIdsMacInfo(setup_.us, setup_.them, transactionId))}})};
    state_ = State::macSent;
    noteMacs();
    return out;
}

std::string SasVerification::theirMasterKey() const
{
    const std::optional<MasterKeys> masters = setup_.masterKeys ? setup_.masterKeys() : std::nullopt;
    if (!masters)
        return {};
    return setup_.them.userId == setup_.us.userId ? masters->ours : masters->theirs;
}

void SasVerification::noteMacs()
{
    if (state_ == State::macSent && theirMacChecked_)
        state_ = State::macsExchanged;
}

std::optional<std::array<int, 7>> SasVerification::emoji() const
{
    if (sasBytes_.empty() || !agreed("emoji"))
        return std::nullopt;
    return sasEmojiIndices(sasBytes_);
}

std::optional<std::array<int, 3>> SasVerification::decimals() const
{
    if (sasBytes_.empty() || !agreed("decimal"))
        return std::nullopt;
    return sasDecimals(sasBytes_);
}

std::vector<std::string> SasVerification::verifiedKeys() const
{
    return state_ == State::macsExchanged ? verifiedKeys_ : std::vector<std::string>();
}

bool SasVerification::agreed(std::string_view sasMethod) const
{
    return contains(sasMethods_, sasMethod);
}

} // namespace tessaly::platform::matrix::verification
