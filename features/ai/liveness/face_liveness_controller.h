#pragma once

#include "core/services/attendance_location_snapshot.h"
#include "core/face/frame_quality.h"
#include "core/face/liveness_challenge.h"
#include "core/face/liveness_verdict.h"
#include "features/ai/liveness/liveness_inputs.h"
#include "platform/plugins/webrtc_media.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace tessaly::features::ai {

// The liveness check: the front camera, one frame analysed per tick, the
// challenge of head poses, then anti-spoofing and the identity match, ending
// in a verdict for the result dialog. The payload is shown, never sent.
class FaceLivenessController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool cameraReady READ cameraReady NOTIFY changed)
    Q_PROPERTY(QString cameraError READ cameraError NOTIFY changed)
    Q_PROPERTY(QString instruction READ instruction NOTIFY changed)
    Q_PROPERTY(QColor instructionColor READ instructionColor NOTIFY changed)
    Q_PROPERTY(bool instructionDim READ instructionDim NOTIFY changed)
    Q_PROPERTY(double stepProgress READ stepProgress NOTIFY changed)
    Q_PROPERTY(double overallProgress READ overallProgress NOTIFY changed)
    Q_PROPERTY(QString badge READ badge NOTIFY changed)
    Q_PROPERTY(int mode READ mode NOTIFY changed)
    Q_PROPERTY(QString modeLabel READ modeLabel NOTIFY changed)
    // {label, description}, in declaration order.
    Q_PROPERTY(QVariantList modes READ modes CONSTANT)
    // {face, centered, size, lighting}; all false before the first frame.
    Q_PROPERTY(QVariantMap quality READ quality NOTIFY changed)
    Q_PROPERTY(int fillLight READ fillLight WRITE setFillLight NOTIFY changed)
    Q_PROPERTY(bool verified READ verified NOTIFY changed)
    Q_PROPERTY(QObject* renderer READ renderer CONSTANT)
    // A new object per attempt; the location panel clears itself on a change.
    Q_PROPERTY(QObject* locationResetToken READ locationResetToken NOTIFY changed)
    Q_PROPERTY(bool fetchingLocation READ fetchingLocation NOTIFY changed)
    Q_PROPERTY(QString gpsChipText READ gpsChipText NOTIFY changed)
    // The last verdict's payload with the attendance location, indented by two.
    Q_PROPERTY(QString payloadJson READ payloadJson NOTIFY changed)

public:
    explicit FaceLivenessController(QObject* parent = nullptr);
    ~FaceLivenessController() override;

    static void setInputs(LivenessInputs inputs);

    bool cameraReady() const { return cameraReady_; }
    QString cameraError() const { return cameraError_; }
    QString instruction() const { return instruction_; }
    QColor instructionColor() const { return instructionColor_; }
    bool instructionDim() const;
    double stepProgress() const { return stepProgress_; }
    double overallProgress() const { return session_.overallProgress(); }
    QString badge() const;
    int mode() const { return static_cast<int>(mode_); }
    QString modeLabel() const;
    QVariantList modes() const;
    QVariantMap quality() const;
    int fillLight() const { return fillLight_; }
    void setFillLight(int level);
    bool verified() const { return verified_; }
    QObject* renderer() const { return renderer_.get(); }
    QObject* locationResetToken() const { return locationResetToken_; }
    bool fetchingLocation() const { return fetchingLocation_; }
    QString gpsChipText() const;
    QString payloadJson() const;

    // Also "Thử mở lại camera"; ignored while a start runs.
    Q_INVOKABLE void initCamera();
    Q_INVOKABLE void restartSession(int mode);
    Q_INVOKABLE void testWithImageFile();
    Q_INVOKABLE void copyPayload(const QString& json);
    // Transmits nothing: only says what the attendance system would answer.
    Q_INVOKABLE void simulateSend(bool passed);
    // The location panel's report: the snapshot's JSON map, or null.
    Q_INVOKABLE void setLocation(const QVariant& snapshot);
    Q_INVOKABLE void fetchLocationQuick();

    // One frame tick; tests call it instead of waiting for the timer.
    QCoro::Task<void> captureAndProcessFrame();

Q_SIGNALS:
    void changed();
    // The dialog's model: title, subtitle, color, icon, passed, reason and
    // metrics; the payload is payloadJson.
    void resultReady(const QVariantMap& result);
    void snackbar(const QString& text, const QColor& color, int durationMs);

private:
    QCoro::Task<void> startCamera();
    QCoro::Task<void> analyzeFrame(QImage image);
    QCoro::Task<void> finalizeVerification(QImage image, core::DetectedFace face, bool fromLiveCamera);
    QCoro::Task<void> testImage(QByteArray bytes);
    QCoro::Task<void> runLocationFetch();
    core::FaceRoiQuality lightingOf(const QImage& image, const core::DetectedFace& face) const;
    void speakInstruction();
    void stopCamera();
    core::FaceEngine& engine() const;
    std::shared_ptr<LivenessIdentity> identity() const;

    std::unique_ptr<plugins::VideoRenderer> renderer_;
    plugins::MediaStreamPtr stream_;
    QTimer frameTimer_;
    core::LivenessMode mode_ = core::LivenessMode::hybrid;
    core::LivenessChallengeSession session_;
    bool starting_ = false;
    bool cameraReady_ = false;
    QString cameraError_;
    bool processing_ = false;
    bool verified_ = false;
    int fillLight_ = 0;
    std::optional<core::FrameQuality> quality_;
    double stepProgress_ = 0;
    QString instruction_;
    QColor instructionColor_;
    std::shared_ptr<const core::AttendanceLocationService> locationService_;
    QObject* locationResetToken_ = nullptr;
    bool fetchingLocation_ = false;
    std::optional<core::AttendanceLocationSnapshot> location_;
    std::optional<nlohmann::ordered_json> payload_;
};

} // namespace tessaly::features::ai
