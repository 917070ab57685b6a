// The liveness check screen over a test camera showing a still grey picture
// and a face engine whose faces the test places.
#include "tests/features/ai/liveness_screen_fixture.h"

#include "tests/support/fake_webrtc_engine.h"
#include "tests/support/png_bytes.h"
#include "tests/support/view_shots.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace tessaly::features::ai {
namespace {

using namespace Qt::StringLiterals;
using namespace liveness_testing;

// Runs the shared fixture over a fake camera that the test can hold, fail and inspect.
class LivenessScreenTest : public LivenessScreenFixture {
protected:
    void SetUp() override
    {
        // Set before the screen can ask for the camera. The flat mid grey satisfies the lighting
        // check; the faces come from the scripted engine and not from the picture.
        camera_.cameraPicture = testing::pngBytes(QSize(480, 640), QColor(128, 128, 128));
        start(&camera_);
    }

    testing::FakeWebRtcEngine camera_;
};

TEST_F(LivenessScreenTest, GuidesThroughTheStepsToAVerifiedPayload)
{
    engine_.pad = core::PadEvaluationResult{core::PadStatus::passed, 0.9712};
    show();
    ASSERT_TRUE(waitForCamera());
    EXPECT_FALSE(find(u"livenessPlaceholder"_s)->isVisible());
    EXPECT_EQ(text(u"livenessBadge"_s), u"BƯỚC 1 / 3"_s);
    // Fatal, because the first request is indexed next.
    ASSERT_EQ(camera_.userMediaRequests.size(), 1u);
    // Compares the whole text, so the order of the keys counts as well as their values.
    EXPECT_EQ(camera_.userMediaRequests[0].dump(),
              R"({"audio":false,"video":{"facingMode":"user","width":{"ideal":720},"height":{"ideal":1280}}})");
    EXPECT_EQ(spoken_, QStringList{u"Vui lòng nhìn thẳng vào khung hình"_s});

    // Two faces: the message in red, the face chip off.
    engine_.pose = Pose::two;
    // The run is already waiting for a face, so the new pose takes effect with the next frame. The
    // steps do not advance on two faces, and the guide below starts again from a straight one.
    ASSERT_TRUE(waitForText(u"livenessInstruction"_s, u"Phát hiện 2 người. Chỉ một người được xác thực"_s));
    EXPECT_FALSE(find(u"livenessChipFace"_s)->property("ok").toBool());
    EXPECT_TRUE(find(u"livenessChipLighting"_s)->property("ok").toBool());
    testing::saveViewShot(view_.window(), u"liveness_guide"_s);

    ASSERT_TRUE(followInstructionsToTheResult());
    // The start and the two steps that left another to do.
    ASSERT_EQ(spoken_.size(), 3) << spoken_.join(u'|').toStdString();
    // The last step asks for a straight look again, with the same words as the first.
    EXPECT_EQ(spoken_[2], u"Vui lòng nhìn thẳng vào khung hình"_s);
    EXPECT_EQ(text(u"livenessBadge"_s), u"BƯỚC 3 / 3"_s);
    EXPECT_EQ(text(u"livenessResultTitle"_s), u"XÁC THỰC THÀNH CÔNG"_s);
    EXPECT_EQ(text(u"livenessInstruction"_s), u"Xác thực thành công!"_s);
    EXPECT_EQ(text(u"livenessSend"_s), u"Giả lập gửi tới API HRMS"_s);
    // Kept to compare with the payload after the failed location attempts and with the clipboard.
    const QString json = payload();
    EXPECT_TRUE(json.startsWith(u"{\n  \"verification_id\": \"liv_"_s)) << json.toStdString();
    EXPECT_TRUE(json.contains(u"\"overall_verdict\": \"VERIFIED\""_s));
    EXPECT_TRUE(json.contains(u"\"pad_score\": 0.97"_s));
    EXPECT_TRUE(json.contains(u"\"source\": \"LIVE_CAMERA\""_s));
    testing::saveViewShot(view_.window(), u"liveness_result"_s);

    // This desktop has no location source, in the chip and in the panel.
    EXPECT_EQ(text(u"livenessGpsChipText"_s), u"Chưa lấy GPS • Chạm để lấy vị trí"_s);
    click(u"livenessGpsChip"_s);
    ASSERT_TRUE(waitForText(u"snackBarMessage"_s, u"Không lấy được vị trí GPS: unsupported"_s));
    // The panel's controller is reached through its property and called by name, so the test needs
    // no type for it. The invocation returns false if there is no such method.
    QObject* panel = find(u"livenessLocationPanel"_s)->property("controller").value<QObject*>();
    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "capture"));
    ASSERT_TRUE(waitForText(u"attendanceLocationError"_s, u"Nền tảng này chưa hỗ trợ lấy vị trí."_s));
    // Neither failed attempt may change what the finished check would send.
    EXPECT_EQ(payload(), json);

    // A verified run analyses no more frames.
    const int detections = engine_.detections;
    click(u"livenessCopyPayload"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), json);
    EXPECT_EQ(engine_.detections, detections);
    click(u"livenessSend"_s);
    // Sending closes the dialog, which is awaited because closing need not be finished when the
    // click returns.
    ASSERT_TRUE(waitFor([&] { return !dialogOpen(); }));
}

