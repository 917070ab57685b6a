/*
 * Runs one peer connection on a webrtcbin inside a pipeline of its own. Calls such as createOffer
 * go through ask(), which emits a webrtcbin signal and suspends until the promise is answered or
 * the connection closes. Events travel the other way: static callbacks on GStreamer's threads pass
 * their data to the UI thread, where candidates, states and remote tracks become signals. The
 * accepted local and remote descriptions are stored as text, and senders open once both are there.
 * shutDown() ends it all, and closed_ keeps late events from having an effect.
 */
#include "platform/plugins/desktop/webrtc/gst_peer_connection.h"

#include "platform/plugins/desktop/webrtc/gst_sender.h"
#include "platform/plugins/desktop/webrtc/sdp_text.h"

#include <gst/app/gstappsink.h>
#include <gst/sdp/sdp.h>

#include <QCoroFuture>
#include <QPointer>
#include <QPromise>
#include <atomic>
#include <nlohmann/json.hpp>

namespace tessaly::plugins::gst {

// A webrtcbin promise whose answer the UI thread awaits. Closing the
// connection settles what is still outstanding, so no wait outlives it.
struct PendingReply {
    // Carries a null structure when the connection was closed, and a structure, possibly empty,
    // when webrtcbin has answered.
    QPromise<std::shared_ptr<GstStructure>> promise;
    std::atomic_flag settled = ATOMIC_FLAG_INIT;

