// The liveness check screen over a test camera showing a still grey picture
// and a face engine whose faces the test places.
#include "features/ai/liveness/face_liveness_controller.h"

#include "app/app_root.h"
#include "core/services/face/face_engine.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/fake_webrtc_engine.h"
#include "tests/support/png_bytes.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"
#include "tests/support/view_shots.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using namespace Qt::StringLiterals;

enum class Pose { straight, left, right, none, two };

// One face filling 40 % of the frame's height around the guide's target,
// its nose placed for the pose.
core::DetectedFace faceFor(Pose pose, QSize frame)
{
    core::DetectedFace face;
    face.height = 0.4 * frame.height();
    face.width = face.height * 0.8;
    face.x = frame.width() / 2.0 - face.width / 2;
    face.y = 0.38 * frame.height() - face.height / 2;
    const double left = face.x + face.width * 0.3;
    const double right = face.x + face.width * 0.7;
    const double eyes = face.y + face.height * 0.35;
    const double mouth = face.y + face.height * 0.75;
    const double span = right - left;
    const double noseShare = pose == Pose::left ? 0.75 : pose == Pose::right ? 0.25 : 0.5;
    face.landmarks = {left, eyes, right, eyes, left + span * noseShare, eyes + 0.6 * (mouth - eyes),
                      left + 0.1 * span, mouth, right - 0.1 * span, mouth};
    face.score = 0.9;
    return face;
}

class ScriptedFaceEngine final : public core::FaceEngine {
public:
    Pose pose = Pose::none;
    std::optional<core::PadEvaluationResult> pad;
    int detections = 0;

    QCoro::Task<std::vector<core::DetectedFace>> detect(QImage image) override
    {
        ++detections;
        if (pose == Pose::none)
            co_return std::vector<core::DetectedFace>{};
        const core::DetectedFace face = faceFor(pose == Pose::two ? Pose::straight : pose, image.size());
        if (pose == Pose::two)
            co_return std::vector<core::DetectedFace>{face, face};
        co_return std::vector<core::DetectedFace>{face};
    }
    QCoro::Task<std::vector<float>> embed(QImage, core::DetectedFace) override
    {
        std::vector<float> unit(128, 0.0f);
        unit[0] = 1;
        co_return unit;
    }
    QCoro::Task<core::PadEvaluationResult> evaluatePad(QImage image, core::DetectedFace face) override
    {
        if (pad)
            co_return *pad;
        co_return co_await core::FaceEngine::evaluatePad(image, face);
    }
};

class OwnTemplates final : public LivenessIdentity {
public:
    std::vector<std::vector<float>> templates;
    QString userId() const override { return u"@an:hs1.example"_s; }
    QCoro::Task<std::vector<std::vector<float>>> myTemplates() override { co_return templates; }
};

