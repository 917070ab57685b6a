/*
 * Drives a camera-based face check from opening the stream to a verdict map for the page. A timer
 * ticks while the camera is open; a tick grabs one frame, detects faces, judges the frame's
 * quality and feeds the head pose to the challenge session. Once the session is complete, the same
 * frame goes on to identity matching and the spoof check, and a picked image file joins the path
 * at that last stage. The slow steps are coroutines that may outlive the controller, so they hold
 * a QPointer and test it after waiting before touching members. Collaborators come from one static
 * set of inputs, which should be set before a controller is built.
 */
#include "features/ai/liveness/face_liveness_controller.h"

#include "core/media/bounded_image_decoder.h"
#include "core/services/attendance_location_service.h"
#include "core/ai/message_speech_service.h"
#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/face/face_image_ops.h"
#include "core/face/onnx_face_engine.h"
#include "core/face/face_tag_providers.h"
#include "core/face/face_tag_service.h"
#include "core/face/similarity_transform.h"
#include "features/ai/liveness/liveness_outcome.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/webrtc_plugin.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <chrono>
#include <nlohmann/json.hpp>

namespace tessaly::features::ai {

using namespace Qt::StringLiterals;
using core::errorText;
using core::LivenessMode;

namespace {

// About four ticks a second (1000 / 260 = 3.8). Ticks that arrive while a frame is still in work
// are dropped.
constexpr int kFrameTickMs = 260;
constexpr int kFrameEdge = 640;
// Alpha 179 of 255 is 70 % and 153 is 60 %. The two must stay different, because instructionDim
// recognises the dim state by comparing colours.
const QColor kWhite70(255, 255, 255, 179);
const QColor kWhite60(255, 255, 255, 153);
const QColor kBlueAccent(0xFF448AFFu);

LivenessInputs& inputs()
{
    // Built on first use and shared by every controller in the process.
    static LivenessInputs current;
    return current;
}

// The front camera alone, at the portrait size the guide is drawn for.
nlohmann::ordered_json frontCamera()
{
    // The "ideal" sizes are wishes in getUserMedia terms, so a camera without this size can still
    // be opened.
    return {{"audio", false},
            {"video", {{"facingMode", "user"}, {"width", {{"ideal", 720}}}, {"height", {{"ideal", 1280}}}}}};
}

// The signed-in user through their face tag service.
class FaceTagIdentity final : public LivenessIdentity {
public:
    explicit FaceTagIdentity(std::shared_ptr<core::FaceTagService> service) : service_(std::move(service)) {}
    QString userId() const override { return service_->userId(); }
    QCoro::Task<std::vector<std::vector<float>>> myTemplates() override
    {
        // The local copy keeps the service alive while the call is suspended, even if this
        // identity object is dropped meanwhile.
        const std::shared_ptr<core::FaceTagService> service = service_;
        co_return co_await service->getMyTemplates();
    }

private:
    std::shared_ptr<core::FaceTagService> service_;
};

// Runs to its end whatever happens to the screen that started it.
QCoro::Task<void> releaseStream(plugins::MediaStreamPtr stream)
{
    // stopCamera also passes a null stream when no camera was open.
    if (!stream)
        co_return;
    try {
        for (const auto& track : stream->videoTracks())
            co_await track->stop();
        for (const auto& track : stream->audioTracks())
            co_await track->stop();
        co_await stream->dispose();
    } catch (const std::exception& error) {
        core::AppLogService::warn(u"Liveness camera release failed: "_s + core::errorText(error));
    }
}

} // namespace

// session_ is built from mode_, so mode_ has to stay declared before it in the class. The media
// and location inputs are read here once; the timer gets its interval but starts only when a
// camera is ready.
FaceLivenessController::FaceLivenessController(QObject* parent)
    : QObject(parent),
      session_(core::LivenessChallengeSession::create(mode_)),
      instructionColor_(kWhite70),
      locationService_(inputs().location ? inputs().location : core::AttendanceLocationService::createForPlatform()),
      locationResetToken_(new QObject(this))
{
    // Without media the renderer stays null, and startCamera then reports the camera as
    // unavailable.
    if (inputs().media)
        renderer_ = inputs().media->createRenderer();
    frameTimer_.setInterval(kFrameTickMs);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { core::spawn(captureAndProcessFrame()); });
}