    void settle(std::shared_ptr<GstStructure> reply)
    {
        // webrtcbin's thread and shutDown() can both get here; the first one wins, as a promise
        // may be finished just once.
        if (settled.test_and_set())
            return;
        promise.addResult(std::move(reply));
        promise.finish();
    }
};

namespace {

IceConnectionState iceState(GstWebRTCICEConnectionState state)
{
    switch (state) {
    case GST_WEBRTC_ICE_CONNECTION_STATE_NEW: return IceConnectionState::newState;
    case GST_WEBRTC_ICE_CONNECTION_STATE_CHECKING: return IceConnectionState::checking;
    case GST_WEBRTC_ICE_CONNECTION_STATE_CONNECTED: return IceConnectionState::connected;
    case GST_WEBRTC_ICE_CONNECTION_STATE_COMPLETED: return IceConnectionState::completed;
    case GST_WEBRTC_ICE_CONNECTION_STATE_FAILED: return IceConnectionState::failed;
    case GST_WEBRTC_ICE_CONNECTION_STATE_DISCONNECTED: return IceConnectionState::disconnected;
    case GST_WEBRTC_ICE_CONNECTION_STATE_CLOSED: return IceConnectionState::closed;
    }
    // A value outside the cases above counts as new.
    return IceConnectionState::newState;
}

PeerConnectionState connectionState(GstWebRTCPeerConnectionState state)
{
    switch (state) {
    case GST_WEBRTC_PEER_CONNECTION_STATE_NEW: return PeerConnectionState::newState;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTING: return PeerConnectionState::connecting;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED: return PeerConnectionState::connected;
    case GST_WEBRTC_PEER_CONNECTION_STATE_DISCONNECTED: return PeerConnectionState::disconnected;
    case GST_WEBRTC_PEER_CONNECTION_STATE_FAILED: return PeerConnectionState::failed;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CLOSED: return PeerConnectionState::closed;
    }
    return PeerConnectionState::newState;
}

GstWebRTCSDPType sdpType(const QString& type)
{
    if (type == QLatin1String("offer"))
        return GST_WEBRTC_SDP_TYPE_OFFER;
    if (type == QLatin1String("answer"))
        return GST_WEBRTC_SDP_TYPE_ANSWER;
    if (type == QLatin1String("pranswer"))
        return GST_WEBRTC_SDP_TYPE_PRANSWER;
    if (type == QLatin1String("rollback"))
        return GST_WEBRTC_SDP_TYPE_ROLLBACK;
    throw MediaEngineError(QStringLiteral("TypeError"), QStringLiteral("Unknown description type ") + type);
}

// Lets a unique_ptr release the description with GStreamer's own function, also when an awaited
// call raises.
struct DescriptionFree {
    void operator()(GstWebRTCSessionDescription* description) const { gst_webrtc_session_description_free(description); }
};

std::unique_ptr<GstWebRTCSessionDescription, DescriptionFree> parsed(const SessionDescription& description)
{
    GstSDPMessage* message = nullptr;
    const QByteArray text = description.sdp.toUtf8();
    if (gst_sdp_message_new_from_text(text.constData(), &message) != GST_SDP_OK || !message)
        throw MediaEngineError(QStringLiteral("SyntaxError"), QStringLiteral("The session description does not parse"));
    return std::unique_ptr<GstWebRTCSessionDescription, DescriptionFree>(
        gst_webrtc_session_description_new(sdpType(description.type), message));
}

// The error a webrtcbin reply carries, if any.
QString replyError(const GstStructure* reply)
{
    // An empty text means success to ask().
    if (!reply || !gst_structure_has_field(reply, "error"))
        return {};
    GError* error = nullptr;
    gst_structure_get(reply, "error", G_TYPE_ERROR, &error, nullptr);
    // An error field without content still has to give some text, or the failure would pass for
    // success.
    const QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("webrtcbin error");
    if (error)
        g_error_free(error);
    return text;
}

bool asked(const nlohmann::ordered_json& constraints, const char* key)
{
    const auto it = constraints.find(key);
    // Only a boolean true counts; the text "true" or a number does not.
    return it != constraints.end() && it->is_boolean() && it->get<bool>();
}

// The receiving end of one of the peer's media: a hub for video, the default
// audio output (none with test media) for sound; null volume for video.
struct ReceiveBranch {
    // The elements in link order, with the one that takes webrtcbin's pad in front. A null entry
    // tells onRemotePad() that the branch cannot be built.
    std::vector<GstElement*> chain;
    std::shared_ptr<FrameHub> hub;
    GstElement* volume = nullptr;
};

ReceiveBranch receiveBranch(const QString& kind)
{
    ReceiveBranch branch;
    if (kind == QLatin1String("audio")) {
        // Stands both in the chain and in a field of its own, because the remote track needs it
        // later to set level and mute.
        branch.volume = make("volume");
        GstElement* output = testMedia() ? make("fakesink") : make("autoaudiosink");
        // A fakesink takes data as fast as it comes by default; with sync on it keeps the clock's
        // pace like a real output.
        if (output && testMedia())
            g_object_set(output, "sync", TRUE, nullptr);
        // The queue in front gives the branch its own thread, so decoding and playing do not hold
        // up webrtcbin's.
        branch.chain = {make("queue"), make("rtpopusdepay"), make("opusdec"), make("audioconvert"),
                        make("audioresample"), branch.volume, output};
        return branch;
    }
    GstElement* depay = make("rtpvp8depay");
    // After a loss the depayloader asks for a key frame and holds pictures back until it comes,
    // since the ones between refer to data that is missing.
    if (depay)
        g_object_set(depay, "request-keyframe", TRUE, "wait-for-keyframe", TRUE, nullptr);
    GstElement* filter = make("capsfilter");
    // I420 is the format in which a disabled hub can paint true black.
    GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "I420", nullptr);
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    GstElement* sink = makeRawSink();
    branch.hub = std::make_shared<FrameHub>();
    FrameHub::attach(GST_APP_SINK(sink), branch.hub);
    branch.chain = {make("queue"), depay, make("vp8dec"), make("videoconvert"), filter, sink};
    return branch;
}

} // namespace

