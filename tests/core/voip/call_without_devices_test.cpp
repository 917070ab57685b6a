// A call placed on a machine without microphone or camera and without test
// media, over the host's real engine: the start fails with the text the call
// pages show and the line is free again.
#include "core/voip/call_error_handler.h"
#include "core/voip/call_kit_service.h"
#include "core/voip/call_manager.h"
#include "core/voip/webrtc_service.h"
#include "platform/plugins/plugin_registry.h"
#include "platform/plugins/webrtc_plugin.h"
#include "tests/core/voip/call_test_support.h"
#include "tests/platform/plugins/webrtc_loopback.h"
#include "tests/support/await_task.h"
#include "tests/support/environment_scope.h"

#include <gtest/gtest.h>

namespace tessaly::core::call_testing {
namespace {

using namespace std::chrono_literals;
using tessaly::testing::awaitTask;

TEST(CallWithoutDevicesTest, AVoiceCallEndsWithTheNoDeviceTextAndFreesTheLine)
{
    plugins::PluginRegistry registry;
    registry.registerPlugin(tessaly::testing::loadedWebRtcEngine());
    plugins::WebRtcPlugin* engine = registry.get<plugins::WebRtcPlugin>();
    // Without a usable engine there is nothing to test, so the test is skipped rather than failed.
    if (!engine || !engine->isAvailable())
        GTEST_SKIP() << "GStreamer with webrtcbin is not installed";
    tessaly::testing::EnvironmentScope noTestMedia("TESSALY_CALL_TEST_MEDIA", QByteArray());
    qunsetenv("TESSALY_CALL_TEST_MEDIA");
    try {
        // Tries a real capture first. If it succeeds the machine has a microphone and the test is
        // skipped; only a MediaEngineError lets it go on, and another exception fails it.
        awaitTask(engine->getUserMedia({{"audio", true}, {"video", false}}));
        GTEST_SKIP() << "this machine has a microphone";
    } catch (const plugins::MediaEngineError&) {
    }

    WebRTCService& media = WebRTCService::instance();
    media.setEngine(engine);
    auto channel = std::make_unique<FakeCallChannel>();
    // Taken before the move below; used only inside the block in which the manager lives.
    FakeCallChannel* sent = channel.get();
    auto clock = std::make_shared<ManualCallClock>();
    {
        // The block destroys the manager before the engine is taken out of the shared media
        // service.
        CallManager manager(std::move(channel), media, CallKitService::instance(), clock);
        QString shown;
        try {
            awaitTask(manager.startVoiceCall(QStringLiteral("!room:hs"), QStringLiteral("@peer:hs")));
            // Non-fatal on purpose: a fatal failure would return here and skip the clean-up at the
            // end.
            ADD_FAILURE() << "a voice call was placed without a microphone";
        } catch (const std::exception& error) {
            shown = CallErrorHandler::formatError(QString::fromUtf8(error.what()));
        }
        EXPECT_EQ(shown, QStringLiteral("Không tìm thấy thiết bị Micrô hoặc Máy ảnh trên máy."));
        EXPECT_TRUE(sent->sentOfType(QStringLiteral("m.call.invite")).empty());
        EXPECT_FALSE(media.hasPeerConnection());
        // Lets deadlines of up to 1.5 seconds after the failure fire, then checks that the state
        // is idle.
        clock->advance(1500ms);
        EXPECT_EQ(manager.callState(), VeskaCallState::idle) << "the next call is not refused as busy";
        manager.dispose();
    }
    // The engine comes from the local registry while the media service outlives the test, so the
    // media is closed and the engine removed before the registry goes.
    awaitTask(media.hangUp());
    media.setEngine(nullptr);
}

} // namespace
} // namespace tessaly::core::call_testing
