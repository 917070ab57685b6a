/*
 * Runs one side of a real call inside the test process and records what happens to it. The
 * constructor puts the engine into the process-wide media service, builds the manager over it and
 * connects two slots that fill states_, frames_ and lastFrame_. The waiting coroutines test those
 * records instead of the signals themselves, so a state entered before the wait began still
 * counts. prepare() has to run before pictures can arrive, and the destructor takes back what the
 * constructor put into the shared services.
 */
#include "tests/core/voip/call_endpoint.h"

#include "core/rooms/matrix_room_service.h"
#include "core/rooms/timeline_stream.h"
#include "core/services/app_log_service.h"
#include "core/voip/call_clock.h"
#include "core/voip/call_kit_service.h"
#include "core/voip/matrix_call_signal_channel.h"
#include "core/voip/turn_credentials_service.h"
#include "core/voip/webrtc_service.h"
#include "platform/matrix/matrix_client.h"
#include "platform/plugins/webrtc_plugin.h"
#include "tests/platform/plugins/webrtc_loopback.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"


namespace tessaly::core {

namespace {

plugins::WebRtcPlugin* engineOf(const plugins::PluginRegistry& registry)
{
    return registry.get<plugins::WebRtcPlugin>();
}

} // namespace

// The manager starts out null because the media service needs its engine first. The deleter calls
// dispose() before delete, so reset() does both.
CallEndpoint::CallEndpoint(platform::matrix::MatrixClient& client, MatrixRoomService& rooms)
    : rooms_(rooms), manager_(nullptr, [](CallManager* manager) {
          manager->dispose();
          delete manager;
      })
{
    registry_.registerPlugin(tessaly::testing::loadedWebRtcEngine());
    WebRTCService::instance().setEngine(engineOf(registry_));
    // The source holds the client by reference; the destructor clears it, so the client must
    // outlive the endpoint.
    TurnCredentialsService::instance().setClientSource([&client] { return &client; });
    manager_.reset(new CallManager(std::make_unique<MatrixCallSignalChannel>(client), WebRTCService::instance(),
                                   CallKitService::instance(), CallClock::system()));
    // The signal also fires for changes that leave the state alone, so a state equal to the last
    // one recorded is dropped. The empty check keeps back() off an empty list.
    QObject::connect(manager_.get(), &CallManager::changed, &sink_, [this] {
        if (states_.empty() || states_.back() != manager_->callState())
            states_.push_back(manager_->callState());
    });
    // An invalid frame carries no picture; counting it would let receivesFrames() succeed without
    // video and leave lastFrame_ with nothing to measure.
    QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [this](const QVideoFrame& frame) {
        if (!frame.isValid())
            return;
        ++frames_;
        frameSize_ = frame.size();
        lastFrame_ = frame;
    });
}

CallEndpoint::~CallEndpoint()
{
    // The manager holds a reference to the media service, so it is disposed while the service
    // still has its engine.
    manager_.reset();
    WebRTCService& media = WebRTCService::instance();
    // The renderer belongs to the shared service and sink_ dies with this object, so the sink is
    // detached first.
    if (media.remoteRenderer())
        media.remoteRenderer()->setVideoSink(nullptr);
    // Hanging up is awaited before the engine is withdrawn; registry_, which supplied the engine,
    // is destroyed after this body.
    testing::awaitTask(media.hangUp());
    media.setEngine(nullptr);
    TurnCredentialsService::instance().setClientSource(nullptr);
    TurnCredentialsService::instance().reset();
}

std::optional<std::string> CallEndpoint::unavailable()
{
    // A registry of its own lets the check run without touching the shared services.
    plugins::PluginRegistry registry;
    registry.registerPlugin(tessaly::testing::loadedWebRtcEngine());
    const plugins::WebRtcPlugin* engine = engineOf(registry);
    if (!engine || !engine->isAvailable())
        return "GStreamer with webrtcbin is not installed";
    return std::nullopt;
}