GstPeerConnection::GstPeerConnection(const WebRtcBinIceServers& servers, QString idPrefix)
    : idPrefix_(std::move(idPrefix)), pipeline_(adopt(gst_pipeline_new(nullptr))),
      inbound_([this](bool silent) { onPeerSilence(silent); })
{
    connect(this, &PeerConnection::iceConnectionStateChanged, this, [this](IceConnectionState state) {
        // onPeerSilence() emits this same signal. Without the flag its report of a disconnect
        // would come back here as a loss of the ICE connection and switch off the watch that
        // should notice the peer's return.
        if (!reportingSilence_)
            inbound_.setConnected(state == IceConnectionState::connected || state == IceConnectionState::completed);
    });
    webrtc_ = make("webrtcbin");
    if (!webrtc_)
        throw MediaEngineError::notSupported(QStringLiteral("GStreamer has no webrtcbin"));
    gst_object_ref_sink(pipeline_.get());
    // All media share one transport, so there is one set of candidates and one ICE state to
    // follow.
    g_object_set(webrtc_, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);
    if (!servers.stunServer.isEmpty())
        g_object_set(webrtc_, "stun-server", servers.stunServer.toUtf8().constData(), nullptr);
    for (const QString& turn : servers.turnServers) {
        gboolean added = FALSE;
        g_signal_emit_by_name(webrtc_, "add-turn-server", turn.toUtf8().constData(), &added);
    }
    // The pipeline owns the element from here on, and webrtc_ is a plain pointer that is valid as
    // long as pipeline_ is.
    gst_bin_add(GST_BIN(pipeline_.get()), webrtc_);
    // The handlers carry a bare this, which is why shutDown() disconnects them before the object
    // goes.
    g_signal_connect(webrtc_, "on-ice-candidate", G_CALLBACK(&GstPeerConnection::candidateGathered), this);
    g_signal_connect(webrtc_, "notify::ice-connection-state",
                     G_CALLBACK((&stateNotified<GstWebRTCICEConnectionState, IceConnectionState, &iceState,
                                                &PeerConnection::iceConnectionStateChanged>)),
                     this);
    g_signal_connect(webrtc_, "notify::connection-state",
                     G_CALLBACK((&stateNotified<GstWebRTCPeerConnectionState, PeerConnectionState, &connectionState,
                                                &PeerConnection::connectionStateChanged>)),
                     this);
    g_signal_connect(webrtc_, "pad-added", G_CALLBACK(&GstPeerConnection::padAdded), this);
    if (gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        // The destructor does not run for a constructor that throws, so handlers and pipeline are
        // released by hand.
        shutDown();
        throw MediaEngineError::operationFailed(QStringLiteral("The connection's pipeline does not start"));
    }
}

GstPeerConnection::~GstPeerConnection()
{
    shutDown();
}

QCoro::Task<GstPeerConnection::Reply> GstPeerConnection::ask(const char* signal, GstWebRTCSessionDescription* description)
{
    // Sends one request to webrtcbin and returns its reply. Closing, the loss of this object and
    // an error in the reply all raise, so a caller that gets a reply can read it at once.
    if (closed_)
        throw MediaEngineError::invalidState(QStringLiteral("The connection is closed"));
    auto pending = std::make_shared<PendingReply>();
    pending->promise.start();
    QFuture<Reply> future = pending->promise.future();
    // Listed before the signal goes out, so that shutDown() can wake this wait at any time.
    pending_.push_back(pending);
    GstPromise* promise = gst_promise_new_with_change_func(
        [](GstPromise* promise, gpointer data) {
            // Called on whichever thread answers the promise, so it touches the shared
            // PendingReply and not the connection.
            const GstStructure* reply =
                gst_promise_wait(promise) == GST_PROMISE_RESULT_REPLIED ? gst_promise_get_reply(promise) : nullptr;
            // The reply belongs to the promise and is copied to outlast it. An answer without
            // content becomes an empty structure, because ask() takes null to mean a closed
            // connection.
            auto* copy = reply ? gst_structure_copy(reply) : gst_structure_new_empty("no-reply");
            (*static_cast<std::shared_ptr<PendingReply>*>(data))->settle(Reply(copy, &gst_structure_free));
        },
        new std::shared_ptr<PendingReply>(pending),
        [](gpointer data) { delete static_cast<std::shared_ptr<PendingReply>*>(data); });
    if (description)
        g_signal_emit_by_name(webrtc_, signal, description, promise);
    else
        g_signal_emit_by_name(webrtc_, signal, nullptr, promise);
    // Gives up this side's reference; webrtcbin holds its own while it works on the request.
    gst_promise_unref(promise);
    // The caller may let go of the connection while webrtcbin works.
    const QPointer<GstPeerConnection> alive(this);
    Reply reply = co_await future;
    // No member may be touched after the wait until this check has passed, as the object may be
    // deleted by then.
    if (!alive)
        throw MediaEngineError::invalidState(QStringLiteral("The connection is gone"));
    std::erase(pending_, pending);
    // shutDown() settles with null, so a wait that closing cut short ends here.
    if (closed_ || !reply)
        throw MediaEngineError::invalidState(QStringLiteral("The connection is closed"));
    const QString error = replyError(reply.get());
    if (!error.isEmpty())
        throw MediaEngineError::operationFailed(error);
    co_return reply;
}

