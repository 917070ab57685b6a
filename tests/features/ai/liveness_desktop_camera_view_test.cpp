// The liveness check screen over the desktop media engine: its test camera
// showing a still picture, and this machine without any camera.
#include "tests/features/ai/liveness_screen_fixture.h"

#include "platform/plugins/webrtc_plugin.h"
#include "tests/platform/plugins/webrtc_loopback.h"
#include "tests/support/await_task.h"
#include "tests/support/environment_scope.h"
#include "tests/support/fake_webrtc_engine.h"
#include "tests/support/view_shots.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

namespace tessaly::features::ai {
namespace {

using namespace Qt::StringLiterals;
using namespace liveness_testing;

// The desktop engine, counting camera requests and holding them where the
// test says.
class CountedDesktopEngine final : public plugins::WebRtcPlugin {
public:
    // The wrapper owns the real engine, which must not be null because the overrides call through
    // it unchecked. Everything but camera requests goes straight on, so the screen runs on real
    // media objects.
    explicit CountedDesktopEngine(std::unique_ptr<plugins::WebRtcPlugin> engine) : engine_(std::move(engine)) {}

    // Only its holds are used.
    testing::FakeWebRtcEngine holds;
    // Counts requests as they arrive, so held and failing ones are included. A test that makes a
    // request of its own has to reset it.
    int cameraRequests = 0;

    bool isAvailable() const override { return engine_->isAvailable(); }
    QCoro::Task<plugins::PeerConnectionPtr> createPeerConnection(nlohmann::ordered_json configuration) override
    {
        // A plain forward, not a coroutine: it returns the engine's own task and adds no
        // suspension point. Only getUserMedia needs a frame of its own, to wait in.
        return engine_->createPeerConnection(std::move(configuration));
    }
    QCoro::Task<plugins::MediaStreamPtr> getUserMedia(nlohmann::ordered_json constraints) override
    {
        // Counted before the checkpoint, so a test sees the request while it is still held, and
        // also when the engine then throws.
        ++cameraRequests;
        // Suspends here while the test holds this name. The constraints were taken by value, so
        // they live in the coroutine frame until the request goes on.
        co_await holds.checkpoint(u"getUserMedia"_s);
        co_return co_await engine_->getUserMedia(std::move(constraints));
    }
    QCoro::Task<plugins::MediaStreamPtr> getDisplayMedia(nlohmann::ordered_json constraints) override
    {
        return engine_->getDisplayMedia(std::move(constraints));
    }
    QCoro::Task<plugins::MediaStreamPtr> createLocalMediaStream(QString label) override
    {
        return engine_->createLocalMediaStream(std::move(label));
    }
    std::unique_ptr<plugins::VideoRenderer> createRenderer() override { return engine_->createRenderer(); }
    QCoro::Task<void> setSpeakerphoneOn(bool on) override { return engine_->setSpeakerphoneOn(on); }
    QCoro::Task<void> setVolume(plugins::MediaTrackPtr track, double volume) override
    {
        return engine_->setVolume(std::move(track), volume);
    }

private:
    std::unique_ptr<plugins::WebRtcPlugin> engine_;
};

// Compares channel by channel with a strict bound: red 201 still counts as 224, red 200 does not.
// The test's two colours differ by 184 in red, so one cannot pass for the other.
bool near(const QColor& seen, const QColor& expected)
{
    // JPEG and the I420 round trip move a flat colour by a few steps.
    constexpr int kTolerance = 24;
    return std::abs(seen.red() - expected.red()) < kTolerance && std::abs(seen.green() - expected.green()) < kTolerance
           && std::abs(seen.blue() - expected.blue()) < kTolerance;
}

class LivenessDesktopCameraTest : public LivenessScreenFixture {
protected:
    void SetUp() override
    {
        // Skipping here keeps the test body from running, but TearDown still runs; it copes
        // because screen_ is then null.
        if (!camera_.isAvailable())
            GTEST_SKIP() << "GStreamer with webrtcbin is not installed";
        start(&camera_);
    }

    // The screen's inputs hold a raw pointer to this member, which is destroyed before the base
    // fixture's members. TearDown has deleted the screen and cleared the inputs by then.
    CountedDesktopEngine camera_{testing::loadedWebRtcEngine()};
};

TEST_F(LivenessDesktopCameraTest, TheTestCameraShowingAPictureIsGuidedToTheResult)
{
    const QColor face(224, 176, 144);
    const QColor shirt(40, 60, 200);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"portrait.png"_s);
    QImage picture(480, 640, QImage::Format_RGB32);
    picture.fill(face);
    // Face colour above, shirt colour below, so a frame that arrives upside down is not
    // recognised. The temporary painter ends with this statement, before the picture is saved.
    QPainter(&picture).fillRect(0, 320, 480, 320, shirt);
    ASSERT_TRUE(picture.save(path));
    testing::EnvironmentScope testPicture("TESSALY_CALL_TEST_MEDIA", QFile::encodeName(path));