// The open stream is handed to releaseStream, which uses no member of this object and can
// therefore finish after the controller is gone.
FaceLivenessController::~FaceLivenessController()
{
    frameTimer_.stop();
    stopCamera();
}

void FaceLivenessController::setInputs(LivenessInputs given)
{
    // Existing controllers keep the renderer and location service they were built with, but look
    // up the engine, identity, speech and file inputs afresh at each use.
    inputs() = std::move(given);
}

core::FaceEngine& FaceLivenessController::engine() const
{
    return inputs().engine ? *inputs().engine : core::OnnxFaceEngine::instance();
}

std::shared_ptr<LivenessIdentity> FaceLivenessController::identity() const
{
    // A given identity wins over the app's providers. The result is null without a provider
    // container or a service, and callers then end quietly without a verdict.
    if (inputs().identity)
        return inputs().identity();
    platform::ProviderContainer* providers = platform::viewProviders();
    if (!providers)
        return nullptr;
    // Reading the notifier creates it, which refreshes the consent state.
    static_cast<void>(providers->read(core::faceTagProvider));
    std::shared_ptr<core::FaceTagService> service = providers->read(core::faceTagServiceProvider).value();
    return service ? std::make_shared<FaceTagIdentity>(std::move(service)) : nullptr;
}

bool FaceLivenessController::instructionDim() const
{
    // True after a frame that failed its quality check for a reason other than several faces;
    // analyzeFrame sets this colour there.
    return instructionColor_ == kWhite60;
}

QString FaceLivenessController::badge() const
{
    return stepBadge(mode_, session_.completedCount(), static_cast<int>(session_.actions().size()));
}

QString FaceLivenessController::modeLabel() const
{
    // The ai:: prefix is needed: inside the class the plain name finds this member, not the free
    // function.
    return ai::modeLabel(mode_);
}

QVariantList FaceLivenessController::modes() const
{
    QVariantList entries;
    // restartSession casts a number from 0 to 2 to a mode, so a position in this list matches its
    // mode only while the order follows the enum.
    for (const auto mode : {LivenessMode::hybrid, LivenessMode::passiveOnly, LivenessMode::activeOnly})
        entries.append(QVariantMap{{u"label"_s, ai::modeLabel(mode)}, {u"description"_s, modeDescription(mode)}});
    return entries;
}

QVariantMap FaceLivenessController::quality() const
{
    const core::FrameQuality q = quality_.value_or(core::FrameQuality{});
    // Two faces in view count as no face here. Lighting also asks for quality_ itself, so it reads
    // false before the first frame whatever the default FrameQuality holds.
    return {{u"face"_s, q.faceDetected && !q.multipleFaces},
            {u"centered"_s, q.centered},
            {u"size"_s, q.sizeOk},
            {u"lighting"_s, quality_ && q.lightingOk}};
}

void FaceLivenessController::setFillLight(int level)
{
    // A level out of range is ignored, not clamped: 3 leaves the current level. Setting the same
    // level again emits nothing.
    if (level == fillLight_ || level < 0 || level > 2)
        return;
    fillLight_ = level;
    Q_EMIT changed();
}

void FaceLivenessController::speakInstruction()
{
    // The desktop has no haptics; only the utterance goes out.
    try {
        if (inputs().speak)
            inputs().speak(instruction_);
        else
            core::MessageSpeechService::instance().speak(instruction_);
    } catch (const std::exception&) {
        // Speech is a help, not a step of the check.
    }
}

void FaceLivenessController::initCamera()
{
    // startCamera raises this flag before it first suspends, so a second tap during the start ends
    // here.
    if (starting_)
        return;
    core::spawn(startCamera());
}

