/*
 * Drives one verification as a state machine: received events and user actions check state_, may
 * move it, and return the messages to send. Events enter through receive, which opens the envelope
 * and turns a thrown VerificationFailure into a cancel, and go on to dispatch, which picks a
 * handler. The method steps run in sas_ and qr_; afterSasStep and afterQrStep map their states
 * onto state_. Nothing runs by itself, so the caller must send what is returned and call
 * checkTimeout. Once state_ is done or error, nothing more is sent.
 */
#include "platform/matrix/verification/verification_request.h"

#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/verification/verification_cancel.h"
#include "platform/matrix/verification/verification_events.h"
#include "platform/matrix/verification/verification_failure.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace tessaly::platform::matrix::verification {
namespace {

using Json = nlohmann::ordered_json;
namespace code = cancel_code;

constexpr long long kRequestTimeoutMs = 10 * 60 * 1000;

bool speaks(const std::vector<std::string>& methods, std::string_view method)
{
    return std::find(methods.begin(), methods.end(), method) != methods.end();
}

} // namespace

std::string_view stateName(VerificationState state)
{
    switch (state) {
    case VerificationState::waitingAccept:
        return "waitingAccept";
    case VerificationState::askAccept:
        return "askAccept";
    case VerificationState::askChoice:
        return "askChoice";
    case VerificationState::waitingKeys:
        return "waitingKeys";
    case VerificationState::askSas:
        return "askSas";
    case VerificationState::waitingSas:
        return "waitingSas";
    case VerificationState::waitDone:
        return "waitDone";
    case VerificationState::showQRSuccess:
        return "showQRSuccess";
    case VerificationState::confirmQRScan:
        return "confirmQRScan";
    case VerificationState::done:
        return "done";
    case VerificationState::error:
        break;
    }
    return "error";
}

VerificationMessage cancelMessage(const VerificationTransport& transport, std::string_view code,
                                  std::string_view reason)
{
    return transport.wrap(event::cancel, {{"code", code}, {"reason", reason}});
}

// The clock is read from setup_ because the parameter has been moved from by then, which relies on
// setup_ being declared before lastActivity_. An empty clock makes std::function throw
// std::bad_function_call here.
VerificationRequest::VerificationRequest(VerificationRequestSetup setup, VerificationState state, bool weRequested)
    : setup_(std::move(setup))
    , state_(state)
    , weRequested_(weRequested)
    , lastActivity_(setup_.clock())
{
}

VerificationRequest::VerificationRequest(VerificationRequest&&) noexcept = default;
VerificationRequest& VerificationRequest::operator=(VerificationRequest&&) noexcept = default;
VerificationRequest::~VerificationRequest() = default;

VerificationRequest VerificationRequest::outgoing(VerificationRequestSetup setup)
{
    return {std::move(setup), VerificationState::waitingAccept, true};
}

// No ready comes to fill in theirDeviceId, so the setup must name the device; startSas sends
// nothing while it is empty.
VerificationRequest VerificationRequest::withoutRequest(VerificationRequestSetup setup)
{
    VerificationRequest request(std::move(setup), VerificationState::askChoice, true);
    // Makes afterSasStep go straight to done once both MACs are through, with no done message.
    request.requested_ = false;
    return request;
}

// firstSeen_ is still false, so accept does nothing until receive has taken a request or a start.
VerificationRequest VerificationRequest::incoming(VerificationRequestSetup setup)
{
    return {std::move(setup), VerificationState::askAccept, false};
}

VerificationMessages VerificationRequest::receive(std::string_view type, const Json& content)
{
    if (finished())
        return {};
    try {
        if (!content.is_object())
            throw VerificationFailure{code::invalidMessage, "the content is no object"};
        // What the transport does not open is dropped without a cancel, whereas a message with
        // another transaction id ends this verification.
        const std::optional<VerificationEnvelope> envelope = setup_.transport.open(type, content);
        if (!envelope)
            return {};
        if (envelope->transactionId != setup_.transport.transactionId())
            throw VerificationFailure{code::unknownTransaction, "the message belongs to another transaction"};
        // Handled before dispatch, so a cancel is taken in every unfinished state and is not
        // answered with one of ours.
        if (envelope->eventType == event::cancel) {
            state_ = VerificationState::error;
            cancelCode_ = crypto::textOf(content, "code");
            cancelReason_ = crypto::textOf(content, "reason");
            return {};
        }
        // Set before dispatch because onRequest may move it back to the time of the request.
        lastActivity_ = setup_.clock();
        return dispatch(envelope->eventType, content);
    } catch (const VerificationFailure& failure) {
        return cancelWith(failure.code, failure.reason);
    }
}