QCoro::Task<void> CallEndpoint::prepare()
{
    co_await manager_->initialize();
    WebRTCService::instance().remoteRenderer()->setVideoSink(&sink_);
}

QCoro::Task<bool> CallEndpoint::reaches(VeskaCallState state, std::chrono::milliseconds ceiling)
{
    // The recording slot was connected in the constructor and Qt calls slots in connection order,
    // so a new state is in the list before this wait looks.
    const bool reached = co_await testing::holdsBy(
        manager_.get(), &CallManager::changed,
        [this, state] { return std::find(states_.begin(), states_.end(), state) != states_.end(); }, ceiling);
    co_return reached;
}

QCoro::Task<bool> CallEndpoint::receivesFrames(int count)
{
    // Fixed at the call: with 40 frames drawn and a count of 5, the wait ends at 45.
    const int until = frames_ + count;
    const bool received =
        co_await testing::holdsBy(&sink_, &QVideoSink::videoFrameChanged, [this, until] { return frames_ >= until; });
    co_return received;
}

QCoro::Task<bool> CallEndpoint::seesDarkPicture(bool dark)
{
    // Test pictures are bright bars; a disabled camera sends black, about 16.
    const auto matches = [this, dark] { return frames_ > 0 && (testing::meanLuma(lastFrame_) < 32) == dark; };
    const bool seen = co_await testing::holdsBy(&sink_, &QVideoSink::videoFrameChanged, matches);
    co_return seen;
}

QCoro::Task<bool> CallEndpoint::receivesRemoteAudio()
{
    const auto hasAudio = [] {
        const plugins::VideoRenderer* renderer = WebRTCService::instance().remoteRenderer();
        return renderer && renderer->stream() && !renderer->stream()->audioTracks().empty();
    };
    // The track arrives with the first packets and no signal of the manager
    // tells it, so it is looked for again every tenth of a second.
    const bool received =
        co_await testing::holdsBy(manager_.get(), &CallManager::changed, hasAudio, testing::kAwaitCeiling,
                                  std::chrono::milliseconds(100));
    co_return received;
}

QCoro::Task<std::vector<TimelineMessage>> CallEndpoint::callRows(QString roomId, int count)
{
    std::vector<TimelineMessage> rows;
    // Each delivery is the whole list, so the rows are rebuilt; appending would count a call
    // twice.
    const auto keepCallRows = [&rows](const TimelineMessages& list) {
        rows.clear();
        for (const TimelineMessage& row : list)
            if (row.type == MessageType::call)
                rows.push_back(row);
    };
    const std::unique_ptr<TimelineSubscription> subscription = rooms_.getTimelineStream(roomId).listen(keepCallRows);
    // The result of the wait is dropped: on a timeout the caller gets the rows found so far,
    // possibly fewer than count.
    co_await testing::holdsBy(subscription.get(), &TimelineSubscription::delivered,
                              [&rows, count] { return int(rows.size()) >= count; });
    co_return rows;
}

bool awaitJoined(platform::matrix::MatrixClient& client, const MatrixRoomService& rooms, const QString& roomId,
                 const std::string& userId)
{
    // An unknown room or member counts as not joined yet, and the lookup is repeated on the next
    // sync.
    return testing::waitUntil(&client, &platform::matrix::MatrixClient::synced, [&] {
        const auto room = rooms.getRoomById(roomId);
        const auto member = room ? room->memberState(userId) : std::nullopt;
        return member && member->content.value("membership", "") == "join";
    });
}

QStringList voipDiagLines()
{
    // The log is shared by the process, so lines of earlier work appear too unless it was cleared,
    // as the fixture's SetUp() does.
    QStringList lines;
    for (const LogEntry& entry : AppLogService::logs())
        if (entry.tag() == QLatin1String("VOIP-DIAG"))
            lines.push_back(entry.message());
    return lines;
}

} // namespace tessaly::core
