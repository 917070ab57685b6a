/*
 * Captures local media, routes the sound, swaps camera and screen, and frees everything when a
 * call ends. getUserMedia asks for less with each failure, and what it returns feeds both the
 * offer and answer path and stopScreenShare. The toggles change tracks in place, with no new
 * offer. audioRouted_ records that the audio route was touched, which tells hangUp to switch the
 * loudspeaker off. hangUp raises generation_, which stops offers and answers still waiting.
 */
#include "core/utils/error_type_name.h"
#include "core/utils/debug_console.h"
#include "core/voip/voip_diag.h"
#include "core/voip/webrtc_service.h"
#include "platform/plugins/webrtc_plugin.h"

namespace tessaly::core {

namespace {

using Json = nlohmann::ordered_json;
using plugins::MediaStreamPtr;
using plugins::MediaTrackPtr;

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString trackCount(const MediaStreamPtr& stream)
{
    return QString::number(stream->audioTracks().size() + stream->videoTracks().size());
}

// The engine names its failures as the browsers do; others by their class.
QString failureType(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const plugins::MediaEngineError& engineError) {
        return engineError.name();
    } catch (...) {
    }
    return errorTypeName(error);
}

Json preferredConstraints(bool video)
{
    // Video asks for at least 640x480 at 24 frames per second and ideally 1280x720 at 30. A camera
    // below the minimum can make the capture fail, which sends getUserMedia on to
    // simpleConstraints.
    Json constraints{{"audio", {{"echoCancellation", true}, {"noiseSuppression", true}, {"autoGainControl", true}}}};
    if (video)
        constraints["video"] = {{"facingMode", "user"},
                                {"mandatory",
                                 {{"minWidth", "640"},
                                  {"minHeight", "480"},
                                  {"idealWidth", "1280"},
                                  {"idealHeight", "720"},
                                  {"minFrameRate", "24"},
                                  {"idealFrameRate", "30"}}},
                                {"optional", Json::array()}};
    else
        constraints["video"] = false;
    return constraints;
}

// Sets no size, rate or audio processing, leaving only the preference for the front camera that
// could still narrow the choice.
Json simpleConstraints(bool video)
{
    return {{"audio", true}, {"video", video ? Json{{"facingMode", "user"}} : Json(false)}};
}

void enableTracks(const std::vector<MediaTrackPtr>& tracks, bool enabled)
{
    for (const MediaTrackPtr& track : tracks)
        track->setEnabled(enabled);
}

// Flips each track; the first one's new state is the result, false without tracks.
bool flipTracks(const std::vector<MediaTrackPtr>& tracks)
{
    for (const MediaTrackPtr& track : tracks)
        track->setEnabled(!track->enabled());
    return !tracks.empty() && tracks.front()->enabled();
}

} // namespace

QCoro::Task<void> releaseStream(MediaStreamPtr stream)
{
    // Accepting null lets hangUp and stopScreenShare pass on a member that was never filled.
    if (!stream)
        co_return;
    std::vector<MediaTrackPtr> tracks = stream->audioTracks();
    for (const MediaTrackPtr& track : stream->videoTracks())
        tracks.push_back(track);
    for (const MediaTrackPtr& track : tracks)
        co_await track->stop();
    co_await stream->dispose();
}

QCoro::Task<MediaStreamPtr> WebRTCService::capture(Json constraints)
{
    // Not a coroutine itself: engine() runs at the call, so a missing engine throws right there,
    // and the engine's task is handed on.
    return engine().getUserMedia(std::move(constraints));
}