void GstPeerConnection::receiveOnly(const QString& kind)
{
    // A sender of this kind already brings a media section, which can receive as well.
    for (const auto& sender : senders_)
        if (sender->kind() == kind)
            return;
    // Remembered across offers, or each new offer would add one more section for the same kind.
    if (receiving_.contains(kind))
        return;
    GstCaps* caps = GstSender::rtpCaps(kind, -1);
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    g_signal_emit_by_name(webrtc_, "add-transceiver", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY, caps,
                          &transceiver);
    gst_caps_unref(caps);
    // The signal hands out a reference of its own, and nothing here needs the transceiver any
    // longer.
    if (transceiver)
        gst_object_unref(transceiver);
    receiving_.append(kind);
}

QCoro::Task<SessionDescription> GstPeerConnection::create(const char* signal, const char* field,
                                                         nlohmann::ordered_json constraints)
{
    // Refused before any transceiver is added, so a failed call leaves the connection as it was.
    if (asked(constraints, "iceRestart"))
        throw MediaEngineError::notSupported(QStringLiteral("webrtcbin cannot restart ICE"));
    // Has to come before the request, because webrtcbin describes the transceivers it has at that
    // moment.
    if (asked(constraints, "offerToReceiveAudio"))
        receiveOnly(QStringLiteral("audio"));
    if (asked(constraints, "offerToReceiveVideo"))
        receiveOnly(QStringLiteral("video"));
    const Reply reply = co_await ask(signal, nullptr);
    GstWebRTCSessionDescription* description = nullptr;
    // The structure gives out a copy, which is freed below once its text is taken.
    gst_structure_get(reply.get(), field, GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &description, nullptr);
    if (!description)
        throw MediaEngineError::operationFailed(QStringLiteral("webrtcbin made no %1").arg(QLatin1String(field)));
    gchar* text = gst_sdp_message_as_text(description->sdp);
    // The name of the reply's field, "offer" or "answer", is also the type of the description.
    SessionDescription made{QString::fromLatin1(field), QString::fromUtf8(text)};
    g_free(text);
    gst_webrtc_session_description_free(description);
    co_return made;
}

QCoro::Task<SessionDescription> GstPeerConnection::createOffer(nlohmann::ordered_json constraints)
{
    SessionDescription offer = co_await create("create-offer", "offer", std::move(constraints));
    offer.sdp = withActiveBundledSections(offer.sdp);
    co_return offer;
}

QCoro::Task<SessionDescription> GstPeerConnection::createAnswer(nlohmann::ordered_json constraints)
{
    // The text is stored only after webrtcbin has accepted it, so an offer that failed to apply
    // does not count.
    if (remoteSdp_.isEmpty())
        throw MediaEngineError::invalidState(QStringLiteral("No remote offer to answer"));
    co_return co_await create("create-answer", "answer", std::move(constraints));
}

QCoro::Task<void> GstPeerConnection::apply(const char* signal, SessionDescription description)
{
    // Held in this coroutine until the reply is in, so the pointer given to ask() stays valid
    // during the wait.
    auto parsedDescription = parsed(description);
    co_await ask(signal, parsedDescription.get());
}

QCoro::Task<void> GstPeerConnection::setLocalDescription(SessionDescription description)
{
    co_await apply("set-local-description", description);
    // Reached only when webrtcbin accepted the description; after an error the text of the
    // previous one stays.
    localSdp_ = description.sdp;
    openSenders();
}

QCoro::Task<void> GstPeerConnection::setRemoteDescription(SessionDescription description)
{
    if (description.type == QLatin1String("offer")) {
        description.sdp = withSharedBundleCredentials(description.sdp);
        // An answer has to use the payload numbers of the offer, so the senders take them over
        // before webrtcbin sees the description and builds its answer from it.
        for (const auto& sender : senders_) {
            const bool audio = sender->kind() == QLatin1String("audio");
            sender->renumber(sdpPayloadType(description.sdp, audio ? QStringLiteral("OPUS") : QStringLiteral("VP8")));
        }
    }
    co_await apply("set-remote-description", description);
    // Keeps the adjusted text, the same that webrtcbin was given.
    remoteSdp_ = description.sdp;
    openSenders();
}

