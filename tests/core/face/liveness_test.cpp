// The liveness challenge: head pose, frame quality, the steps of each mode
// and the verdict with its attendance payload.
#include "core/face/frame_quality.h"
#include "core/face/liveness_challenge.h"
#include "core/face/liveness_verdict.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace tessaly::core {
namespace {

using namespace std::chrono;
using namespace Qt::StringLiterals;
using Action = LivenessAction;

// The array holds five x, y pairs: the eyes at (40, 50) and (80, 50), then the nose, then the
// mouth corners at (45, 90) and (75, 90). Only the nose varies, so every case that uses this
// helper measures against the same eye midpoint of 60 and the same eye line at 50.
std::array<double, 10> landmarksWithNose(double noseX, double noseY)
{
    return {40, 50, 80, 50, noseX, noseY, 45, 90, 75, 90};
}

TEST(LivenessPose, FromLandmarks)
{
    struct Case {
        const char* name;
        std::array<double, 10> landmarks;
        double yaw;
        double pitch;
        bool straight;
    };
    // Yaw is the nose's offset from the eye midpoint over half the eye distance: (68 - 60) / 20 =
    // 0.4 and (48 - 60) / 20 = -0.6, so left is positive. Pitch is zero at a nose height of 74,
    // and 12 units higher gives -0.75. Coinciding eyes leave no distance to divide by and the
    // whole pose falls back to zero; a mouth level with the eyes zeroes the pitch but keeps the
    // yaw of (70 - 60) / 20 = 0.5.
    const Case cases[] = {
        {"centred", landmarksWithNose(60, 74), 0, 0, true},
        {"turned left", landmarksWithNose(68, 74), 0.4, 0, false},
        {"turned right", landmarksWithNose(48, 74), -0.6, 0, false},
        {"looking up", landmarksWithNose(60, 62), 0, -0.75, false},
        {"eyes coincide", {50, 50, 50, 50, 90, 10, 45, 90, 75, 90}, 0, 0, true},
        {"flat mouth line", {40, 50, 80, 50, 70, 90, 45, 50, 75, 50}, 0.5, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pose = FacePose::fromLandmarks(c.landmarks);
        EXPECT_NEAR(pose.yaw, c.yaw, 1e-9);
        EXPECT_NEAR(pose.pitch, c.pitch, 1e-9);
        EXPECT_EQ(pose.isStraight(), c.straight);
    }
    // Nine values are one short of the five points. The nose at x = 70 would give a yaw of 0.5 if
    // it were read, so the zeros show that a short array yields the neutral pose and not a partial
    // one.
    const double few[] = {40, 50, 80, 50, 70, 90, 45, 90, 75};
    const auto pose = FacePose::fromLandmarks(few, std::size(few));
    EXPECT_EQ(pose.yaw, 0);
    EXPECT_EQ(pose.pitch, 0);
}

// Red, green and blue are equal, so the luma of each pixel is the value itself and the cases can
// state their brightness directly. Four bytes make a pixel, the last being an opaque alpha.
QByteArray greyCrop(int value, int pixels = 112 * 112)
{
    QByteArray rgba;
    for (int i = 0; i < pixels; ++i)
        rgba.append(char(value)).append(char(value)).append(char(value)).append(char(255));
    return rgba;
}

TEST(LivenessBrightness, FlagsFromTheLuma)
{
    struct Case {
        const char* name;
        QByteArray crop;
        FaceRoiQuality expected;
    };
    // Both sides of the upper limit are covered: 220 is still accepted and 221 is too bright. At
    // the lower end 50 is already too dark while 60 is fine. An empty crop has no mean to judge
    // and must raise no flag.
    const Case cases[] = {
        {"grey 60", greyCrop(60), {}},
        {"grey 50", greyCrop(50), {.tooDark = true}},
        {"grey 221", greyCrop(221), {.tooBright = true}},
        {"grey 220", greyCrop(220), {}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto quality = evaluateFaceBrightness(c.crop);
        EXPECT_EQ(quality.tooDark, c.expected.tooDark);
        EXPECT_EQ(quality.tooBright, c.expected.tooBright);
        EXPECT_EQ(quality.backlit, c.expected.backlit);
    }
}

TEST(LivenessBrightness, WideRangeAtLowMeanIsBacklit)
{
    // One black and one white pixel among 115 of grey 69: mean exactly 70.
    const QByteArray crop = greyCrop(0, 1) + greyCrop(255, 1) + greyCrop(69, 115);
    const auto quality = evaluateFaceBrightness(crop);
    EXPECT_TRUE(quality.backlit);
    EXPECT_FALSE(quality.tooDark);
    // The same mean of 70 without any spread is not backlit, so the flag depends on the range of
    // the luma and not on the mean alone.
    EXPECT_FALSE(evaluateFaceBrightness(greyCrop(70)).backlit);
}

// Builds a square box from shares of the frame, with its centre fixed at 38 % of the frame height.
// For faceAt(0.5, 0.4) in 640 x 480 the side is 192, x is 320 - 96 = 224 and y is 182.4 - 96 =
// 86.4.
DetectedFace faceAt(double centreXShare, double heightShare, double width = 640, double height = 480)
{
    DetectedFace face;
    face.height = heightShare * height;
    face.width = face.height;
    face.x = centreXShare * width - face.width / 2;
    face.y = 0.38 * height - face.height / 2;
    return face;
}

TEST(LivenessFrameQuality, MessagesAndValidity)
{
    struct Case {
        const char* name;
        std::vector<DetectedFace> faces;
        FaceRoiQuality lighting;
        bool valid;
        bool centered;
        bool sizeOk;
        std::optional<QString> message;
    };
    const DetectedFace good = faceAt(0.5, 0.4);
    // One message is given at a time, so the order of the checks matters: the dark and off-centre
    // face is told about the light, not the position. With no face or several, centring and size
    // stay false because there is no single face to measure. A lighting fault makes the frame
    // invalid but leaves both of these flags as measured.
    const Case cases[] = {
        {"no face", {}, {}, false, false, false, u"Vui lòng đưa khuôn mặt vào giữa khung hình"_s},
        {"three faces", {good, good, good}, {}, false, false, false,
         u"Phát hiện 3 người. Chỉ một người được xác thực"_s},
        {"good", {good}, {}, true, true, true, std::nullopt},
        {"centre at 30 %", {faceAt(0.3, 0.4)}, {}, true, true, true, std::nullopt},
        {"centre at 25 %", {faceAt(0.25, 0.4)}, {}, false, false, true,
         u"Vui lòng di chuyển mặt vào chính giữa khung hình"_s},
        {"15 % high", {faceAt(0.5, 0.15)}, {}, false, true, false, u"Vui lòng đưa mặt lại gần hơn"_s},
        {"80 % high", {faceAt(0.5, 0.8)}, {}, false, true, false, u"Vui lòng lùi mặt ra xa một chút"_s},
        {"dark and off centre", {faceAt(0.2, 0.4)}, {.tooDark = true}, false, false, true,
         u"Mặt hơi tối. Bật trợ sáng hoặc hướng về phía ánh sáng"_s},
        {"too bright", {good}, {.tooBright = true}, false, true, true,
         u"Mặt bị chói sáng. Tránh nguồn sáng chiếu trực tiếp"_s},
        {"backlit", {good}, {.backlit = true}, false, true, true,
         u"Đang bị ngược sáng. Tránh cửa sổ hoặc đèn mạnh sau lưng"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto quality = FrameQuality::evaluate(c.faces, c.lighting, 640, 480);
        EXPECT_EQ(quality.isValid(), c.valid);
        EXPECT_EQ(quality.centered, c.centered);
        EXPECT_EQ(quality.sizeOk, c.sizeOk);
        EXPECT_EQ(quality.message, c.message);
    }
    // More than one face still counts as a detected face. Validity must therefore come from
    // isValid(), not from faceDetected, and the lighting flag is judged independently of the
    // number of faces.
    const auto two = FrameQuality::evaluate({good, good}, {}, 640, 480);
    EXPECT_TRUE(two.faceDetected);
    EXPECT_TRUE(two.multipleFaces);
    EXPECT_TRUE(two.lightingOk);
}

// Shared inputs for the challenge tests: one centred, well-sized face in neutral light, and poses
// that differ only in yaw. A default pose is straight, and 0.4 either way is far enough to count
// as a turn.
const FrameQuality kValid = FrameQuality::evaluate({faceAt(0.5, 0.4)}, {}, 640, 480);
const FacePose kStraight{};
const FacePose kLeft{.yaw = 0.4};
const FacePose kRight{.yaw = -0.4};

TEST(LivenessChallenge, StepsPerMode)
{
    const auto now = system_clock::now();
    struct Case {
        LivenessMode mode;
        Action turn;
        std::vector<Action> actions;
    };
    // The requested turn is used once in hybrid mode, ignored in passive mode, and followed by its
    // opposite in active mode. Each sequence starts with a straight look.
    const Case cases[] = {
        {LivenessMode::hybrid, Action::turnRight, {Action::lookStraight, Action::turnRight, Action::lookStraight}},
        {LivenessMode::passiveOnly, Action::turnLeft, {Action::lookStraight}},
        {LivenessMode::activeOnly, Action::turnLeft, {Action::lookStraight, Action::turnLeft, Action::turnRight}},
        {LivenessMode::activeOnly, Action::turnRight, {Action::lookStraight, Action::turnRight, Action::turnLeft}},
    };
    for (const auto& c : cases) {
        const auto session = LivenessChallengeSession::create(c.mode, c.turn, now);
        EXPECT_EQ(session.actions(), c.actions);
        // The identifier is the start time in milliseconds since the epoch behind a fixed prefix,
        // so passing the time in makes it predictable.
        EXPECT_EQ(session.id(),
                  u"liv_"_s + QString::number(duration_cast<milliseconds>(now.time_since_epoch()).count()));
    }
    // Without a given turn the session picks one itself, so the test cannot know which. It checks
    // what must hold for either pick, and repeats the draw so that one lucky result does not pass
    // for a rule.
    for (int i = 0; i < 20; ++i) {
        const auto drawn = LivenessChallengeSession::create(LivenessMode::activeOnly);
        EXPECT_NE(drawn.actions()[1], drawn.actions()[2]);
        EXPECT_NE(drawn.actions()[1], Action::lookStraight);
    }
}

TEST(LivenessChallenge, HybridHoldsLapsesAndResets)
{
    auto session = LivenessChallengeSession::create(LivenessMode::hybrid, Action::turnLeft, system_clock::now());
    // A step needs three matching frames, and updateFrame returns true only on the frame that
    // completes it. The session then moves to the next action at once.
    EXPECT_FALSE(session.updateFrame(kStraight, kValid));
    EXPECT_FALSE(session.updateFrame(kStraight, kValid));
    EXPECT_TRUE(session.updateFrame(kStraight, kValid));
    EXPECT_EQ(session.completedCount(), 1);
    EXPECT_EQ(session.currentAction(), Action::turnLeft);

    session.updateFrame(kLeft, kValid);
    session.updateFrame(kLeft, kValid);
    EXPECT_EQ(session.holdFrames(), 2);
    // A valid frame with the wrong pose takes one frame off the hold, 2 to 1, so a brief wobble
    // does not cost the whole step.
    session.updateFrame(kStraight, kValid); // valid but not turned
    EXPECT_EQ(session.holdFrames(), 1);
    // An invalid frame, here one with two faces, clears the hold completely even though the pose
    // is the right one.
    session.updateFrame(kLeft, FrameQuality::evaluate({faceAt(0.5, 0.4), faceAt(0.5, 0.4)}, {}, 640, 480));
    EXPECT_EQ(session.holdFrames(), 0);
    // A turn to the wrong side does not count for the step, and the hold stops at zero and does
    // not go negative.
    EXPECT_FALSE(session.updateFrame(kRight, kValid));
    EXPECT_EQ(session.holdFrames(), 0);

    // The hold is at zero here, so three left frames are just enough for the second step and three
    // straight ones for the last.
    for (int i = 0; i < 3; ++i)
        session.updateFrame(kLeft, kValid);
    for (int i = 0; i < 3; ++i)
        session.updateFrame(kStraight, kValid);
    EXPECT_TRUE(session.isComplete());
    EXPECT_EQ(session.completedActions(),
              (std::vector<Action>{Action::lookStraight, Action::turnLeft, Action::lookStraight}));
    // A finished session keeps reporting its last action and full progress, so callers can still
    // read it. Further frames return false and must not raise the completed count beyond the three
    // steps.
    EXPECT_EQ(session.currentAction(), Action::lookStraight);
    EXPECT_EQ(session.overallProgress(), 1);
    EXPECT_EQ(session.stepProgress(), 1);
    EXPECT_FALSE(session.updateFrame(kStraight, kValid));
    EXPECT_EQ(session.completedCount(), 3);
}

TEST(LivenessChallenge, PassiveNeedsFiveFramesAndShowsFullAfterThree)
{
    auto session = LivenessChallengeSession::create(LivenessMode::passiveOnly);
    // Step progress is the hold divided by three and capped at 1, while this mode asks for five
    // frames. Frames three and four thus show a full step that is not yet complete, and the
    // overall progress stays 0 until the fifth.
    const double expected[] = {1.0 / 3, 2.0 / 3, 1, 1};
    for (double progress : expected) {
        EXPECT_FALSE(session.updateFrame(kStraight, kValid));
        EXPECT_DOUBLE_EQ(session.stepProgress(), progress);
        EXPECT_EQ(session.overallProgress(), 0);
    }
    EXPECT_TRUE(session.updateFrame(kStraight, kValid));
    EXPECT_TRUE(session.isComplete());
}

// Sets only the four inputs that decide the outcome; the other fields keep their defaults, which
// is enough for the title and the pass.
LivenessVerificationVerdict verdict(bool live, bool challenge, PadStatus pad, IdentityMatchStatus identity)
{
    LivenessVerificationVerdict v;
    v.fromLiveCamera = live;
    v.challengePassed = challenge;
    v.padStatus = pad;
    v.identityStatus = identity;
    return v;
}

TEST(LivenessVerdict, TitlesAndPass)
{
    using P = PadStatus;
    using I = IdentityMatchStatus;
    struct Case {
        LivenessVerificationVerdict verdict;
        bool passes;
        QString title;
    };
    // Several conditions can fail together, and the title names the first in a fixed order. A
    // still image outranks everything, even when all the rest passed, and a mismatched identity
    // outranks a failed anti-spoofing check. The single passing row has all four inputs good.
    const Case cases[] = {
        {verdict(false, false, P::notEvaluated, I::matched), false, u"KIỂM TRA TỆP ẢNH TĨNH"_s},
        {verdict(false, true, P::passed, I::matched), false, u"KIỂM TRA TỆP ẢNH TĨNH"_s},
        {verdict(true, true, P::passed, I::matched), true, u"XÁC THỰC THÀNH CÔNG"_s},
        {verdict(true, true, P::failed, I::mismatched), false, u"KHÔNG KHỚP DANH TÍNH"_s},
        {verdict(true, true, P::failed, I::matched), false, u"NGHI VẤN GIẢ MẠO (PAD)"_s},
        {verdict(true, true, P::passed, I::noTemplate), false, u"CHƯA ĐĂNG KÝ MẪU"_s},
        {verdict(true, true, P::passed, I::error), false, u"CHƯA ĐỦ ĐIỀU KIỆN XÁC THỰC"_s},
        {verdict(true, false, P::passed, I::matched), false, u"CHƯA HOÀN THÀNH CỬ CHỈ"_s},
        // An anti-spoofing check that could not run proves nothing.
        {verdict(true, true, P::notEvaluated, I::matched), false, u"KHÔNG KIỂM TRA ĐƯỢC TÍNH XÁC THỰC"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(c.verdict.isSuccessful(), c.passes);
        EXPECT_EQ(c.verdict.overallStatusTitle(), c.title);
        // The payload's verdict must agree with isSuccessful(), so that the receiver never sees a
        // result other than the one shown to the user.
        EXPECT_EQ(c.verdict.toHrmsPayload()["overall_verdict"], c.passes ? "VERIFIED" : "REJECTED");
    }
}

TEST(LivenessVerdict, PayloadKeysAndRounding)
{
    auto v = verdict(true, true, PadStatus::passed, IdentityMatchStatus::matched);
    v.verificationId = u"liv_1"_s;
    v.mode = LivenessMode::activeOnly;
    v.padScore = 0.8567;
    v.similarity = 0.12345;
    v.userId = u"@an:example.org"_s;
    v.completedChallenges = {Action::lookStraight, Action::turnRight};
    // The duration is cut to whole milliseconds: 1,234,999 microseconds become 1234, where
    // rounding would give 1235.
    v.duration = microseconds(1'234'999);
    v.clientSessionNonce = u"nonce_7"_s;
    // The payload writes local time without an offset. Building the instant from a local date and
    // time keeps the expected text the same in whatever time zone the test runs.
    const auto localMillis = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89)).toMSecsSinceEpoch();
    v.timestamp = system_clock::time_point(milliseconds(localMillis));

    const auto payload = v.toHrmsPayload();
    // Comparing the dumped text fixes the order of the keys and the form of the numbers as well as
    // the values. The scores are rounded, 0.8567 to 0.86 and 0.12345 to 0.123, and the user
    // identifier is sent under two keys.
    EXPECT_EQ(payload.dump(),
              R"({"verification_id":"liv_1","timestamp":"2026-03-04T05:06:07.089",)"
              R"("environment":"SANDBOX_CLIENT_EVALUATION","overall_verdict":"VERIFIED",)"
              R"("action_type":"ATTENDANCE_CHECK_IN","user_id":"@an:example.org","employee_id":"@an:example.org",)"
              R"("quality_and_challenge":{"source":"LIVE_CAMERA","mode":"activeOnly","challenge_passed":true,)"
              R"("completed_challenges":["lookStraight","turnRight"],"duration_ms":1234},)"
              R"("passive_pad":{"status":"passed","pad_score":0.86},)"
              R"("biometrics_match":{"status":"matched","is_matched":true,"cosine_similarity":0.123},)"
              R"("client_session_nonce":"nonce_7"})");

    // Five extra microseconds lengthen the fraction from three digits to six, so the
    // sub-millisecond part is written only when there is one.
    v.timestamp += microseconds(5);
    // Scores that were never computed appear as null, which keeps them distinct from a real score
    // of zero. The challenge, PAD and identity results are still good here, so the still image
    // alone causes the rejection.
    v.padScore.reset();
    v.similarity.reset();
    v.fromLiveCamera = false;
    const auto still = v.toHrmsPayload();
    EXPECT_EQ(still["timestamp"], "2026-03-04T05:06:07.089005");
    EXPECT_TRUE(still["passive_pad"]["pad_score"].is_null());
    EXPECT_TRUE(still["biometrics_match"]["cosine_similarity"].is_null());
    EXPECT_EQ(still["quality_and_challenge"]["source"], "STATIC_IMAGE_FILE");
    EXPECT_EQ(still["overall_verdict"], "REJECTED");
    // 0.125 is exact in binary, so this is a true tie: it goes up to 0.13, where rounding to even
    // would give 0.12.
    EXPECT_EQ(roundToDecimals(0.125, 2), 0.13);
}

} // namespace
} // namespace tessaly::core