QCoro::Task<MediaStreamPtr> WebRTCService::getUserMedia(bool video)
{
    // Set before the capture, so hangUp resets the route even if the capture fails or is still
    // waiting.
    audioRouted_ = true;
    MediaStreamPtr stream;
    // C++ does not allow co_await inside a catch handler, so the exception is kept here and the
    // next attempt is made after the block.
    std::exception_ptr failure;
    try {
        stream = co_await capture(preferredConstraints(video));
        voipDiag("LOCAL_MEDIA_OK", QStringLiteral("video=") + flag(video) + QStringLiteral(" tracks=") + trackCount(stream));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        voipDiag("LOCAL_MEDIA_PREFERRED_FAIL",
             QStringLiteral("video=") + flag(video) + QStringLiteral(" type=") + failureType(failure));
        // Cleared so that a successful second attempt is not taken for a failure below.
        failure = nullptr;
        try {
            stream = co_await capture(simpleConstraints(video));
            voipDiag("LOCAL_MEDIA_FALLBACK_OK",
                 QStringLiteral("video=") + flag(video) + QStringLiteral(" tracks=") + trackCount(stream));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        voipDiag("LOCAL_MEDIA_FALLBACK_FAIL",
             QStringLiteral("video=") + flag(video) + QStringLiteral(" type=") + failureType(failure));
        // A voice call has nothing left to drop and fails after two attempts. A video call gets a
        // third with audio only, and an exception from that one goes to the caller.
        if (!video)
            std::rethrow_exception(failure);
        // A video call without a camera goes on as a voice call.
        stream = co_await capture(simpleConstraints(false));
        voipDiag("LOCAL_MEDIA_AUDIO_ONLY_OK", QStringLiteral("tracks=") + trackCount(stream));
    }
    // Fresh tracks take over the current choices, so a capture made during a call while muted
    // starts muted.
    enableTracks(stream->audioTracks(), audioEnabled_);
    enableTracks(stream->videoTracks(), videoEnabled_);
    co_return stream;
}

QCoro::Task<void> WebRTCService::applyAudioRouting(std::optional<bool> speakerOn)
{
    // No argument keeps the present choice. The flag holds what was asked for even if the engine
    // then refuses, and a refusal does not fail the call.
    speakerOn_ = speakerOn.value_or(speakerOn_);
    audioRouted_ = true;
    try {
        co_await engine().setSpeakerphoneOn(speakerOn_);
    } catch (const std::exception&) {
    }
}

void WebRTCService::toggleMute()
{
    if (!localStream_)
        return;
    // A disabled track stays in the connection and sends silence, so nothing is renegotiated.
    // Without audio tracks the flag becomes false.
    audioEnabled_ = flipTracks(localStream_->audioTracks());
    debugConsole(audioEnabled_ ? QStringLiteral("🎙️ Microphone on") : QStringLiteral("🔇 Microphone off"));
}

void WebRTCService::toggleVideo()
{
    if (!localStream_)
        return;
    // In a voice call there are no video tracks to flip, so the flag ends up false; restartIce
    // reads it to decide whether to ask for video.
    videoEnabled_ = flipTracks(localStream_->videoTracks());
    debugConsole(videoEnabled_ ? QStringLiteral("📹 Camera on") : QStringLiteral("📷 Camera off"));
}

QCoro::Task<void> WebRTCService::toggleSpeaker()
{
    // Flipped before the wait, so a second toggle during it starts from the new value.
    speakerOn_ = !speakerOn_;
    audioRouted_ = true;
    try {
        co_await engine().setSpeakerphoneOn(speakerOn_);
    } catch (const std::exception&) {
    }
    debugConsole(speakerOn_ ? QStringLiteral("🔊 Loudspeaker on") : QStringLiteral("🔈 Loudspeaker off"));
}

QCoro::Task<void> WebRTCService::switchCamera()
{
    if (!localStream_ || localStream_->videoTracks().empty())
        co_return;
    co_await localStream_->videoTracks().front()->switchCamera();
    debugConsole(QStringLiteral("🔄 Camera switched"));
}

QCoro::Task<void> WebRTCService::replaceVideoTrack(MediaTrackPtr track)
{
    if (!peerConnection_)
        co_return;
    for (const plugins::RtpSenderPtr& sender : peerConnection_->senders())
        if (sender->track() && sender->track()->kind() == u"video")
            co_await sender->replaceTrack(track);
}

QCoro::Task<void> WebRTCService::startScreenShare()
{
    if (isScreenSharing_)
        co_return;
    try {
        Json constraints{{"video", {{"cursor", "always"}}}, {"audio", true}};
        MediaStreamPtr screen = co_await engine().getDisplayMedia(std::move(constraints));
        // Stored before the next wait so that a hangUp can find and release the capture.
        // localStream_ is untouched and keeps the camera for stopScreenShare.
        screenStream_ = screen;
        const auto videoTracks = screen->videoTracks();
        if (!videoTracks.empty())
            co_await replaceVideoTrack(videoTracks.front());
        if (localRenderer_)
            localRenderer_->setStream(screen);
        isScreenSharing_ = true;
        debugConsole(QStringLiteral("🖥️ Screen share started"));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("❌ Screen share failed: ") + QString::fromUtf8(error.what()));
        throw;
    }
}