class OneFileSelector final : public plugins::FileSelectorPlugin {
public:
    QString path;
    QStringList openFiles(const QString&, const QList<plugins::FileTypeFilter>&, bool) override { return {path}; }
    std::optional<QString> saveFile(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> directory(const QString&) override { return std::nullopt; }
};

class LivenessScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        camera_.cameraPicture = testing::pngBytes(QSize(480, 640), QColor(128, 128, 128));
        identity_->templates = {std::vector<float>(128, 0.0f)};
        identity_->templates[0][0] = 1;
        FaceLivenessController::setInputs({.media = &camera_,
                                           .files = &files_,
                                           .engine = &engine_,
                                           .identity = [this] { return identity_; },
                                           .speak = [this](const QString& text) { spoken_ << text; }});
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        delete screen_;
        FaceLivenessController::setInputs({});
        app::AppRoot::setInstance(nullptr);
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
    }

    void show()
    {
        QQmlComponent component(&view_.engine());
        component.setData("import Tessaly.Ai\nFaceLivenessSandboxScreen { anchors.fill: parent }\n",
                          QUrl(u"qrc:/tests/Liveness.qml"_s));
        screen_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(screen_, nullptr) << component.errorString().toStdString();
        screen_->setParentItem(view_.window().contentItem());
    }
    QQuickItem* find(const QString& name) { return view_.findItem(name); }
    QString text(const QString& name)
    {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : u"<none>"_s;
    }
    bool waitFor(const std::function<bool()>& condition)
    {
        return QTest::qWaitFor(condition, tessaly::testing::kAwaitCeilingMs);
    }
    bool waitForText(const QString& name, const QString& expected)
    {
        const bool seen = waitFor([&] { return text(name) == expected; });
        if (!seen)
            ADD_FAILURE() << name.toStdString() << ": " << text(name).toStdString();
        return seen;
    }
    void click(const QString& name)
    {
        ASSERT_TRUE(waitFor([&] { return find(name) && find(name)->isVisible(); })) << name.toStdString();
        testing::clickQuickItem(view_.window(), find(name));
    }
    QString payload() { return text(u"livenessPayload"_s); }
    QString metric(int row)
    {
        QQuickItem* item = find(u"livenessMetric_%1"_s.arg(row));
        return item ? item->property("value").toString() : u"<none>"_s;
    }
    bool dialogOpen()
    {
        auto* dialog = screen_->findChild<QObject*>(u"livenessResultDialog"_s);
        return dialog && dialog->property("opened").toBool();
    }
    // Turns the face as the card asks until the result dialog opens.
    bool followInstructionsToTheResult()
    {
        const bool done = waitFor([&] {
            const QString asked = text(u"livenessInstruction"_s);
            engine_.pose = asked == u"Quay mặt sang trái từ từ..."_s    ? Pose::left
                           : asked == u"Quay mặt sang phải từ từ..."_s ? Pose::right
                                                                        : Pose::straight;
            return dialogOpen();
        });
        if (!done)
            ADD_FAILURE() << "stuck at " << text(u"livenessInstruction"_s).toStdString();
        return done;
    }
    bool waitForCamera()
    {
        return waitFor([&] { return find(u"livenessVideo"_s) && find(u"livenessVideo"_s)->isVisible(); });
    }

    testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::FakeWebRtcEngine camera_;
    ScriptedFaceEngine engine_;
    std::shared_ptr<OwnTemplates> identity_ = std::make_shared<OwnTemplates>();
    OneFileSelector files_;
    QStringList spoken_;
    testing::QmlTestWindow view_{QSize(900, 1000)};
    QQuickItem* screen_ = nullptr;
};