// The order of the tests matters: a reciprocate start must be tried on the QR flow first, since
// the SAS start test would also match it in askChoice. What fits no test cancels the verification,
// for example a second ready.
VerificationMessages VerificationRequest::dispatch(const std::string& eventType, const Json& content)
{
    const bool first = !weRequested_ && !firstSeen_;
    if (eventType == event::request && first)
        return onRequest(content);
    if (eventType == event::ready && weRequested_ && state_ == VerificationState::waitingAccept)
        return onReady(content);
    const bool reciprocate = eventType == event::start && crypto::textOf(content, "method") == method::reciprocate;
    if (qr_ && ((reciprocate && (state_ == VerificationState::askChoice ||
                                 state_ == VerificationState::showQRSuccess)) ||
                (qrStarted_ && eventType == event::done)))
        return onQrMessage(eventType, content);
    // In waitingKeys a start counts only while our own start is unanswered: both sides started at
    // once, and onStart settles whose start goes on.
    if (eventType == event::start && (first || state_ == VerificationState::askChoice ||
                                      (state_ == VerificationState::waitingKeys && sas_ && sas_->weStarted() &&
                                       sas_->state() == SasVerification::State::started)))
        return onStart(content);
    if (eventType == event::done && state_ == VerificationState::waitDone)
        return onDone();
    // These four types had their turn above, so one that gets this far came at the wrong time and
    // must not reach the SAS method.
    if (sas_ && eventType != event::request && eventType != event::ready && eventType != event::start &&
        eventType != event::done)
        return onMethodMessage(eventType, content);
    throw VerificationFailure{code::unexpectedMessage, "unexpected " + eventType};
}

// Pins the other device: the first from_device fills an empty theirDeviceId, and each later
// request, ready or start must name the same one.
void VerificationRequest::checkFromDevice(const Json& content)
{
    const std::string fromDevice = requiredText(content, "from_device");
    if (setup_.theirDeviceId.empty())
        setup_.theirDeviceId = fromDevice;
    else if (fromDevice != setup_.theirDeviceId)
        throw VerificationFailure{code::invalidMessage, "the message names another device"};
}

// One shared method is enough. Their list is kept whole, since startSas and offerQr look up
// methods in it later.
void VerificationRequest::checkOffer(const Json& content)
{
    checkFromDevice(content);
    theirMethods_ = requiredTexts(content, "methods");
    if (!std::any_of(theirMethods_.begin(), theirMethods_.end(),
                     [this](const std::string& method) { return speaks(setup_.methods, method); }))
        throw VerificationFailure{code::unknownMethod, "no method we speak"};
}

VerificationMessages VerificationRequest::onRequest(const Json& content)
{
    checkOffer(content);
    firstSeen_ = true;
    // In a room the request's time is the event's, which the caller checked.
    if (!setup_.transport.inRoom()) {
        const auto timestamp = content.find("timestamp");
        if (timestamp == content.end() || !timestamp->is_number_integer())
            throw VerificationFailure{code::invalidMessage, "missing or malformed timestamp"};
        // The ten minutes run from when the request was made.
        lastActivity_ = std::min(lastActivity_, timestamp->get<long long>());
    }
    return {};
}

VerificationMessages VerificationRequest::onReady(const Json& content)
{
    checkOffer(content);
    state_ = VerificationState::askChoice;
    offerQr();
    return {};
}

// Both sides offered a QR way: the QR method stands by next to SAS.
void VerificationRequest::offerQr()
{
    if (!setup_.qr || !speaks(setup_.methods, method::reciprocate) || !speaks(theirMethods_, method::reciprocate))
        return;
    try {
        // Their device key is read once, here, so one learned later does not reach qr_; the SAS
        // method gets a lookup function instead.
        qr_ = std::make_unique<QrVerification>(QrVerificationSetup{
            .us = setup_.us,
            .ourDeviceKey = setup_.ourKey,
            .them = {setup_.theirUserId, setup_.theirDeviceId},
            .theirDeviceKey = setup_.theirDeviceKey ? setup_.theirDeviceKey(setup_.theirDeviceId) : std::string(),
            .ourMasterKey = setup_.qr->ours,
            .ourMasterKeyTrusted = setup_.qr->oursTrusted,
            .theirMasterKey = setup_.qr->theirs,
            .ourMethods = setup_.methods,
            .theirMethods = theirMethods_,
            .transactionId = setup_.transport.transactionId(),
            .clock = setup_.clock,
        });
    } catch (const QrCodeError&) {
        // A key that is no 32-byte key: SAS remains.
        qr_.reset();
    }
}

