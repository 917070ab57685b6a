/*
 * Moves the single current call along as Matrix call events arrive from a room. processCallEvent
 * drops repeats and events that do not belong to the call, then passes the rest to the handler for
 * their type. Answers, candidates and negotiations are coroutines that wait on media_, and the
 * call may end or be replaced meanwhile. They therefore note the call before waiting and compare
 * it afterwards. Outcomes are reported through callbacks_ once the members have been updated.
 */
#include "core/services/guarded_zone.h"
#include "core/utils/json_fields.h"
#include "core/utils/debug_console.h"
#include "core/voip/call_clock.h"
#include "core/voip/matrix_voip_service.h"
#include "core/voip/webrtc_service.h"

#include <QPointer>
#include <QStringList>
#include <cmath>

namespace tessaly::core {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kProcessedIdsKept = 200;
constexpr qint64 kDefaultLifetimeMs = 60000;
constexpr qint64 kInviteGraceMs = 5000;

// Filter for processCallEvent. A type added here without a branch of its own there would fall
// through to handleTermination, which treats whatever is not a hangup as a rejection and ends the
// call.
const QStringList& callEventTypes()
{
    static const QStringList types{
        QStringLiteral("m.call.invite"),     QStringLiteral("m.call.answer"),        QStringLiteral("m.call.candidates"),
        QStringLiteral("m.call.select_answer"), QStringLiteral("m.call.negotiate"), QStringLiteral("m.call.reject"),
        QStringLiteral("m.call.hangup")};
    return types;
}

// A field as text: a text as it stands, a number or truth value as written;
// empty when missing or null.
QString fieldText(const Json& content, const char* key)
{
    if (!content.is_object())
        return {};
    const auto it = content.find(key);
    if (it == content.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // Objects and arrays come out as JSON text too, so [1,2] is not empty. A call_id sent as the
    // number 12 becomes "12" and can match callId_.
    return QString::fromStdString(it->dump());
}

// Takes the index from a number or a numeric text. A number loses its fraction, so 1.9 gives 1,
// while 3000000000 gives none because converting it to int would be undefined. The text " 2 "
// gives 2, but "1.5" gives none.
std::optional<int> lineIndexOf(const Json& entry)
{
    const auto it = entry.find("sdpMLineIndex");
    if (it == entry.end())
        return std::nullopt;
    if (it->is_number()) {
        const double cut = std::trunc(it->get<double>());
        if (std::isfinite(cut) && cut >= INT_MIN && cut <= INT_MAX)
            return int(cut);
        return std::nullopt;
    }
    if (it->is_string()) {
        bool ok = false;
        const int parsed = QString::fromStdString(it->get<std::string>()).trimmed().toInt(&ok);
        return ok ? std::optional(parsed) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// Judges video by the port on the m=video line. "m=video 9 UDP/TLS/RTP/SAVPF 96" gives true at
// once. With port 0 the result depends on finding a=bundle-only before the next m= line or the end
// of the text.
bool MatrixVoIPService::hasActiveVideoMedia(const std::optional<QString>& sdp)
{
    if (!sdp || !sdp->contains(QLatin1StringView("m=video")))
        return false;
    // Port 0 disables a section, except in an offer's bundle-only section
    // (which max-bundle offerers such as webrtcbin make of every section but the first).
    bool inVideo = false;
    for (const QStringView line : QStringView(*sdp).split(u'\n')) {
        // SDP lines end in CRLF, so the split leaves a carriage return that would make the
        // comparison with a=bundle-only fail.
        const QStringView trimmed = line.trimmed();
        if (inVideo && trimmed.startsWith(u"m="))
            return false;
        if (inVideo && trimmed == u"a=bundle-only")
            return true;
        if (!inVideo && trimmed.startsWith(u"m=video")) {
            if (!trimmed.startsWith(u"m=video 0 "))
                return true;
            inVideo = true;
        }
    }
    return false;
}

void MatrixVoIPService::processCallEvent(const QString& roomId, const CallRoomEvent& event)
{
    if (disposed_ || roomId.isEmpty() || !callEventTypes().contains(event.type))
        return;
    if (!event.eventId.isEmpty()) {
        if (processedEventIds_.contains(event.eventId))
            return;
        processedEventIds_.insert(event.eventId);
        // The set serves the lookup and the queue keeps the order of arrival, so both must change
        // together. When the 201st ID comes in, the first leaves both and would count as new
        // again.
        processedOrder_.push_back(event.eventId);
        if (processedOrder_.size() > kProcessedIdsKept) {
            processedEventIds_.remove(processedOrder_.front());
            processedOrder_.pop_front();
        }
    }
    if (event.type == u"m.call.invite") {
        handleInvite(roomId, event);
        return;
    }
    if (!callId_ || roomId != roomId_ || fieldText(event.content, "call_id") != *callId_)
        return;
    // While peer_ is unset any sender passes, the user's own devices included, so handleAnswer and
    // handleNegotiate check the sender once more.
    const bool fromPeer = !peer_ || event.sender == *peer_;
    // Another of the user's devices hung up or declined the incoming call.
    const bool ownOtherDevice = !isCaller_ && event.sender == channel_->userId() &&
                                (event.type == u"m.call.hangup" || event.type == u"m.call.reject");
    if (!fromPeer && !ownOtherDevice)
        return;
    // The spawned handlers take the event by value, since they may still be waiting when this
    // method has returned. The other handlers finish first and can use the reference.
    if (event.type == u"m.call.answer")
        spawn(handleAnswer(event));
    else if (event.type == u"m.call.select_answer")
        handleSelectAnswer(event);
    else if (event.type == u"m.call.candidates")
        spawn(handleCandidates(event));
    else if (event.type == u"m.call.negotiate")
        spawn(handleNegotiate(event));
    else
        handleTermination(event);
}

void MatrixVoIPService::handleInvite(const QString& roomId, const CallRoomEvent& event)
{
    const QString callId = fieldText(event.content, "call_id");
    if (event.sender == channel_->userId() || callId.isEmpty())
        return;
    // A blocked caller is not rung, nor told he was refused.
    if (channel_->blocks(event.sender)) {
        debugConsole(QStringLiteral("🚫 Invite %1 of a blocked user ignored").arg(callId));
        return;
    }
    // A lifetime of 0.5 is cut to 0 and leaves the default of 60000. The upper bound keeps the
    // conversion to qint64 and the sum with the grace period from overflowing.
    qint64 lifetime = kDefaultLifetimeMs;
    if (const auto it = event.content.find("lifetime"); it != event.content.end() && it->is_number()) {
        const double value = std::trunc(it->get<double>());
        if (value >= 1 && value < 1e12)
            lifetime = qint64(value);
    }
    // This sets the local clock against the server's timestamp, so a local clock that is behind
    // can give a negative age, which counts as fresh. With the default lifetime 65000 ms still
    // passes and 65001 ms does not.
    const qint64 age = clock_->nowMs() - event.originServerTs;
    if (age > lifetime + kInviteGraceMs) {
        debugConsole(QStringLiteral("⌛ Expired invite %1 ignored: age %2 ms, lifetime %3 ms")
                         .arg(callId, QString::number(age), QString::number(lifetime)));
        return;
    }
    // Comes after the blocked and expired checks so that those invites get no reply, and before
    // any member of the running call is overwritten.
    if (callId_) {
        Json busy = baseContent(callId);
        busy["reason"] = "user_busy";
        spawn(send(roomId, QStringLiteral("m.call.reject"), std::move(busy)));
        debugConsole(QStringLiteral("📵 Busy: invite %1 rejected").arg(callId));
        return;
    }
    bool video = false;
    // Without this, an invite that carries no offer would keep the description of an earlier call.
    pendingOffer_.reset();
    if (const auto offer = event.content.find("offer"); offer != event.content.end() && offer->is_object()) {
        const QString sdp = fieldText(*offer, "sdp");
        const QString type = fieldText(*offer, "type");
        pendingOffer_ = plugins::SessionDescription{type.isEmpty() ? QStringLiteral("offer") : type, sdp};
        video = hasActiveVideoMedia(sdp);
    }
    // Coroutines begun under the old number pass it to isCurrent when they resume. All fields are
    // set before onIncomingCall runs, so code called from there finds the new call complete.
    ++generation_;
    callId_ = callId;
    roomId_ = roomId;
    peer_ = event.sender;
    inviteEventId_ = event.eventId;
    isCaller_ = false;
    answerApplied_ = false;
    answeredAtMs_.reset();
    diag("INVITE_RECEIVED", callId, roomId,
         QStringLiteral("video=") + (video ? QStringLiteral("true") : QStringLiteral("false")) +
             QStringLiteral(" sender=") + event.sender);
    debugConsole(QStringLiteral("📞 Incoming call %1 from %2").arg(callId, event.sender));
    if (callbacks_.onIncomingCall)
        callbacks_.onIncomingCall(roomId, callId, event.sender, video);
}

QCoro::Task<void> MatrixVoIPService::handleAnswer(CallRoomEvent event)
{
    if (!callId_ || event.sender == channel_->userId())
        co_return;
    const auto answer = event.content.find("answer");
    if (answer == event.content.end() || !answer->is_object())
        co_return;
    // The first answer taken wins; the callee's other devices may answer too.
    if (answerApplied_) {
        debugConsole(QStringLiteral("📥 Later answer of %1 ignored").arg(*callId_));
        co_return;
    }
    // Set before the wait below, so a second answer that arrives while the first is being applied
    // is turned away.
    answerApplied_ = true;
    const QString callId = *callId_;
    const QString roomId = roomId_.value_or(QString());
    const QString type = fieldText(*answer, "type");
    plugins::SessionDescription description{type.isEmpty() ? QStringLiteral("answer") : type,
                                            fieldText(*answer, "sdp")};
    QPointer<MatrixVoIPService> self(this);
    std::exception_ptr failure;
    try {
        co_await media_.setRemoteDescription(std::move(description));
    } catch (...) {
        failure = std::current_exception();
    }
    // The service may be gone after the wait, so self is tested before any member is read. The
    // failure is handled only after this check, or an answer to a finished call could hang up its
    // successor.
    if (!self || callId_ != callId)
        co_return;
    if (failure) {
        // An answer that cannot be applied ends the call for both sides.
        debugConsole(QStringLiteral("❌ Answer of %1 not applied: %2").arg(callId, describeError(failure)));
        hangUp(QStringLiteral("unknown_error"));
        co_return;
    }
    if (!answeredAtMs_)
        answeredAtMs_ = clock_->nowMs();
    const std::optional<QString> party = json_fields::stringMember(event.content, "party_id");
    if (isCaller_ && party && !party->isEmpty()) {
        Json select{{"call_id", callId.toStdString()},
                    {"party_id", partyId().toStdString()},
                    {"selected_party_id", party->toStdString()},
                    {"version", "1"}};
        // The values are passed as parameters because a coroutine keeps those in its frame, while
        // captures would die with the temporary lambda. A failed send is logged and the call
        // continues.
        spawn([](QPointer<MatrixVoIPService> self, QCoro::Task<void> sending, QString callId, QString roomId,
                 QString party) -> QCoro::Task<void> {
            try {
                co_await std::move(sending);
                if (self)
                    self->diag("SELECT_ANSWER_SENT", callId, roomId, QStringLiteral("selected=") + party);
            } catch (const std::exception& error) {
                debugConsole(QStringLiteral("⚠️ Answer selection not sent: ") + QString::fromUtf8(error.what()));
            }
        }(self, send(roomId, QStringLiteral("m.call.select_answer"), std::move(select)), callId, roomId, *party));
    }
    diag("ANSWER_RECEIVED", callId, roomId);
    debugConsole(QStringLiteral("📥 Answer received for ") + callId);
    if (callbacks_.onCallAnswered)
        callbacks_.onCallAnswered(callId);
    if (self && callbacks_.onCallConnected)
        callbacks_.onCallConnected(callId);
}

// Ends an incoming call here when the caller has chosen another device. If this device is "AAA", a
// selection of "AAA" changes nothing and "BBB" ends the call. With either ID missing there is
// nothing to compare, so the call stays.
void MatrixVoIPService::handleSelectAnswer(const CallRoomEvent& event)
{
    if (isCaller_ || !callId_)
        return;
    const std::optional<QString> selected = json_fields::stringMember(event.content, "selected_party_id");
    const std::optional<QString> device = channel_->deviceId();
    if (!selected || selected->isEmpty() || !device || device->isEmpty() || *selected == *device)
        return;
    const QString callId = *callId_;
    endCall(QStringLiteral("answered_elsewhere"), callId);
    if (callbacks_.onCallHangup)
        callbacks_.onCallHangup(callId, QStringLiteral("answered_elsewhere"));
}

QCoro::Task<void> MatrixVoIPService::handleCandidates(CallRoomEvent event)
{
    const auto list = event.content.find("candidates");
    if (list == event.content.end())
        co_return;
    if (!list->is_array()) {
        debugConsole(QStringLiteral("⚠️ Candidates that are no list ignored"));
        co_return;
    }
    const int generation = generation_;
    const QString callId = callId_.value_or(QString());
    QPointer<MatrixVoIPService> self(this);
    int added = 0;
    // Each entry refers into event.content across the waits, which works because the coroutine
    // owns its copy of the event.
    for (const Json& entry : *list) {
        const std::optional<QString> candidate = json_fields::stringMember(entry, "candidate");
        if (!candidate || candidate->trimmed().isEmpty())
            continue;
        plugins::IceCandidate ice{*candidate, json_fields::stringMember(entry, "sdpMid").value_or(QString()), lineIndexOf(entry)};
        co_await media_.addIceCandidate(std::move(ice));
        // Stops the loop once the call has changed, so the remaining candidates do not reach the
        // connection of another call.
        if (!self || !isCurrent(generation, callId))
            co_return;
        ++added;
    }
    debugConsole(QStringLiteral("🧊 %1 of %2 remote candidates added").arg(QString::number(added), QString::number(list->size())));
}

void MatrixVoIPService::handleTermination(const CallRoomEvent& event)
{
    // processCallEvent has already checked that callId_ is set. The copy is needed because the
    // callbacks receive the ID after endCall has run.
    const QString callId = *callId_;
    const bool hangup = event.type == u"m.call.hangup";
    const QString reason = json_fields::stringMember(event.content, "reason")
                               .value_or(hangup ? QStringLiteral("user_hangup") : QStringLiteral("user_reject"));
    if (hangup) {
        endCall(reason, callId, callDuration().value_or(std::chrono::milliseconds(0)));
        if (callbacks_.onCallHangup)
            callbacks_.onCallHangup(callId, reason);
    } else {
        endCall(reason, callId);
        if (callbacks_.onCallRejected)
            callbacks_.onCallRejected(callId, reason);
    }
}

QCoro::Task<void> MatrixVoIPService::handleNegotiate(CallRoomEvent event)
{
    if (event.sender == channel_->userId())
        co_return;
    const Json* body = nullptr;
    // The first key present is used, in this order, and the later ones are not looked at.
    for (const char* key : {"description", "offer", "answer"})
        if (const auto it = event.content.find(key); it != event.content.end()) {
            body = &*it;
            break;
        }
    const std::optional<QString> sdp = body ? json_fields::stringMember(*body, "sdp") : std::nullopt;
    const std::optional<QString> type = body ? json_fields::stringMember(*body, "type") : std::nullopt;
    if (!sdp || !type) {
        debugConsole(QStringLiteral("⚠️ Negotiation without a description ignored"));
        co_return;
    }
    const int generation = generation_;
    const QString callId = callId_.value_or(QString());
    QPointer<MatrixVoIPService> self(this);
    const plugins::SessionDescription description{*type, *sdp};
    try {
        if (*type == u"offer") {
            const bool video = hasActiveVideoMedia(sdp);
            // An empty result here means that createAnswer is tried with the same description. The
            // call is checked again before sending, so an answer made for an ended call is not
            // sent into another.
            std::optional<plugins::SessionDescription> answer = co_await media_.answerRenegotiation(description, video);
            if (!self || !isCurrent(generation, callId))
                co_return;
            if (!answer)
                answer = co_await media_.createAnswer(description, video);
            if (!self || !isCurrent(generation, callId))
                co_return;
            co_await sendNegotiate(*answer);
        } else if (*type == u"answer") {
            co_await media_.setRemoteDescription(description);
        } else {
            debugConsole(QStringLiteral("⚠️ Negotiation of type %1 ignored").arg(*type));
        }
    } catch (const std::exception& error) {
        // Unlike a failed answer in handleAnswer, a failure here does not hang up the call.
        debugConsole(QStringLiteral("⚠️ Negotiation failed: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace tessaly::core