QCoro::Task<void> WebRTCService::stopScreenShare()
{
    if (!isScreenSharing_)
        co_return;
    try {
        // The member is emptied before the release starts, so a hangUp during the wait cannot
        // release the same stream again.
        co_await releaseStream(std::exchange(screenStream_, nullptr));
        // No camera to return to, for example after an audio-only start, so one is captured now.
        // The new stream takes its place in localStream_ before the old one is released.
        if (!localStream_ || localStream_->videoTracks().empty()) {
            MediaStreamPtr camera = co_await getUserMedia(true);
            co_await releaseStream(std::exchange(localStream_, camera));
        }
        const auto videoTracks = localStream_->videoTracks();
        if (!videoTracks.empty()) {
            // A camera switched off during the share stays off afterwards.
            videoTracks.front()->setEnabled(videoEnabled_);
            co_await replaceVideoTrack(videoTracks.front());
        }
        if (localRenderer_)
            localRenderer_->setStream(localStream_);
        isScreenSharing_ = false;
        debugConsole(QStringLiteral("🖥️ Screen share stopped"));
    } catch (const std::exception& error) {
        // Logged but not raised, unlike in startScreenShare; isScreenSharing_ stays true, so
        // another call tries again.
        debugConsole(QStringLiteral("❌ Screen share did not stop: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> WebRTCService::hangUp()
{
    const int generation = ++generation_;
    const bool routed = std::exchange(audioRouted_, false);
    // All media moves into locals before the first wait. A new call started during the waits below
    // fills the empty members, and this run cannot free what belongs to it.
    plugins::PeerConnectionPtr connection = std::exchange(peerConnection_, nullptr);
    MediaStreamPtr local = std::exchange(localStream_, nullptr);
    MediaStreamPtr remote = std::exchange(remoteStream_, nullptr);
    MediaStreamPtr screen = std::exchange(screenStream_, nullptr);
    remoteDescriptionSet_ = false;
    pendingRemoteCandidates_.clear();
    // True only when both renderers exist, since setEngine clears it along with them.
    if (initialized_) {
        localRenderer_->setStream(nullptr);
        remoteRenderer_->setStream(nullptr);
    }
    // Tests the pointer instead of calling engine(), which would throw when the engine is
    // unavailable.
    if (routed && engine_) {
        try {
            co_await engine_->setSpeakerphoneOn(false);
        } catch (const std::exception&) {
        }
    }
    co_await releaseStream(local);
    // Two members may hold the same stream; the comparison with local keeps it from being stopped
    // and disposed twice.
    if (screen != local)
        co_await releaseStream(screen);
    if (remote != local)
        co_await releaseStream(remote);
    if (connection)
        co_await connection->close();
    // Example: this run holds 5; if a new call raised generation_ to 6 during the waits, the flags
    // already belong to that call and stay as they are.
    if (generation == generation_) {
        isScreenSharing_ = false;
        audioEnabled_ = videoEnabled_ = speakerOn_ = true;
        debugConsole(QStringLiteral("📵 Call media released"));
    }
}

QCoro::Task<void> WebRTCService::dispose()
{
    // Comes first because it detaches the streams from the renderers, which must still be usable
    // then.
    co_await hangUp();
    if (localRenderer_)
        co_await localRenderer_->dispose();
    if (remoteRenderer_)
        co_await remoteRenderer_->dispose();
    initialized_ = false;
    debugConsole(QStringLiteral("🧹 Call media disposed"));
}

} // namespace tessaly::core
