/*
 * Keeps a running call's page in step with the call manager: the elapsed time, the toggles, the
 * connection label and the controls that hide themselves in a video call. The mute, camera,
 * speaker and screen-share actions ask the manager first and then read its state back, so the
 * flags show what took effect. The timers are one-shot schedules on clock(), held in members that
 * are replaced or reset. A state that ends the call closes the page, as hangUp() does.
 */
#include "active_call_controller.h"

#include "core/l10n/app_localizations.h"
#include "core/providers/call_providers.h"
#include "core/services/guarded_zone.h"
#include "core/voip/call_clock.h"
#include "core/voip/call_manager.h"
#include "core/voip/webrtc_service.h"
#include "platform/plugins/webrtc_media.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>
#include <algorithm>

namespace tessaly::features::calls {

using namespace std::chrono_literals;

ActiveCallController::ActiveCallController(QObject* parent) : ActiveCallController(*platform::viewProviders(), parent)
{
}

ActiveCallController::ActiveCallController(platform::ProviderContainer& providers, QObject* parent)
    : CallPageController(providers, parent)
{
    // Any change in the manager is passed on as mediaChanged, since the renderers and their tracks
    // are read afresh on each call and not stored here.
    connect(manager().get(), &core::CallManager::changed, this, &ActiveCallController::mediaChanged);
    // The time counts from the construction of this controller; the first tick comes one second
    // later.
    tickTimer_ = clock().schedule(1s, [this] { tick(); });
}

ActiveCallController::~ActiveCallController() = default;

void ActiveCallController::setIsVideo(bool video)
{
    if (video == isVideo_)
        return;
    isVideo_ = video;
    // The kind of call sets the starting flags: speaker and camera both on for video, both off for
    // audio. The manager is not called here.
    speakerOn_ = video;
    cameraOn_ = video;
    Q_EMIT isVideoChanged();
    Q_EMIT togglesChanged();
    startHideControlsTimer();
}

QObject* ActiveCallController::localRenderer() const
{
    return providers_.read(core::webrtcServiceProvider).value()->localRenderer();
}

QObject* ActiveCallController::remoteRenderer() const
{
    return providers_.read(core::webrtcServiceProvider).value()->remoteRenderer();
}

bool ActiveCallController::remoteHasVideo() const
{
    const plugins::VideoRenderer* renderer = providers_.read(core::webrtcServiceProvider).value()->remoteRenderer();
    const plugins::MediaStreamPtr stream = renderer ? renderer->stream() : nullptr;
    // False when the renderer, its stream or a video track is missing.
    return stream && !stream->videoTracks().empty();
}

// Hours appear only from 3600 seconds on: 65 gives "01:05" and 3725 gives "01:02:05".
QString ActiveCallController::formatDuration(qint64 seconds)
{
    const auto two = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    const QString rest = two(minutes) + u':' + two(seconds % 60);
    return hours > 0 ? two(hours) + u':' + rest : rest;
}

double ActiveCallController::previewDistance(double stored, double lower, double upper)
{
    // std::clamp needs a lower bound no greater than the upper one. In a space too small for the
    // preview, say lower 16 and upper 10, the upper bound is raised to 16 and the result is 16.
    return std::clamp(stored, lower, std::max(lower, upper));
}

void ActiveCallController::tick()
{
    ++seconds_;
    Q_EMIT callTimeChanged();
    // Each schedule fires once, so every tick has to set up the next or the time stops.
    tickTimer_ = clock().schedule(1s, [this] { tick(); });
}

void ActiveCallController::startHideControlsTimer()
{
    // Drops a pending hide first, so the five seconds start again; for an audio call nothing
    // replaces it.
    hideTimer_.reset();
    if (!isVideo_)
        return;
    hideTimer_ = clock().schedule(5s, [this] {
        // The page may have closed, or the controls may already be hidden, by the time this fires.
        if (closed() || !controlsShown_)
            return;
        controlsShown_ = false;
        Q_EMIT controlsShownChanged();
    });
}

void ActiveCallController::toggleControls()
{
    if (!isVideo_)
        return;
    controlsShown_ = !controlsShown_;
    Q_EMIT controlsShownChanged();
    // Controls brought back get a full five seconds; hidden ones need no timer.
    if (controlsShown_)
        startHideControlsTimer();
    else
        hideTimer_.reset();
}

void ActiveCallController::toggleMute()
{
    manager()->toggleMute();
    muted_ = manager()->isMuted();
    Q_EMIT togglesChanged();
}

void ActiveCallController::toggleVideo()
{
    manager()->toggleCamera();
    // The manager reports the camera as off, the view wants it as on, hence the negation.
    cameraOn_ = !manager()->isCameraOff();
    Q_EMIT togglesChanged();
}

void ActiveCallController::toggleSpeaker()
{
    core::spawn(awaitSpeaker());
}

QCoro::Task<void> ActiveCallController::awaitSpeaker()
{
    QPointer<ActiveCallController> self(this);
    // This copy keeps the manager alive across the wait, even if the page and its own reference go
    // away.
    const std::shared_ptr<core::CallManager> manager = this->manager();
    co_await manager->toggleSpeaker();
    if (!self)
        co_return;
    speakerOn_ = manager->isSpeakerOn();
    Q_EMIT togglesChanged();
}

void ActiveCallController::switchCamera()
{
    core::spawn(manager()->switchCamera());
}

void ActiveCallController::toggleScreenShare()
{
    core::spawn(shareScreen());
}

QCoro::Task<void> ActiveCallController::shareScreen()
{
    QPointer<ActiveCallController> self(this);
    const std::shared_ptr<core::CallManager> manager = this->manager();
    QString failure;
    try {
        co_await manager->toggleScreenShare();
    } catch (const std::exception&) {
        failure = widgets::shownError(std::current_exception());
    }
    // A page closed during the request shows neither an error nor a new flag.
    if (!self || closed())
        co_return;
    if (!failure.isEmpty()) {
        Q_EMIT screenShareFailed(QStringLiteral("Lỗi chia sẻ màn hình: ") + failure);
        co_return;
    }
    // Read back and not flipped, so a request that ended without sharing leaves the button off.
    screenSharing_ = manager->isScreenSharing();
    Q_EMIT togglesChanged();
}

void ActiveCallController::hangUp()
{
    manager()->hangUp();
    // Closes at once, without waiting for the manager to report the end of the call.
    requestClose();
}

QString ActiveCallController::connectionLabel() const
{
    return reconnecting_ ? core::localizedText(core::VeskaCallState::reconnecting, *core::lookupL10n(languageCode_))
                         : QString();
}

void ActiveCallController::stateChanged(core::VeskaCallState state)
{
    // No return here: a call that ends while reconnecting must still clear its label below.
    if (isCallOver(state))
        requestClose();
    const bool reconnecting = state == core::VeskaCallState::reconnecting;
    // Only entering or leaving the reconnecting state changes the label; other changes of state
    // emit nothing.
    if (reconnecting == reconnecting_)
        return;
    reconnecting_ = reconnecting;
    Q_EMIT connectionLabelChanged();
}

} // namespace tessaly::features::calls