void GstPeerConnection::openSenders()
{
    // Whichever description arrives second opens the senders: the remote one for the caller, the
    // local one for the callee.
    if (localSdp_.isEmpty() || remoteSdp_.isEmpty())
        return;
    for (const auto& sender : senders_) {
        const bool audio = sender->kind() == QLatin1String("audio");
        // Runs over all senders after every description and added track, so open() is called more
        // than once on the same sender.
        sender->open(sdpPayloadType(localSdp_, audio ? QStringLiteral("OPUS") : QStringLiteral("VP8")));
    }
}

QCoro::Task<void> GstPeerConnection::addCandidate(IceCandidate candidate)
{
    if (closed_)
        throw MediaEngineError::invalidState(QStringLiteral("The connection is closed"));
    // A given index wins. Otherwise the section is found by name: with the mids "audio" and
    // "video", "video" gives 1, and an unknown name gives -1 and is refused.
    int index = candidate.sdpMLineIndex.value_or(-1);
    if (index < 0)
        index = int(sdpMids(remoteSdp_).indexOf(candidate.sdpMid));
    if (index < 0)
        throw MediaEngineError::operationFailed(QStringLiteral("The candidate names no known media section"));
    QString text = candidate.candidate.trimmed();
    // The signal gets the bare attribute, so "a=candidate:..." loses its first two characters.
    if (text.startsWith(QLatin1String("a=")))
        text = text.mid(2);
    g_signal_emit_by_name(webrtc_, "add-ice-candidate", guint(index), text.toUtf8().constData());
    co_return;
}

QCoro::Task<RtpSenderPtr> GstPeerConnection::addTrack(MediaTrackPtr track, MediaStreamPtr)
{
    if (closed_)
        throw MediaEngineError::invalidState(QStringLiteral("The connection is closed"));
    auto sender = std::make_shared<GstSender>(pipeline_.get(), webrtc_, std::move(track));
    senders_.push_back(sender);
    // Does nothing before both descriptions are known; on a negotiated connection the new sender
    // gets its payload type at once.
    openSenders();
    co_return sender;
}

std::vector<RtpSenderPtr> GstPeerConnection::senders() const
{
    return {senders_.begin(), senders_.end()};
}

QCoro::Task<void> GstPeerConnection::close()
{
    shutDown();
    co_return;
}

void GstPeerConnection::shutDown()
{
    // close(), the destructor and a failed start all come here, and the exchange lets just the
    // first one do the work.
    if (std::exchange(closed_, true))
        return;
    // Ends the watch first, so the stopping media are not reported as a silent peer.
    inbound_.setConnected(false);
    for (const auto& sender : senders_)
        sender->shut();
    // Must come before the pipeline stops: its state changes would otherwise still call back with
    // this pointer.
    if (webrtc_)
        g_signal_handlers_disconnect_by_data(webrtc_, this);
    gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
    // Wakes every ask() still waiting, which then raises that the connection is closed.
    for (const auto& pending : pending_)
        pending->settle(nullptr);
    if (remoteStream_)
        for (const MediaTrackPtr& track : remoteStream_->audioTracks())
            track->setEnabled(false);
}

void GstPeerConnection::onCandidate(guint mline, const QString& candidate)
{
    // A call queued for the UI thread before closing may run after it.
    if (closed_)
        return;
    const QStringList mids = sdpMids(localSdp_);
    // A candidate may come while setLocalDescription() is still waiting and localSdp_ is empty.
    // Index 1 then goes out with the mid "1" instead of the section's name.
    const QString mid = int(mline) < mids.size() ? mids.at(int(mline)) : QString::number(mline);
    Q_EMIT iceCandidateGathered(IceCandidate{candidate, mid, int(mline)});
}