TEST_F(LivenessScreenTest, GuidesThroughTheStepsToAVerifiedPayload)
{
    engine_.pad = core::PadEvaluationResult{core::PadStatus::passed, 0.9712};
    show();
    ASSERT_TRUE(waitForCamera());
    EXPECT_FALSE(find(u"livenessPlaceholder"_s)->isVisible());
    EXPECT_EQ(text(u"livenessBadge"_s), u"BƯỚC 1 / 3"_s);
    ASSERT_EQ(camera_.userMediaRequests.size(), 1u);
    EXPECT_EQ(camera_.userMediaRequests[0].dump(),
              R"({"audio":false,"video":{"facingMode":"user","width":{"ideal":720},"height":{"ideal":1280}}})");
    EXPECT_EQ(spoken_, QStringList{u"Vui lòng nhìn thẳng vào khung hình"_s});

    // Two faces: the message in red, the face chip off.
    engine_.pose = Pose::two;
    ASSERT_TRUE(waitForText(u"livenessInstruction"_s, u"Phát hiện 2 người. Chỉ một người được xác thực"_s));
    EXPECT_FALSE(find(u"livenessChipFace"_s)->property("ok").toBool());
    EXPECT_TRUE(find(u"livenessChipLighting"_s)->property("ok").toBool());
    testing::saveViewShot(view_.window(), u"liveness_guide"_s);

    ASSERT_TRUE(followInstructionsToTheResult());
    // The start and the two steps that left another to do.
    ASSERT_EQ(spoken_.size(), 3) << spoken_.join(u'|').toStdString();
    EXPECT_EQ(spoken_[2], u"Vui lòng nhìn thẳng vào khung hình"_s);
    EXPECT_EQ(text(u"livenessBadge"_s), u"BƯỚC 3 / 3"_s);
    EXPECT_EQ(text(u"livenessResultTitle"_s), u"XÁC THỰC THÀNH CÔNG"_s);
    EXPECT_EQ(text(u"livenessInstruction"_s), u"Xác thực thành công!"_s);
    EXPECT_EQ(text(u"livenessSend"_s), u"Giả lập gửi tới API HRMS"_s);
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
    QObject* panel = find(u"livenessLocationPanel"_s)->property("controller").value<QObject*>();
    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "capture"));
    ASSERT_TRUE(waitForText(u"attendanceLocationError"_s, u"Nền tảng này chưa hỗ trợ lấy vị trí."_s));
    EXPECT_EQ(payload(), json);

    // A verified run analyses no more frames.
    const int detections = engine_.detections;
    click(u"livenessCopyPayload"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), json);
    EXPECT_EQ(engine_.detections, detections);
    click(u"livenessSend"_s);
    ASSERT_TRUE(waitFor([&] { return !dialogOpen(); }));
}

TEST_F(LivenessScreenTest, AnUncheckedAuthenticityNeverPasses)
{
    // No anti-spoofing result: the engine leaves it not evaluated.
    show();
    ASSERT_TRUE(waitForCamera());
    click(u"livenessModeMenuButton"_s);
    click(u"livenessMode_1"_s);
    ASSERT_TRUE(waitForText(u"livenessBadge"_s, u"CHẾ ĐỘ THỤ ĐỘNG"_s));
    engine_.pose = Pose::straight;
    ASSERT_TRUE(waitFor([&] { return dialogOpen(); }));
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
    EXPECT_EQ(camera_.capturedStreams.size(), 0u);
    EXPECT_FALSE(find(u"livenessOval"_s)->isVisible());
    testing::saveViewShot(view_.window(), u"liveness_camera_unavailable"_s);

    QTemporaryDir folder;
    files_.path = folder.filePath(u"face.png"_s);
    QFile picture(files_.path);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(testing::pngBytes(QSize(480, 640), QColor(128, 128, 128)));
    picture.close();
    engine_.pose = Pose::straight;
    click(u"livenessTestImage"_s);
    ASSERT_TRUE(waitFor([&] { return dialogOpen(); }));
    EXPECT_EQ(text(u"livenessResultTitle"_s), u"KIỂM TRA TỆP ẢNH TĨNH"_s);
    EXPECT_EQ(text(u"livenessResultSubtitle"_s), u"Chế độ demo phân tích từ tệp ảnh tĩnh"_s);
    const QString json = payload();
    EXPECT_TRUE(json.contains(u"\"overall_verdict\": \"REJECTED\""_s)) << json.toStdString();
    EXPECT_TRUE(json.contains(u"\"source\": \"STATIC_IMAGE_FILE\""_s));
    EXPECT_TRUE(json.contains(u"\"is_matched\": true"_s));
    EXPECT_EQ(metric(2), u"Bỏ qua (Tệp ảnh tĩnh)"_s);
    EXPECT_EQ(metric(4), u"100.0% • Khớp hồ sơ"_s);

    // Retrying the camera now asks again and gets it.
    click(u"livenessRetrySession"_s);
    click(u"livenessRetryCamera"_s);
    ASSERT_TRUE(waitForCamera());
    EXPECT_EQ(camera_.userMediaRequests.size(), 2u);
}

} // namespace
} // namespace tessaly::features::ai
