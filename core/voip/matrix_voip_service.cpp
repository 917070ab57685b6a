/*
 * Places, answers, renegotiates and ends calls by pairing media work with m.call.* events sent
 * through the channel. callId_ marks the line as taken: startCall sets it before its first wait,
 * and endCall frees it. Both also raise generation_, so a coroutine or candidate handler of an
 * earlier call notices through isCurrent that it is outdated. Ending is immediate on this side,
 * while the message to the peer and the media hang-up go on in the background; the next call waits
 * for that hang-up before it creates its own media.
 */
#include "core/voip/matrix_voip_service.h"

#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/with_timeout.h"
#include "core/voip/call_clock.h"
#include "core/voip/call_errors.h"
#include "core/voip/voip_diag.h"
#include "core/voip/webrtc_service.h"

#include <QCoroSignal>
#include <QPointer>

namespace tessaly::core {

namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Sent as the lifetime field, which Matrix counts in milliseconds, so an invite is valid for 60 s.
constexpr int kLifetimeMs = 60000;
constexpr std::chrono::milliseconds kTerminationLimit = 5s;

// A stable 30-bit hash (FNV-1a) of the text.
quint32 hash30(const QString& text)
{
    quint32 hash = 2166136261u;
    for (const char byte : text.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    // Clears the top two bits, so the result lies between 0 and 1073741823. An empty text, whose
    // hash is the start value 2166136261, gives 18652613.
    return hash & 0x3FFFFFFFu;
}

Json descriptionJson(const plugins::SessionDescription& description)
{
    return {{"type", description.type.toStdString()}, {"sdp", description.sdp.toStdString()}};
}

// A free function that owns its channel pointer and arguments, so a send in progress doesn't
// depend on the service still existing.
QCoro::Task<void> sendOver(std::shared_ptr<CallSignalChannel> channel, QString roomId, QString type, Json content)
{
    if (!channel->knowsRoom(roomId))
        throw CallError(QStringLiteral("Room not found: ") + roomId);
    co_await channel->sendRoomEvent(std::move(roomId), std::move(type), std::move(content));
}

// Failures and the time limit end in a log line here, since nobody awaits a termination message.
QCoro::Task<void> sendWithin(std::function<QCoro::Task<void>()> sending)
{
    try {
        co_await awaitWithin(std::move(sending), kTerminationLimit);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Termination signaling unavailable: ") + QString::fromUtf8(error.what()));
    }
}

// The hang-up reason that tells the caller why the answer failed.
QString answerFailureReason(const std::exception_ptr& error)
{
    // Rethrowing is the way to learn the type behind an exception_ptr; a LocalMediaError gets its
    // own reason, and the rest share one.
    try {
        std::rethrow_exception(error);
    } catch (const LocalMediaError&) {
        return QStringLiteral("user_media_failed");
    } catch (...) {
    }
    return QStringLiteral("unknown_error");
}

} // namespace

MatrixVoIPService::MatrixVoIPService(std::unique_ptr<CallSignalChannel> channel, WebRTCService& media,
                                     std::shared_ptr<CallClock> clock)
    : channel_(std::move(channel)), media_(media), clock_(std::move(clock))
{
    connect(channel_.get(), &CallSignalChannel::timelineEvent, this, &MatrixVoIPService::processCallEvent);
    connect(channel_.get(), &CallSignalChannel::syncEvent, this, &MatrixVoIPService::processCallEvent);
    debugConsole(QStringLiteral("📞 Call signalling listens"));
}

MatrixVoIPService::~MatrixVoIPService() = default;

// The check to repeat after each co_await, once self is known to be alive. The id alone would not
// tell a call from work begun under an earlier generation.
bool MatrixVoIPService::isCurrent(int generation, const QString& callId) const
{
    return !disposed_ && generation == generation_ && callId_ == callId;
}

std::optional<std::chrono::milliseconds> MatrixVoIPService::callDuration() const
{
    if (!answeredAtMs_)
        return std::nullopt;
    return std::chrono::milliseconds(clock_->nowMs() - *answeredAtMs_);
}

// At 1700000000000 ms and without a user id this gives "veska_1700000000000_0".
QString MatrixVoIPService::generateCallId() const
{
    const std::optional<QString> userId = channel_->userId();
    return QStringLiteral("veska_") + QString::number(clock_->nowMs()) + u'_' + QString::number(userId ? hash30(*userId) : 0u);
}

QString MatrixVoIPService::partyId() const
{
    const std::optional<QString> device = channel_->deviceId();
    return device && !device->isEmpty() ? *device : QStringLiteral("unknown");
}

Json MatrixVoIPService::baseContent(const QString& callId) const
{
    return {{"call_id", callId.toStdString()}, {"party_id", partyId().toStdString()}, {"version", "1"}};
}

void MatrixVoIPService::diag(const char* tag, const QString& callId, const QString& roomId,
                             const QString& detail) const
{
    QString line = QStringLiteral("call=") + callId + QStringLiteral(" room=") + roomId;
    if (!detail.isEmpty())
        line += u' ' + detail;
    voipDiag(tag, line);
}

QCoro::Task<void> MatrixVoIPService::send(QString roomId, QString type, Json content)
{
    return sendOver(channel_, std::move(roomId), std::move(type), std::move(content));
}

void MatrixVoIPService::sendTermination(const QString& roomId, const QString& callId, const QString& type,
                                        const QString& reason)
{
    Json content = baseContent(callId);
    content["reason"] = reason.toStdString();
    // Bound by its own copy of the channel: the service may go first.
    std::function<QCoro::Task<void>()> sending = [channel = channel_, roomId, type, content] {
        return sendOver(channel, roomId, type, content);
    };
    spawn(sendWithin(std::move(sending)));
}

// Replaces the handler of the previous call. Candidates that still arrive for an outdated call
// fail isCurrent and are dropped.
void MatrixVoIPService::pointCandidatesAtCall(int generation, const QString& callId)
{
    QPointer<MatrixVoIPService> self(this);
    media_.onIceCandidate = [self, generation, callId](plugins::IceCandidate candidate) {
        if (self && self->isCurrent(generation, callId))
            self->queueLocalCandidate(std::move(candidate));
    };
}

QCoro::Task<void> MatrixVoIPService::awaitMediaTeardown()
{
    // A loop, because several hang-ups may overlap and the signal is emitted after each one: with
    // two running, the first signal leaves the count at 1 and the wait goes on.
    while (teardownsRunning_ > 0)
        co_await qCoro(this, &MatrixVoIPService::mediaTeardownFinished);
}

QCoro::Task<void> MatrixVoIPService::startVoiceCall(QString roomId, QString peerUserId)
{
    return startCall(std::move(roomId), std::move(peerUserId), false);
}

QCoro::Task<void> MatrixVoIPService::startVideoCall(QString roomId, QString peerUserId)
{
    return startCall(std::move(roomId), std::move(peerUserId), true);
}

QCoro::Task<void> MatrixVoIPService::startCall(QString roomId, QString peerUserId, bool video)
{
    if (callId_)
        throw CallError(QStringLiteral("Already in a call"));
    const int generation = ++generation_;
    const QString callId = generateCallId();
    // Taken before the first suspension, so a second start throws even while the offer is still
    // being made.
    callId_ = callId;
    roomId_ = roomId;
    peer_ = peerUserId;
    inviteEventId_.reset();
    isCaller_ = true;
    answerApplied_ = false;
    answeredAtMs_.reset();
    pendingOffer_.reset();
    pointCandidatesAtCall(generation, callId);
    QPointer<MatrixVoIPService> self(this);
    try {
        // A hang-up still running for the previous call could otherwise hit the media created for
        // this one.
        co_await awaitMediaTeardown();
        if (!self || !isCurrent(generation, callId))
            co_return;
        const plugins::SessionDescription offer = co_await media_.createOffer(video);
        if (!self || !isCurrent(generation, callId))
            co_return;
        Json content = baseContent(callId);
        content["lifetime"] = kLifetimeMs;
        content["offer"] = descriptionJson(offer);
        co_await send(roomId, QStringLiteral("m.call.invite"), std::move(content));
    } catch (...) {
        // A call that was never placed must not hold the line.
        if (self)
            endCall(QStringLiteral("invite_failed"), callId);
        // Passed on after the clean-up, so the awaiting code learns that no invite went out.
        throw;
    }
    debugConsole(QStringLiteral("📤 Invite sent for ") + callId);
}

QCoro::Task<void> MatrixVoIPService::answerCall(bool video)
{
    if (!callId_ || !roomId_)
        throw CallError(QStringLiteral("No incoming call to answer"));
    if (!pendingOffer_)
        throw CallError(QStringLiteral("No offer available to answer"));
    // The offer is passed by value, so clearing pendingOffer_ during the waits doesn't affect the
    // answer being made.
    co_await answerCallWithOffer(*pendingOffer_, video);
}

QCoro::Task<void> MatrixVoIPService::answerCallWithOffer(plugins::SessionDescription offer, bool video)
{
    if (!callId_ || !roomId_)
        throw CallError(QStringLiteral("No incoming call to answer"));
    const int generation = generation_;
    const QString callId = *callId_;
    const QString roomId = *roomId_;
    pointCandidatesAtCall(generation, callId);
    QPointer<MatrixVoIPService> self(this);
    try {
        co_await awaitMediaTeardown();
        if (!self || !isCurrent(generation, callId))
            co_return;
        const plugins::SessionDescription answer = co_await media_.createAnswer(std::move(offer), video);
        if (!self || !isCurrent(generation, callId))
            co_return;
        Json content = baseContent(callId);
        content["answer"] = descriptionJson(answer);
        co_await send(roomId, QStringLiteral("m.call.answer"), std::move(content));
    } catch (...) {
        // The caller stops ringing at once, and the next invite finds the line free.
        if (self && isCurrent(generation, callId)) {
            // The same reason goes to the peer and to the local end. The isCurrent check above
            // keeps a call that was hung up meanwhile from sending a second termination.
            const QString reason = answerFailureReason(std::current_exception());
            sendTermination(roomId, callId, QStringLiteral("m.call.hangup"), reason);
            endCall(reason, callId);
        }
        throw;
    }
    // The call may have ended while the answer was being sent; it must not be reported as
    // connected then.
    if (!self || callId_ != callId)
        co_return;
    if (!answeredAtMs_)
        answeredAtMs_ = clock_->nowMs();
    pendingOffer_.reset();
    diag("ANSWER_SENT", callId, roomId);
    debugConsole(QStringLiteral("📤 Answer sent for ") + callId);
    // Reports that the answer was sent, which doesn't yet mean that media flows.
    if (callbacks_.onCallConnected)
        callbacks_.onCallConnected(callId);
}

void MatrixVoIPService::rejectCall()
{
    if (!callId_ || !roomId_)
        return;
    // Copied, because endCall clears callId_. The termination is sent first, as it needs roomId_,
    // which endCall clears too.
    const QString callId = *callId_;
    sendTermination(*roomId_, callId, QStringLiteral("m.call.reject"), QStringLiteral("user_reject"));
    endCall(QStringLiteral("user_reject"), callId);
    debugConsole(QStringLiteral("🚫 Call declined: ") + callId);
}

void MatrixVoIPService::hangUp(const QString& reason)
{
    if (!callId_ || !roomId_)
        return;
    const QString callId = *callId_;
    // Zero for a call that was never answered; answered at 5000 ms and hung up at 65000 ms, it is
    // 60 s.
    const std::chrono::milliseconds duration = callDuration().value_or(std::chrono::milliseconds(0));
    sendTermination(*roomId_, callId, QStringLiteral("m.call.hangup"), reason);
    endCall(reason, callId, duration);
    debugConsole(QStringLiteral("📴 Hung up ") + callId + QStringLiteral(": ") + reason);
}

QCoro::Task<void> MatrixVoIPService::sendNegotiate(plugins::SessionDescription description)
{
    if (!callId_ || !roomId_)
        co_return;
    Json content = baseContent(*callId_);
    content["lifetime"] = kLifetimeMs;
    // The body goes out under "description" and, for an offer or answer, again under the key of
    // that name, so a peer may read either.
    const Json body = descriptionJson(description);
    content["description"] = body;
    if (description.type == u"offer")
        content["offer"] = body;
    else if (description.type == u"answer")
        content["answer"] = body;
    co_await send(*roomId_, QStringLiteral("m.call.negotiate"), std::move(content));
    debugConsole(QStringLiteral("📤 Negotiation sent: ") + description.type);
}

void MatrixVoIPService::endCall(const QString& reason, std::optional<QString> callId,
                                std::optional<std::chrono::milliseconds> duration)
{
    // Without an id the current call is meant. An id that isn't the current call's changes
    // nothing, so a late or repeated end can't cut off a newer call.
    const std::optional<QString> id = callId ? callId : callId_;
    if (!id || callId_ != id)
        return;
    // Worked out before answeredAtMs_ is cleared below.
    const std::chrono::milliseconds length =
        duration.value_or(callDuration().value_or(std::chrono::milliseconds(0)));
    flushTimer_.reset();
    pendingCandidates_.clear();
    callId_.reset();
    roomId_.reset();
    peer_.reset();
    inviteEventId_.reset();
    answeredAtMs_.reset();
    pendingOffer_.reset();
    isCaller_ = false;
    answerApplied_ = false;
    ++generation_;
    // Raised before the hang-up is spawned, so a call started from onCallEnded already finds it
    // and waits.
    ++teardownsRunning_;
    spawn([](QPointer<MatrixVoIPService> self, WebRTCService& media) -> QCoro::Task<void> {
        try {
            co_await media.hangUp();
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("⚠️ Media hang-up failed: ") + QString::fromUtf8(error.what()));
        }
        // Reached after a failed hang-up too; if the count stayed up, the next call would wait in
        // awaitMediaTeardown without end.
        if (self) {
            --self->teardownsRunning_;
            Q_EMIT self->mediaTeardownFinished();
        }
    }(QPointer<MatrixVoIPService>(this), media_));
    // Called once the line is free, so the handler may start another call. The id comes from the
    // local copy, as callId_ is empty by now.
    if (callbacks_.onCallEnded)
        callbacks_.onCallEnded(*id, length);
    debugConsole(QStringLiteral("📵 Call ") + *id + QStringLiteral(" ended: ") + reason);
}

