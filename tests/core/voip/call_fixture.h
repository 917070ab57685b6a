#pragma once

#include "core/voip/matrix_voip_service.h"
#include "core/voip/webrtc_service.h"
#include "tests/core/voip/call_test_support.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_webrtc_engine.h"

#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::core::call_testing {

inline const QString kRoom = QStringLiteral("!room:hs");
inline const QString kMe = QStringLiteral("@me:hs");
inline const QString kPeer = QStringLiteral("@peer:hs");
inline const char* kVideoOffer = "v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\nm=video 9 UDP/TLS/RTP/SAVPF 96\r\n";
inline const char* kVoiceOffer = "v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\n";

// The process's media service over a fresh fake engine, and a fake channel
// and clock for the signalling above it.
class CallFixture : public ::testing::Test {
protected:
    CallFixture() { media().setEngine(&engine_); }
    ~CallFixture() override
    {
        tessaly::testing::awaitTask(media().hangUp());
        media().onIceCandidate = nullptr;
        media().onConnectionState = nullptr;
        media().onLocalStream = nullptr;
        media().onRemoteStream = nullptr;
        media().setEngine(nullptr);
    }

    static WebRTCService& media() { return WebRTCService::instance(); }

    CallRoomEvent event(const char* type, const QString& sender, Json content, const QString& callId = {})
    {
        content["call_id"] = (callId.isEmpty() ? currentCall() : callId).toStdString();
        if (!content.contains("version"))
            content["version"] = "1";
        return {QStringLiteral("$ev%1").arg(++events_), QString::fromLatin1(type), sender, clock_->nowMs(),
                std::move(content)};
    }
    virtual QString currentCall() const { return QStringLiteral("peer-call"); }

    // Lets queued work (spawned handlers, deferred deletions) run.
    static void settle() { QTest::qWait(0); }
    // Waits until the channel has sent an event of the type.
    bool sentType(const QString& type)
    {
        return QTest::qWaitFor([&] { return !channel_->sentOfType(type).empty(); },
                               tessaly::testing::kAwaitCeilingMs);
    }

    tessaly::testing::FakeWebRtcEngine engine_;
    std::shared_ptr<ManualCallClock> clock_ = std::make_shared<ManualCallClock>();
    // Handed to the service under test.
    std::unique_ptr<FakeCallChannel> channelOwner_ = std::make_unique<FakeCallChannel>();
    FakeCallChannel* channel_ = channelOwner_.get();
    int events_ = 0;
};

} // namespace tessaly::core::call_testing