QCoro::Task<void> FaceLivenessController::startCamera()
{
    starting_ = true;
    cameraReady_ = false;
    cameraError_.clear();
    verified_ = false;
    instruction_ = u"Đang kết nối camera..."_s;
    Q_EMIT changed();
    // The old stream is let go before a new one is requested. session_ is not touched, so
    // reopening the camera keeps the challenge where it was.
    stopCamera();
    QPointer<FaceLivenessController> self(this);
    plugins::MediaStreamPtr stream;
    // The error is carried out of the handler as text because co_await is not allowed inside a
    // catch block, and the closed-page path below has to await the release.
    std::optional<QString> failure;
    try {
        // A missing media engine takes the same path as a camera that fails to open.
        if (!inputs().media || !renderer_)
            throw plugins::MediaEngineError::deviceNotFound();
        co_await renderer_->initialize();
        stream = co_await inputs().media->getUserMedia(frontCamera());
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (failure)
        core::AppLogService::warn(u"\u26A0\uFE0F Không thể mở camera trực tiếp: "_s + *failure);
    // The destructor can release only stream_, and this stream has not been stored there yet.
    if (!self) {
        // Closed while the camera opened: let the new stream go.
        co_await releaseStream(stream);
        co_return;
    }
    // Cleared on success and failure alike, so that the camera can be tried again.
    starting_ = false;
    if (failure) {
        cameraReady_ = false;
        cameraError_ = u"Không thể mở camera trên thiết bị hoặc trình duyệt chưa cấp quyền.\n"
                       u"Bạn có thể bấm \"Kiểm tra bằng tệp ảnh\" để thử nghiệm thuật toán."_s;
        instruction_ = u"Camera không khả dụng"_s;
        Q_EMIT changed();
        co_return;
    }
    // The stream and the ready flag are set before the timer starts, since a tick does nothing
    // without both.
    stream_ = stream;
    renderer_->setStream(stream_);
    cameraReady_ = true;
    instruction_ = actionInstruction(session_.currentAction());
    Q_EMIT changed();
    speakInstruction();
    frameTimer_.start();
}

void FaceLivenessController::stopCamera()
{
    frameTimer_.stop();
    if (renderer_)
        renderer_->setStream(nullptr);
    // The exchange empties stream_ at once: later ticks see no stream, and a second stopCamera has
    // nothing left to release.
    core::spawn(releaseStream(std::exchange(stream_, nullptr)));
}

QCoro::Task<void> FaceLivenessController::captureAndProcessFrame()
{
    // Ticks are skipped, not queued: if a frame begun at 0 ms takes 600 ms, the ticks at 260 and
    // 520 return here and the one at 780 runs. The flag also covers the final verification, which
    // is awaited within the same tick.
    if (processing_ || !cameraReady_ || verified_ || !stream_ || stream_->videoTracks().empty())
        co_return;
    processing_ = true;
    QPointer<FaceLivenessController> self(this);
    // Held locally because stopCamera may empty stream_ while the capture is pending.
    const plugins::MediaTrackPtr track = stream_->videoTracks().front();
    try {
        const QByteArray bytes = co_await track->captureFrame();
        if (self && !bytes.isEmpty())
            co_await analyzeFrame(core::decodeImageBounded(bytes, kFrameEdge));
    } catch (const std::exception& error) {
        // A failed frame costs one tick; the flag is still cleared below and the next tick tries
        // again.
        core::AppLogService::warn(u"Liveness frame error: "_s + errorText(error));
    }
    if (self)
        processing_ = false;
}

core::FaceRoiQuality FaceLivenessController::lightingOf(const QImage& image, const core::DetectedFace& face) const
{
    try {
        // Brightness is measured on the crop aligned by the landmarks, so a bright or dark
        // background counts for little.
        const auto transform = core::SimilarityTransform::estimate(face.landmarks);
        return core::evaluateFaceBrightness(core::alignedFaceRgba(image, transform));
    } catch (const std::exception&) {
        // A crop that fails leaves the lighting counted as fine.
        return {};
    }
}

QCoro::Task<void> FaceLivenessController::analyzeFrame(QImage image)
{
    // A frame that could not be decoded is passed over, leaving the last quality and instruction
    // on screen.
    if (!identity() || image.isNull())
        co_return;
    QPointer<FaceLivenessController> self(this);
    const std::vector<core::DetectedFace> faces = co_await engine().detect(image);
    if (!self)
        co_return;
    // The empty test guards front(); with several faces the first one is measured.
    const core::FaceRoiQuality lighting = faces.empty() ? core::FaceRoiQuality{} : lightingOf(image, faces.front());
    const auto quality = core::FrameQuality::evaluate(faces, lighting, image.width(), image.height());
    quality_ = quality;
    // A frame of poor quality does not reach the session, so it cannot advance a challenge step.
    if (!quality.isValid()) {
        instructionColor_ = quality.multipleFaces ? kLivenessRed : kWhite60;
        instruction_ = quality.message.value_or(u"Căn chỉnh mặt vào khung"_s);
        Q_EMIT changed();
        co_return;
    }
    const bool stepDone = session_.updateFrame(core::FacePose::fromLandmarks(faces.front().landmarks), quality);
    instructionColor_ = kBlueAccent;
    // The step is still going on: the text is refreshed but not spoken, or the same words would
    // start again on every tick.
    if (!stepDone) {
        instruction_ = actionInstruction(session_.currentAction());
        stepProgress_ = session_.stepProgress();
        Q_EMIT changed();
        co_return;
    }
    // One step is done and others remain, so the next instruction is spoken once, at the change.
    if (!session_.isComplete()) {
        instruction_ = actionInstruction(session_.currentAction());
        Q_EMIT changed();
        speakInstruction();
        co_return;
    }
    instruction_ = u"Đang kiểm tra PAD và so khớp danh tính..."_s;
    Q_EMIT changed();
    // The very frame that completed the last step is the one matched and checked for spoofing.
    co_await finalizeVerification(image, faces.front(), true);
}

// Shared end of the camera and file paths. It gathers the identity match, the spoof check and the
// session's state into one verdict, stores its payload and then announces it.
QCoro::Task<void> FaceLivenessController::finalizeVerification(QImage image, core::DetectedFace face,
                                                               bool fromLiveCamera)
{
    const std::shared_ptr<LivenessIdentity> user = identity();
    if (!user)
        co_return;
    QPointer<FaceLivenessController> self(this);
    // Read before the first wait and from the same object that supplies the templates, so the
    // verdict names the user the face was compared with.
    const QString userId = user->userId();
    IdentityOutcome outcome;
    // A failure to embed the face or load the templates becomes an identity outcome, so the user
    // still gets a verdict with a reason.
    try {
        const std::vector<float> probe = co_await engine().embed(image, face);
        outcome = matchOwnTemplates(probe, co_await user->myTemplates());
    } catch (const std::exception&) {
        outcome = identityError(widgets::shownError(std::current_exception()));
    }
    if (!self)
        co_return;
    // A picture from a file keeps this default result, as the spoof check runs for live frames
    // only.
    core::PadEvaluationResult pad;
    if (fromLiveCamera) {
        try {
            pad = co_await engine().evaluatePad(image, face);
        } catch (const std::exception& error) {
            core::AppLogService::info(u"\u2139\uFE0F PAD check error: "_s + errorText(error), u"FACE"_s);
            // A check that throws is put back to the default, the same state as one that did not
            // run.
            pad = {};
        }
        if (!self)
            co_return;
    }
    const auto now = std::chrono::system_clock::now();
    core::LivenessVerificationVerdict verdict;
    verdict.verificationId = session_.id();
    verdict.mode = mode_;
    // False for a file even if the session was completed earlier with the camera.
    verdict.challengePassed = fromLiveCamera && session_.isComplete();
    verdict.padStatus = pad.status;
    verdict.padScore = pad.score;
    verdict.identityStatus = outcome.status;
    verdict.similarity = outcome.score;
    verdict.userId = userId;
    if (fromLiveCamera)
        verdict.completedChallenges = session_.completedActions();
    // Counted from the creation of the session, so it includes the time spent on matching above.
    verdict.duration = std::chrono::duration_cast<std::chrono::microseconds>(now - session_.startedAt());
    verdict.reason = verdictReason(outcome, pad.status, fromLiveCamera);
    verdict.timestamp = now;
    // The clock's milliseconds since the epoch as text: 5 seconds after it gives "nonce_5000".
    verdict.clientSessionNonce =
        u"nonce_"_s
        + QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
    verdict.fromLiveCamera = fromLiveCamera;

    // A success makes later ticks return early, although the timer keeps running until the camera
    // stops.
    verified_ = verdict.isSuccessful();
    payload_ = verdict.toHrmsPayload();
    instructionColor_ = outcomeColor(verdict);
    instruction_ = verified_ ? u"Xác thực thành công!"_s : verdict.reason.value_or(verdict.overallStatusTitle());
    // Sent before resultReady, with payload_ already stored, so a dialog opened by that signal can
    // read the new payloadJson.
    Q_EMIT changed();
    Q_EMIT resultReady({
        {u"title"_s, verdict.overallStatusTitle()},
        {u"subtitle"_s, outcomeSubtitle(verdict)},
        {u"color"_s, outcomeColor(verdict)},
        {u"icon"_s, outcomeIcon(verdict)},
        {u"passed"_s, verified_},
        {u"reason"_s, verdict.reason.value_or(QString())},
        {u"metrics"_s, metricRows(verdict)},
    });
}

void FaceLivenessController::restartSession(int mode)
{
    // Out-of-range numbers are pulled in: 7 becomes 2 and -1 becomes 0. The camera is left alone,
    // so a running stream goes straight on with the new session.
    mode_ = static_cast<LivenessMode>(std::clamp(mode, 0, 2));
    session_ = core::LivenessChallengeSession::create(mode_);
    verified_ = false;
    quality_.reset();
    stepProgress_ = 0;
    instructionColor_ = kWhite70;
    instruction_ = actionInstruction(session_.currentAction());
    location_.reset();
    // The old token is still alive when the new one is created, so the two addresses differ and
    // the change is noticed; deferred deletion also spares bindings that still hold the old
    // pointer.
    locationResetToken_->deleteLater();
    locationResetToken_ = new QObject(this);
    Q_EMIT changed();
    speakInstruction();
}

void FaceLivenessController::testWithImageFile()
{
    plugins::FileSelectorPlugin* files = inputs().files;
    if (!files)
        return;
    const QStringList paths = files->openFiles(u"Chọn ảnh"_s, {{u"Ảnh"_s, {u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s, u"bmp"_s}}}, false);
    // Nothing chosen ends the test silently, as does a file that cannot be opened or is empty.
    if (paths.isEmpty())
        return;
    QFile file(paths.front());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (!bytes.isEmpty())
        core::spawn(testImage(bytes));
}

// The bytes are taken by value because the caller's buffer is gone once testWithImageFile returns,
// while this coroutine may still be waiting.
QCoro::Task<void> FaceLivenessController::testImage(QByteArray bytes)
{
    QPointer<FaceLivenessController> self(this);
    try {
        const QImage image = core::decodeImageBounded(bytes, kFrameEdge);
        if (!identity())
            co_return;
        const std::vector<core::DetectedFace> faces = co_await engine().detect(image);
        if (!self)
            co_return;
        if (faces.empty()) {
            Q_EMIT snackbar(u"Không tìm thấy khuôn mặt trong ảnh."_s, kLivenessOrange, 4000);
            co_return;
        }
        // A file skips the quality and pose steps; passing false keeps the challenge marked as not
        // passed.
        co_await finalizeVerification(image, faces.front(), false);
    } catch (const std::exception&) {
        // The error may arrive after the page has closed, when there is nobody left to tell.
        if (self)
            Q_EMIT snackbar(u"Lỗi phân tích ảnh: "_s + widgets::shownError(std::current_exception()), kLivenessRed,
                            4000);
    }
}

void FaceLivenessController::copyPayload(const QString& json)
{
    QGuiApplication::clipboard()->setText(json);
    Q_EMIT snackbar(u"Đã sao chép gói JSON!"_s, QColor(), 1000);
}

void FaceLivenessController::simulateSend(bool passed)
{
    if (passed)
        Q_EMIT snackbar(u"✨ Gửi kết quả xác thực hợp lệ tới HRMS (Giả lập thành công)!"_s, kLivenessGreen, 3000);
    else
        Q_EMIT snackbar(u"\u26A0\uFE0F Kết quả xác thực KHÔNG ĐẠT, HRMS từ chối chấm công / duyệt đơn."_s, kLivenessRed, 3000);
}

QString FaceLivenessController::payloadJson() const
{
    // Empty until the first verdict. The location is merged in at each reading, so one fetched
    // after the verdict still shows up.
    if (!payload_)
        return {};
    return QString::fromStdString(core::composeAttendanceLocationPayload(location_, *payload_).dump(2));
}

QString FaceLivenessController::gpsChipText() const
{
    // Tested first, so a new measurement hides the accuracy of the previous fix while it runs.
    if (fetchingLocation_)
        return u"Đang lấy vị trí GPS..."_s;
    if (!location_)
        return u"Chưa lấy GPS • Chạm để lấy vị trí"_s;
    // Rounded to whole metres: 12.6 shows as ±13m.
    return u"Đã lấy GPS (±"_s + QString::number(location_->accuracy, 'f', 0) + u"m) • Đo lại"_s;
}

void FaceLivenessController::setLocation(const QVariant& snapshot)
{
    // Null, or a value that is not a map, converts to an empty map and clears the location. A
    // missing number in a filled map reads as 0.
    const QVariantMap map = snapshot.toMap();
    if (map.isEmpty()) {
        location_.reset();
    } else {
        location_ = core::AttendanceLocationSnapshot{
            .latitude = map.value(u"latitude"_s).toDouble(),
            .longitude = map.value(u"longitude"_s).toDouble(),
            .accuracy = map.value(u"accuracy"_s).toDouble(),
            .capturedAt = QDateTime::fromString(map.value(u"captured_at"_s).toString(), Qt::ISODateWithMs)};
    }
    Q_EMIT changed();
}

void FaceLivenessController::fetchLocationQuick()
{
    // One fetch at a time; runLocationFetch raises the flag before it first waits.
    if (fetchingLocation_)
        return;
    core::spawn(runLocationFetch());
}

QCoro::Task<void> FaceLivenessController::runLocationFetch()
{
    fetchingLocation_ = true;
    Q_EMIT changed();
    QPointer<FaceLivenessController> self(this);
    // Keeps the service alive for the capture even if the controller is destroyed meanwhile.
    const std::shared_ptr<const core::AttendanceLocationService> service = locationService_;
    std::optional<core::AttendanceLocationSnapshot> fix;
    QString failure;
    try {
        fix = co_await service->capture();
    } catch (const core::AttendanceLocationException& error) {
        // A refused permission gets its own wording; other failures carry their name in the text.
        failure = error.failure() == core::AttendanceLocationFailure::denied
                      ? u"Bạn chưa cho phép truy cập vị trí"_s
                      : u"Không lấy được vị trí GPS: "_s + core::attendanceLocationFailureName(error.failure());
    } catch (const std::exception&) {
        failure = u"Lỗi lấy vị trí: "_s + widgets::shownError(std::current_exception());
    }
    if (!self)
        co_return;
    fetchingLocation_ = false;
    // A failed fetch leaves the earlier location in place and only shows the message below.
    if (fix)
        location_ = fix;
    Q_EMIT changed();
    if (!fix)
        Q_EMIT snackbar(failure, QColor(), 2000);
}

} // namespace tessaly::features::ai