void MatrixVoIPService::dispose()
{
    if (disposed_)
        return;
    disconnect(channel_.get(), nullptr, this, nullptr);
    processedEventIds_.clear();
    processedOrder_.clear();
    // Dropped before endCall, so disposing reports no ended call.
    callbacks_ = {};
    endCall(QStringLiteral("disposed"));
    disposed_ = true;
    debugConsole(QStringLiteral("📞 Call signalling disposed"));
}

void MatrixVoIPService::queueLocalCandidate(plugins::IceCandidate candidate)
{
    // WebRTC marks the end of gathering with an empty candidate; such a one is not sent.
    if (!callId_ || candidate.candidate.trimmed().isEmpty())
        return;
    // Missing fields become JSON null. An index of 0 is a present value and is sent as 0.
    pendingCandidates_.push_back(
        {{"candidate", candidate.candidate.toStdString()},
         {"sdpMid", candidate.sdpMid.isEmpty() ? Json(nullptr) : Json(candidate.sdpMid.toStdString())},
         {"sdpMLineIndex", candidate.sdpMLineIndex ? Json(*candidate.sdpMLineIndex) : Json(nullptr)}});
    QPointer<MatrixVoIPService> self(this);
    // Gathers candidates that arrive close together into one event. Whichever flush runs takes the
    // whole list, and a flush that finds it empty sends nothing.
    flushTimer_ = clock_->schedule(100ms, [self] {
        if (self)
            spawn(self->flushIceCandidates());
    });
}

QCoro::Task<void> MatrixVoIPService::flushIceCandidates()
{
    flushTimer_.reset();
    if (pendingCandidates_.empty() || !callId_ || !roomId_)
        co_return;
    Json content = baseContent(*callId_);
    // Empties the list before the send suspends, so candidates found meanwhile go into the next
    // batch. A batch whose send fails is logged and not queued again.
    content["candidates"] = Json(std::exchange(pendingCandidates_, {}));
    // Read now, because content is moved into the send.
    const std::size_t count = content["candidates"].size();
    try {
        co_await send(*roomId_, QStringLiteral("m.call.candidates"), std::move(content));
        debugConsole(QStringLiteral("🧊 %1 candidates sent").arg(count));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Candidates lost: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace tessaly::core