// The scripted embedding matches the registered template, so the missing anti-spoofing result
// alone turns this run into a rejection.
TEST_F(LivenessScreenTest, AnUncheckedAuthenticityNeverPasses)
{
    // No anti-spoofing result: the engine leaves it not evaluated.
    show();
    ASSERT_TRUE(waitForCamera());
    click(u"livenessModeMenuButton"_s);
    click(u"livenessMode_1"_s);
    ASSERT_TRUE(waitForText(u"livenessBadge"_s, u"CHẾ ĐỘ THỤ ĐỘNG"_s));
    // No face is shown until the badge confirms the new mode, so no frame can advance a step of
    // the mode the screen opened in.
    engine_.pose = Pose::straight;
    // Passive mode asks for no turns, so one steady pose is enough and the instruction follower is
    // not needed.
    ASSERT_TRUE(waitFor([&] { return dialogOpen(); }));
    // Spoken once when the screen started and once more when the mode changed.
    EXPECT_EQ(spoken_, QStringList(2, u"Vui lòng nhìn thẳng vào khung hình"_s));
    EXPECT_EQ(text(u"livenessResultTitle"_s), u"KHÔNG KIỂM TRA ĐƯỢC TÍNH XÁC THỰC"_s);
    EXPECT_EQ(text(u"livenessSend"_s), u"HRMS từ chối (Không đạt)"_s);
    const QString json = payload();
    EXPECT_TRUE(json.contains(u"\"overall_verdict\": \"REJECTED\""_s)) << json.toStdString();
    EXPECT_TRUE(json.contains(u"\"status\": \"notEvaluated\""_s));
    EXPECT_TRUE(json.contains(u"\"mode\": \"passiveOnly\""_s));
    EXPECT_EQ(metric(3), u"Chưa đánh giá PAD (Cần mô hình chuyên biệt)"_s);
}

TEST_F(LivenessScreenTest, CameraUnavailableThenAStillImage)
{
    // One failure is queued, so the first request fails and the retry at the end succeeds. The
    // hold keeps the first request open long enough to check the loading texts.
    camera_.userMediaFailures.push_back(plugins::MediaEngineError::deviceNotFound());
    camera_.held.insert(u"getUserMedia"_s);
    show();
    ASSERT_TRUE(waitFor([&] { return camera_.isWaiting(u"getUserMedia"_s); }));
    EXPECT_EQ(text(u"livenessCameraMessage"_s), u"Đang tải camera..."_s);
    EXPECT_EQ(text(u"livenessInstruction"_s), u"Đang kết nối camera..."_s);
    // A second start while one runs is ignored.
    click(u"livenessRetryCamera"_s);
    camera_.release(u"getUserMedia"_s);
    ASSERT_TRUE(waitForText(u"livenessInstruction"_s, u"Camera không khả dụng"_s));
    EXPECT_EQ(text(u"livenessCameraMessage"_s),
              u"Không thể mở camera trên thiết bị hoặc trình duyệt chưa cấp quyền.\n"
              u"Bạn có thể bấm \"Kiểm tra bằng tệp ảnh\" để thử nghiệm thuật toán."_s);
    // The failed request must leave no stream behind.
    EXPECT_EQ(camera_.capturedStreams.size(), 0u);
    EXPECT_FALSE(find(u"livenessOval"_s)->isVisible());
    testing::saveViewShot(view_.window(), u"liveness_camera_unavailable"_s);

    QTemporaryDir folder;
    // The selector returns this path as soon as the button is clicked, so both the path and the
    // file must be ready before then.
    files_.path = folder.filePath(u"face.png"_s);
    QFile picture(files_.path);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(testing::pngBytes(QSize(480, 640), QColor(128, 128, 128)));
    // Closing flushes the bytes, so the screen reads a complete picture.
    picture.close();
    // Set before the click, because a still is a single image and no later frame could bring the
    // face in.
    engine_.pose = Pose::straight;
    click(u"livenessTestImage"_s);
    ASSERT_TRUE(waitFor([&] { return dialogOpen(); }));
    EXPECT_EQ(text(u"livenessResultTitle"_s), u"KIỂM TRA TỆP ẢNH TĨNH"_s);
    EXPECT_EQ(text(u"livenessResultSubtitle"_s), u"Chế độ demo phân tích từ tệp ảnh tĩnh"_s);
    const QString json = payload();
    // A still image is rejected although the identity matches, as the payload shows both.
    EXPECT_TRUE(json.contains(u"\"overall_verdict\": \"REJECTED\""_s)) << json.toStdString();
    EXPECT_TRUE(json.contains(u"\"source\": \"STATIC_IMAGE_FILE\""_s));
    EXPECT_TRUE(json.contains(u"\"is_matched\": true"_s));
    EXPECT_EQ(metric(2), u"Bỏ qua (Tệp ảnh tĩnh)"_s);
    // The embedding and the template are the same unit vector, so the score is 1, shown as 100.0%.
    EXPECT_EQ(metric(4), u"100.0% • Khớp hồ sơ"_s);

    // Retrying the camera now asks again and gets it.
    click(u"livenessRetrySession"_s);
    click(u"livenessRetryCamera"_s);
    ASSERT_TRUE(waitForCamera());
    // The failed start and this retry. Neither the click during the held start nor the still image
    // test asked for the camera.
    EXPECT_EQ(camera_.userMediaRequests.size(), 2u);
}

} // namespace
} // namespace tessaly::features::ai
