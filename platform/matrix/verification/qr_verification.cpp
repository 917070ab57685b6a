#include "platform/matrix/verification/qr_verification.h"

#include "platform/crypto/secure_random.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/unpadded_base64.h"
#include "platform/matrix/verification/verification_cancel.h"
#include "platform/matrix/verification/verification_failure.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <tuple>
#include <utility>

namespace tessaly::platform::matrix::verification {
namespace {

using Json = nlohmann::ordered_json;
namespace code = cancel_code;

constexpr long long kTimeoutMs = 10 * 60 * 1000;
constexpr qsizetype kSecretBytes = 16;

VerificationFailure keyMismatch(std::string reason)
{
    return {code::keyMismatch, std::move(reason)};
}

bool sameSecret(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

QrVerification::QrVerification(QrVerificationSetup setup)
    : setup_(std::move(setup))
    , lastActivity_(setup_.clock())
{
    shown_ = makeCode();
}

std::optional<std::vector<std::uint8_t>> QrVerification::qrCode() const
{
    if (!shown_)
        return std::nullopt;
    return shown_->bytes;
}

bool QrVerification::agreed(std::string_view ourMethod, std::string_view theirMethod) const
{
    const auto offers = [](const std::vector<std::string>& methods, std::string_view method) {
        return std::find(methods.begin(), methods.end(), method) != methods.end();
    };
    return offers(setup_.ourMethods, ourMethod) && offers(setup_.theirMethods, theirMethod) &&
        offers(setup_.ourMethods, method::reciprocate) && offers(setup_.theirMethods, method::reciprocate);
}

QrVerifiedKey QrVerification::masterKey(const std::string& userId, const std::string& key) const
{
    return {QrVerifiedKey::Kind::master, userId, "ed25519:" + key, key};
}

QrVerifiedKey QrVerification::theirDevice() const
{
    return {QrVerifiedKey::Kind::device, setup_.them.userId, "ed25519:" + setup_.them.deviceId,
            setup_.theirDeviceKey};
}

std::optional<QrVerification::Shown> QrVerification::makeCode() const
{
    const std::string& master = setup_.ourMasterKey;
    if (!agreed(method::qrShow, method::qrScan) || master.empty())
        return std::nullopt;

    // The code vouches for its second key: the scanner proves with the secret
    // that it saw the code, and the second key is what it checked against its own.
    QrCodeData data{.transactionId = setup_.transactionId};
    QrVerifiedKey vouched;
    if (!sameUser()) {
        // A master key we do not trust ourselves is nothing to vouch for.
        if (!setup_.ourMasterKeyTrusted)
            return std::nullopt;
        data.mode = QrCodeMode::verifyingAnotherUser;
        data.firstKey = master;
        data.secondKey = setup_.theirMasterKey;
        vouched = masterKey(setup_.them.userId, setup_.theirMasterKey);
    } else if (setup_.ourMasterKeyTrusted) {
        data.mode = QrCodeMode::selfTrusted;
        data.firstKey = master;
        data.secondKey = setup_.theirDeviceKey;
        vouched = theirDevice();
    } else {
        data.mode = QrCodeMode::selfUntrusted;
        data.firstKey = setup_.ourDeviceKey;
        data.secondKey = master;
        vouched = masterKey(setup_.us.userId, master);
    }
    // A key we have not fetched yet.
    if (data.firstKey.empty() || data.secondKey.empty())
        return std::nullopt;
    const QByteArray random = platform::crypto::randomBytes(kSecretBytes);
    std::string secret(random.constData(), std::size_t(random.size()));
    data.sharedSecret = crypto::encodeUnpaddedBase64(secret);
    return Shown{encodeQrCode(data), std::move(secret), std::move(vouched)};
}

QrVerifiedKey QrVerification::checkScanned(const QrCodeData& scanned) const
{
    if (scanned.transactionId != setup_.transactionId)
        throw keyMismatch("the code belongs to another verification");
    const bool forAnotherUser = scanned.mode == QrCodeMode::verifyingAnotherUser;
    if (forAnotherUser == sameUser())
        throw keyMismatch("the code's mode does not fit whose devices these are");
    const std::string& master = setup_.ourMasterKey;
    // Modes 0 and 2 ask us to vouch for our master key.
    if (scanned.mode != QrCodeMode::selfTrusted && !setup_.ourMasterKeyTrusted)
        throw keyMismatch("this device does not trust its own master key");
    switch (scanned.mode) {
    case QrCodeMode::verifyingAnotherUser:
        if (scanned.firstKey != setup_.theirMasterKey)
            throw keyMismatch("the code shows another master key for the other user");
        if (scanned.secondKey != master)
            throw keyMismatch("the code shows another master key for us");
        return masterKey(setup_.them.userId, setup_.theirMasterKey);
    case QrCodeMode::selfTrusted:
        if (scanned.firstKey != master)
            throw keyMismatch("the code shows another master key");
        if (scanned.secondKey != setup_.ourDeviceKey)
            throw keyMismatch("the code shows another key for this device");
        return masterKey(setup_.us.userId, master);
    case QrCodeMode::selfUntrusted:
        if (scanned.firstKey != setup_.theirDeviceKey)
            throw keyMismatch("the code shows another key for the other device");
        if (scanned.secondKey != master)
            throw keyMismatch("the code shows another master key");
        return theirDevice();
    }
    throw keyMismatch("unknown mode");
}

VerificationMessages QrVerification::scanned(std::span<const std::uint8_t> bytes)
{
    if (state_ != State::ready || !agreed(method::qrScan, method::qrShow))
        return {};
    QrCodeData scannedCode;
    try {
        scannedCode = decodeQrCode(bytes);
    } catch (const QrCodeError& error) {
        // Perhaps another code in view; the user may scan again.
        scanError_ = error.what();
        return {};
    }
    scanError_.clear();
    try {
        pending_ = checkScanned(scannedCode);
    } catch (const VerificationFailure& failure) {
        return cancelWith(failure.code, failure.reason);
    }
    state_ = State::waitingForConfirmation;
    return {message(event::start, {{"from_device", setup_.us.deviceId},
                                   {"method", method::reciprocate},
                                   {"secret", scannedCode.sharedSecret}})};
}

VerificationMessages QrVerification::receive(std::string_view eventType, const Json& content)
{
    if (finished())
        return {};
    try {
        if (!content.is_object())
            throw VerificationFailure{code::invalidMessage, "the content is no object"};
        if (crypto::textOf(content, "transaction_id") != setup_.transactionId)
            throw VerificationFailure{code::unknownTransaction, "the message belongs to another transaction"};
        if (eventType == event::cancel) {
            state_ = State::cancelled;
            cancelCode_ = crypto::textOf(content, "code");
            cancelReason_ = crypto::textOf(content, "reason");
            return {};
        }
        lastActivity_ = setup_.clock();
        return dispatch(eventType, content);
    } catch (const VerificationFailure& failure) {
        return cancelWith(failure.code, failure.reason);
    }
}

VerificationMessages QrVerification::dispatch(std::string_view eventType, const Json& content)
{
    if (eventType == event::start && shown_) {
        if (crypto::textOf(content, "method") != method::reciprocate)
            throw VerificationFailure{code::unknownMethod, "not m.reciprocate.v1"};
        if (state_ == State::ready)
            return onStart(content);
        // Both scanned at once: the start of the smaller user and device id stands.
        if (state_ == State::waitingForConfirmation)
            return weWinStartGlare() ? VerificationMessages() : onStart(content);
    }
    if (eventType == event::done && (state_ == State::waitingForDone || state_ == State::waitingForConfirmation))
        return onDone();
    throw VerificationFailure{code::unexpectedMessage, "unexpected " + std::string(eventType)};
}

bool QrVerification::weWinStartGlare() const
{
    return std::tie(setup_.us.userId, setup_.us.deviceId) < std::tie(setup_.them.userId, setup_.them.deviceId);
}

VerificationMessages QrVerification::onStart(const Json& content)
{
    if (crypto::textOf(content, "from_device") != setup_.them.deviceId)
        throw VerificationFailure{code::invalidMessage, "the message names another device"};
    const std::optional<std::string> secret = crypto::decodeBase64(crypto::textOf(content, "secret"));
    if (!secret || secret->empty())
        throw VerificationFailure{code::invalidMessage, "missing or malformed secret"};
    if (!sameSecret(*secret, shown_->secret))
        throw keyMismatch("the secret does not match our code");
    pending_ = shown_->vouched;
    state_ = State::confirmingScan;
    return {};
}

VerificationMessages QrVerification::onDone()
{
    const bool weScanned = state_ == State::waitingForConfirmation;
    state_ = State::done;
    if (!weScanned)
        return {};
    return {message(event::done, Json::object())};
}

VerificationMessages QrVerification::confirmScanned()
{
    if (state_ != State::confirmingScan)
        return {};
    state_ = State::waitingForDone;
    return {message(event::done, Json::object())};
}

VerificationMessages QrVerification::cancel()
{
    if (finished())
        return {};
    return cancelWith(code::user, "the user cancelled");
}

VerificationMessages QrVerification::checkTimeout()
{
    if (finished() || setup_.clock() - lastActivity_ < kTimeoutMs)
        return {};
    return cancelWith(code::timeout, "no answer within ten minutes");
}

std::optional<QrVerifiedKey> QrVerification::verifiedKey() const
{
    return state_ == State::done ? pending_ : std::nullopt;
}

VerificationMessage QrVerification::message(std::string_view eventType, Json content)
{
    content["transaction_id"] = setup_.transactionId;
    lastActivity_ = setup_.clock();
    return {std::string(eventType), std::move(content)};
}

VerificationMessages QrVerification::cancelWith(std::string_view code, std::string reason)
{
    state_ = State::cancelled;
    cancelCode_ = code;
    cancelReason_ = std::move(reason);
    return {message(event::cancel, {{"code", code}, {"reason", cancelReason_}})};
}

} // namespace tessaly::platform::matrix::verification