// The QR flow speaks in to-device terms; in a room its messages carry the
// reference instead of the transaction id.
VerificationMessages VerificationRequest::onQrMessage(const std::string& eventType, const Json& content)
{
    Json asToDevice = content;
    asToDevice.erase("m.relates_to");
    asToDevice["transaction_id"] = setup_.transport.transactionId();
    // Set before the QR step runs, so that a later done is routed to qr_ and verifiedKeys reads
    // the QR result.
    qrStarted_ = qrStarted_ || eventType == event::start;
    return afterQrStep(qr_->receive(eventType, asToDevice));
}

VerificationMessages VerificationRequest::afterQrStep(VerificationMessages out)
{
    VerificationMessages wrapped;
    for (VerificationMessage& message : out) {
        message.content.erase("transaction_id");
        wrapped.push_back(setup_.transport.wrap(message.eventType, std::move(message.content)));
        // Only the content was moved away, so eventType can still be read. This notes a start that
        // we send ourselves.
        qrStarted_ = qrStarted_ || message.eventType == event::start;
    }
    using Qr = QrVerification::State;
    switch (qr_->state()) {
    // If the QR flow is still ready after a scan, state_ stays askChoice, and the user can scan
    // again or start SAS.
    case Qr::ready:
        break;
    case Qr::waitingForConfirmation:
        state_ = VerificationState::showQRSuccess;
        break;
    case Qr::confirmingScan:
        state_ = VerificationState::confirmQRScan;
        break;
    case Qr::waitingForDone:
        state_ = VerificationState::waitDone;
        break;
    case Qr::done:
        state_ = VerificationState::done;
        break;
    case Qr::cancelled:
        // Copied from qr_ rather than set through cancelWith, which would build a cancel message
        // besides what the QR step returned.
        state_ = VerificationState::error;
        cancelCode_ = qr_->cancelCode();
        cancelReason_ = qr_->cancelReason();
        break;
    }
    return sent(std::move(wrapped));
}

VerificationMessages VerificationRequest::scanQrCode(std::span<const std::uint8_t> bytes)
{
    if (!qr_ || state_ != VerificationState::askChoice)
        return {};
    return afterQrStep(qr_->scanned(bytes));
}

VerificationMessages VerificationRequest::confirmQrScan()
{
    if (state_ != VerificationState::confirmQRScan)
        return {};
    return afterQrStep(qr_->confirmScanned());
}

std::optional<std::vector<std::uint8_t>> VerificationRequest::qrCode() const
{
    if (!qr_ || state_ != VerificationState::askChoice)
        return std::nullopt;
    return qr_->qrCode();
}

std::string VerificationRequest::qrScanError() const
{
    return qr_ ? qr_->scanError() : std::string();
}

// When both sides start at once, the start of the smaller user id (or device
// id, for one user) goes on.
bool VerificationRequest::theyWinStartRace() const
{
    // User ids are compared first, device ids only when those are equal. If we are @b and they are
    // @a, their start wins; for one user, their device AAA beats our BBB.
    return std::tie(setup_.theirUserId, setup_.theirDeviceId) < std::tie(setup_.us.userId, setup_.us.deviceId);
}

// Takes a first start without request, a start after ready, or their half of a race.
// checkFromDevice must run before the race test and newSas, as both use theirDeviceId.
VerificationMessages VerificationRequest::onStart(const Json& content)
{
    const bool first = !weRequested_ && !firstSeen_;
    checkFromDevice(content);
    // We win the race, so their start is dropped and sas_ keeps waiting for the accept. If they
    // win, newSas below replaces our started sas_ and we answer theirs.
    if (state_ == VerificationState::waitingKeys && !theyWinStartRace())
        return {};
    if (!first && !speaks(setup_.methods, requiredText(content, "method")))
        throw VerificationFailure{code::unknownMethod, "a method we did not offer"};
    newSas();
    sas_->receiveStart(content);
    if (first) {
        // Started without a request: the user accepts the start itself.
        firstSeen_ = true;
        // From here accept answers with the SAS accept instead of a ready; state_ stays askAccept
        // until then.
        requested_ = false;
        return {};
    }
    state_ = VerificationState::waitingKeys;
    return sent({sas_->accept()});
}

VerificationMessages VerificationRequest::onMethodMessage(const std::string& eventType, const Json& content)
{
    return afterSasStep(sas_->receive(eventType, content));
}

VerificationMessages VerificationRequest::onDone()
{
    state_ = VerificationState::done;
    return {};
}

void VerificationRequest::newSas()
{
    // Captures copies and not this: the request can be moved, which would leave sas_ with a
    // pointer to the old object.
    auto theirKey = [lookup = setup_.theirDeviceKey, deviceId = setup_.theirDeviceId] {
        return lookup ? lookup(deviceId) : std::string();
    };
    sas_ = std::make_unique<SasVerification>(SasVerificationSetup{
        .us = setup_.us,
        .ourKeyId = "ed25519:" + setup_.us.deviceId,
        .ourKey = setup_.ourKey,
        .them = {setup_.theirUserId, setup_.theirDeviceId},
        .theirKey = std::move(theirKey),
        .transport = setup_.transport,
        .masterKeys = setup_.masterKeys,
    });
}