    QSize frameSize;
    // Samples the centre column at a quarter and three quarters of the height. In a 640x480 frame
    // those are (320, 120) for the face and (320, 360) for the shirt.
    engine_.recognises = [&](const QImage& frame) {
        frameSize = frame.size();
        return near(frame.pixelColor(frame.width() / 2, frame.height() / 4), face)
               && near(frame.pixelColor(frame.width() / 2, frame.height() * 3 / 4), shirt);
    };
    // Without a scripted result the check would count as not evaluated, and a live run would be
    // rejected.
    engine_.pad = core::PadEvaluationResult{core::PadStatus::passed, 0.9712};
    show();
    ASSERT_TRUE(waitForCamera());
    ASSERT_TRUE(followInstructionsToTheResult());
    // Every frame the camera handed over was the picture, three steps of three at least.
    EXPECT_EQ(engine_.recognised, engine_.detections);
    EXPECT_GE(engine_.recognised, 9);
    // The picture is portrait but the frames are landscape, so the size shows the camera's format
    // and not the file's.
    EXPECT_EQ(frameSize, QSize(640, 480));
    EXPECT_EQ(camera_.cameraRequests, 1);
    EXPECT_EQ(text(u"livenessResultTitle"_s), u"XÁC THỰC THÀNH CÔNG"_s);
    const QString json = payload();
    EXPECT_TRUE(json.contains(u"\"overall_verdict\": \"VERIFIED\""_s)) << json.toStdString();
    EXPECT_TRUE(json.contains(u"\"source\": \"LIVE_CAMERA\""_s));
    EXPECT_TRUE(json.contains(u"\"pad_score\": 0.97"_s));
    testing::saveViewShot(view_.window(), u"liveness_desktop_camera_result"_s);
}

TEST_F(LivenessDesktopCameraTest, WithoutACameraTheScreenOffersTheStillImageTest)
{
    testing::EnvironmentScope noTestMedia("TESSALY_CALL_TEST_MEDIA", QByteArray());
    // Removes the variable for the whole process, so it has to happen before the probe below asks
    // for a camera.
    qunsetenv("TESSALY_CALL_TEST_MEDIA");
    try {
        // Probes the machine through the same wrapper, before any hold is set, since a held
        // request would never finish here. Only a media engine error means there is no camera;
        // other exceptions still fail the test.
        testing::awaitTask(camera_.getUserMedia({{"audio", false}, {"video", true}}));
        GTEST_SKIP() << "this machine has a camera";
    } catch (const plugins::MediaEngineError&) {
    }
    camera_.cameraRequests = 0;
    // Held before the screen is shown, so the connecting text can be checked before the failure
    // replaces it.
    camera_.holds.held.insert(u"getUserMedia"_s);
    show();
    ASSERT_TRUE(waitFor([&] { return camera_.holds.isWaiting(u"getUserMedia"_s); }));
    EXPECT_EQ(text(u"livenessInstruction"_s), u"Đang kết nối camera..."_s);
    // A second start while one runs is ignored.
    click(u"livenessRetryCamera"_s);
    camera_.holds.release(u"getUserMedia"_s);
    ASSERT_TRUE(waitForText(u"livenessInstruction"_s, u"Camera không khả dụng"_s));
    EXPECT_EQ(text(u"livenessCameraMessage"_s),
              u"Không thể mở camera trên thiết bị hoặc trình duyệt chưa cấp quyền.\n"
              u"Bạn có thể bấm \"Kiểm tra bằng tệp ảnh\" để thử nghiệm thuật toán."_s);
    // Still one: the click during the held start reached no engine.
    EXPECT_EQ(camera_.cameraRequests, 1);
    EXPECT_FALSE(find(u"livenessOval"_s)->isVisible());
    EXPECT_EQ(engine_.detections, 0);
    testing::saveViewShot(view_.window(), u"liveness_desktop_no_camera"_s);

    // Once that start ended, a retry asks the engine again and gets the same answer.
    click(u"livenessRetryCamera"_s);
    // The count is awaited first because the instruction already shows the unavailable text from
    // the first failure, and waiting for the text alone would pass at once.
    ASSERT_TRUE(waitFor([&] { return camera_.cameraRequests == 2; }));
    ASSERT_TRUE(waitForText(u"livenessInstruction"_s, u"Camera không khả dụng"_s));
    EXPECT_TRUE(find(u"livenessTestImage"_s)->isVisible());
}

} // namespace
} // namespace tessaly::features::ai
