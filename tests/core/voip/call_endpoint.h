#pragma once

#include "core/rooms/timeline/timeline_message.h"
#include "core/voip/call_manager.h"
#include "platform/plugins/plugin_registry.h"
#include "tests/support/await_ceiling.h"

#include <QCoroTask>
#include <QSize>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

class MatrixRoomService;
class TimelineSubscription;

// One side of a real call in this process: a call manager of the signed-in
// session over the process's media service with the host's engine (test
// media), the states it went through and the peer's camera as it arrives.
class CallEndpoint {
public:
    // The engine comes from a plug-in registry, as the host hands it over.
    CallEndpoint(platform::matrix::MatrixClient& client, MatrixRoomService& rooms);
    ~CallEndpoint();
    CallEndpoint(const CallEndpoint&) = delete;
    CallEndpoint& operator=(const CallEndpoint&) = delete;

    // Why calls cannot run here, or nothing.
    static std::optional<std::string> unavailable();

    // The manager and the media service ready, the remote renderer drawing into the sink.
    QCoro::Task<void> prepare();
    CallManager& manager() { return *manager_; }

    // Every state entered since the last forget, in order.
    const std::vector<VeskaCallState>& states() const { return states_; }
    void forgetStates() { states_.clear(); }
    // True once the state was entered since the last forget.
    QCoro::Task<bool> reaches(VeskaCallState state,
                              std::chrono::milliseconds ceiling = testing::kAwaitCeiling);

    // Frames of the peer's camera drawn so far, and the last one's size.
    int remoteFrames() const { return frames_; }
    QSize remoteFrameSize() const { return frameSize_; }
    // True once `count` more frames arrived.
    QCoro::Task<bool> receivesFrames(int count);

    // True once a picture of the peer's camera is dark (the black of a camera
    // turned off) or, for false, lit.
    QCoro::Task<bool> seesDarkPicture(bool dark);
    // True once the peer's microphone is a track of the remote stream.
    QCoro::Task<bool> receivesRemoteAudio();

    // The call rows of the room's timeline, once there are `count` of them.
    QCoro::Task<std::vector<TimelineMessage>> callRows(QString roomId, int count);

private:
    plugins::PluginRegistry registry_;
    MatrixRoomService& rooms_;
    std::unique_ptr<CallManager, void (*)(CallManager*)> manager_;
    QVideoSink sink_;
    std::vector<VeskaCallState> states_;
    int frames_ = 0;
    QSize frameSize_;
    QVideoFrame lastFrame_;
};

// True once a sync showed the user joined to the room: our messages reach
// only the devices of members our client knows as joined.
bool awaitJoined(platform::matrix::MatrixClient& client, const MatrixRoomService& rooms, const QString& roomId,
                 const std::string& userId);

// The app log's VOIP-DIAG lines, oldest first.
QStringList voipDiagLines();

} // namespace tessaly::core