void GstPeerConnection::onRemotePad(GstPad* pad, gulong probe)
{
    if (closed_)
        return;
    GstCaps* caps = gst_pad_get_current_caps(pad);
    const GstStructure* structure = caps ? gst_caps_get_structure(caps, 0) : nullptr;
    const gchar* media = structure ? gst_structure_get_string(structure, "media") : nullptr;
    // Missing caps or a missing field give an empty kind, which the check below turns away.
    const QString kind = QString::fromLatin1(media ? media : "");
    if (caps)
        gst_caps_unref(caps);
    if (kind != QLatin1String("audio") && kind != QLatin1String("video")) {
        // Past the closed check each way out removes the probe, as a pad left blocked would hold
        // up the thread that feeds it.
        gst_pad_remove_probe(pad, probe);
        return;
    }
    ReceiveBranch branch = receiveBranch(kind);
    for (GstElement* element : branch.chain)
        if (!element) {
            gst_pad_remove_probe(pad, probe);
            return;
        }
    for (std::size_t i = 0; i < branch.chain.size(); ++i) {
        gst_bin_add(GST_BIN(pipeline_.get()), branch.chain[i]);
        if (i > 0)
            gst_element_link(branch.chain[i - 1], branch.chain[i]);
    }
    // Elements added to a running pipeline stay stopped until told otherwise. They are started
    // before the pad is linked and the probe removed, so the first data finds them ready.
    for (GstElement* element : branch.chain)
        gst_element_sync_state_with_parent(element);
    GstPad* sink = gst_element_get_static_pad(branch.chain.front(), "sink");
    gst_pad_link(pad, sink);
    gst_object_unref(sink);
    // Set up while the pad is still blocked, so the watch is in place when data starts to flow.
    inbound_.watch(pad);
    gst_pad_remove_probe(pad, probe);
    // All tracks of the peer go into one stream, made with the first of them.
    if (!remoteStream_)
        remoteStream_ = std::make_shared<GstStream>(idPrefix_ + QStringLiteral("-remote"));
    // With the prefix "pc-1" the stream is "pc-1-remote" and its tracks are "pc-1-remote-1" and
    // "pc-1-remote-2".
    auto track = std::make_shared<GstRemoteTrack>(kind, idPrefix_ + QStringLiteral("-remote-%1").arg(++remoteTracks_),
                                                  branch.hub, branch.volume);
    remoteStream_->addTrack(track);
    // Announced last, when the branch is linked and the stream already holds the track.
    Q_EMIT trackAdded(TrackEvent{track, {remoteStream_}});
}

void GstPeerConnection::onPeerSilence(bool silent)
{
    if (closed_)
        return;
    // Set only around the emits, whose direct slots run before they return, so real ICE changes
    // still reach the watch.
    reportingSilence_ = true;
    Q_EMIT iceConnectionStateChanged(silent ? IceConnectionState::disconnected : IceConnectionState::connected);
    Q_EMIT connectionStateChanged(silent ? PeerConnectionState::disconnected : PeerConnectionState::connected);
    reportingSilence_ = false;
}

void GstPeerConnection::candidateGathered(GstElement*, guint mline, gchar* candidate, gpointer self)
{
    auto* connection = static_cast<GstPeerConnection*>(self);
    // The text is copied here because the candidate's memory is only lent for the length of the
    // callback.
    onUiThread(connection, [connection, mline, text = QString::fromUtf8(candidate)] { connection->onCandidate(mline, text); });
}

template <class GstState, class State, State (*convert)(GstState), void (PeerConnection::*changed)(State)>
void GstPeerConnection::stateNotified(GObject* webrtc, GParamSpec* property, gpointer self)
{
    GstState state{};
    // One handler serves both state properties: the name comes from the notification, while the
    // types, the conversion and the signal come from the template arguments. The value is read on
    // the notifying thread and converted on the UI thread.
    g_object_get(webrtc, g_param_spec_get_name(property), &state, nullptr);
    auto* connection = static_cast<GstPeerConnection*>(self);
    onUiThread(connection, [connection, state] {
        // The connection may have been closed between the notification and this call.
        if (!connection->closed_)
            Q_EMIT(connection->*changed)(convert(state));
    });
}

void GstPeerConnection::padAdded(GstElement*, GstPad* pad, gpointer self)
{
    // Sink pads take what this side sends; only source pads carry the peer's media.
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
        return;
    // Held back until the UI thread has linked it, so no data meets an unlinked pad.
    const gulong probe = gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BLOCK_DOWNSTREAM, nullptr, nullptr, nullptr);
    auto* connection = static_cast<GstPeerConnection*>(self);
    // A reference of its own keeps the pad valid should webrtcbin drop it before the UI thread
    // gets there.
    auto held = std::shared_ptr<GstPad>(static_cast<GstPad*>(gst_object_ref(pad)), [](GstPad* p) { gst_object_unref(p); });
    onUiThread(connection, [connection, held, probe] { connection->onRemotePad(held.get(), probe); });
}

} // namespace tessaly::plugins::gst