VerificationMessages VerificationRequest::afterSasStep(VerificationMessages out)
{
    using Sas = SasVerification::State;
    switch (sas_->state()) {
    case Sas::keysExchanged:
        state_ = VerificationState::askSas;
        break;
    case Sas::macSent:
        state_ = VerificationState::waitingSas;
        break;
    case Sas::macsExchanged:
        if (!requested_) {
            state_ = VerificationState::done;
        } else if (!doneSent_) {
            // Our done goes out once, placed behind a MAC that out may already hold; their done
            // then leads to onDone.
            doneSent_ = true;
            out.push_back(setup_.transport.wrap(event::done, Json::object()));
            state_ = VerificationState::waitDone;
        }
        break;
    default:
        state_ = VerificationState::waitingKeys;
        break;
    }
    return sent(std::move(out));
}

// Without a request, onStart created sas_ when it cleared requested_, so sas_ is there to answer.
// With one, offerQr can rely on the methods that onRequest stored.
VerificationMessages VerificationRequest::accept()
{
    if (weRequested_ || state_ != VerificationState::askAccept || !firstSeen_)
        return {};
    if (!requested_) {
        state_ = VerificationState::waitingKeys;
        return sent({sas_->accept()});
    }
    state_ = VerificationState::askChoice;
    offerQr();
    return sent({setup_.transport.wrap(event::ready,
                                       {{"from_device", setup_.us.deviceId}, {"methods", setup_.methods}})});
}

VerificationMessages VerificationRequest::startSas()
{
    // theirMethods_ is filled from a request or ready, so without either there is no list to test.
    const bool theyOffer = !requested_ || speaks(theirMethods_, method::sas);
    if (state_ != VerificationState::askChoice || !theyOffer || setup_.theirDeviceId.empty())
        return {};
    newSas();
    state_ = VerificationState::waitingKeys;
    return sent({sas_->start()});
}

VerificationMessages VerificationRequest::confirm()
{
    if (state_ != VerificationState::askSas)
        return {};
    return afterSasStep(sas_->confirm());
}

// This ends our side too: state_ becomes error, so a MAC that arrives later is ignored.
VerificationMessages VerificationRequest::mismatch()
{
    if (state_ != VerificationState::askSas)
        return {};
    return cancelWith(code::mismatchedSas, "the user saw different short authentication strings");
}

VerificationMessages VerificationRequest::cancel()
{
    if (finished())
        return {};
    return cancelWith(code::user, "the user cancelled");
}

VerificationMessages VerificationRequest::cancelWithCode(std::string_view code)
{
    if (finished())
        return {};
    return cancelWith(code, std::string(code));
}

VerificationMessages VerificationRequest::checkTimeout()
{
    // After 599999 ms of silence nothing happens; at 600000 the cancel goes out.
    if (finished() || setup_.clock() - lastActivity_ < kRequestTimeoutMs)
        return {};
    return cancelWith(code::timeout, "no answer within ten minutes");
}

std::optional<std::array<int, 7>> VerificationRequest::emoji() const
{
    if (!sas_ || state_ == VerificationState::error)
        return std::nullopt;
    return sas_->emoji();
}

std::optional<std::array<int, 3>> VerificationRequest::decimals() const
{
    if (!sas_ || state_ == VerificationState::error)
        return std::nullopt;
    return sas_->decimals();
}

std::vector<std::string> VerificationRequest::verifiedKeys() const
{
    if (state_ != VerificationState::done)
        return {};
    // qrStarted_ is set only where qr_ exists, so no null test is needed.
    if (qrStarted_) {
        const std::optional<QrVerifiedKey> key = qr_->verifiedKey();
        return key ? std::vector<std::string>{key->keyId} : std::vector<std::string>();
    }
    return sas_ ? sas_->verifiedKeys() : std::vector<std::string>();
}

// Sending counts as activity and restarts the ten minutes; an empty result does not.
VerificationMessages VerificationRequest::sent(VerificationMessages messages)
{
    if (!messages.empty())
        lastActivity_ = setup_.clock();
    return messages;
}

// The message is built from cancelReason_ because reason has been moved from by then. cancelCode_
// keeps its own copy of the code.
VerificationMessages VerificationRequest::cancelWith(std::string_view code, std::string reason)
{
    state_ = VerificationState::error;
    cancelCode_ = code;
    cancelReason_ = std::move(reason);
    return sent({cancelMessage(setup_.transport, code, cancelReason_)});
}

} // namespace tessaly::platform::matrix::verification
