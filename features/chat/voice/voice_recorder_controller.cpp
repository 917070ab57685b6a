/*
 * Runs the recorder panel's actions as coroutines over a shared recording service, whose state,
 * duration and levels reach this object through signals. Begin, stop and send each take a token by
 * raising a generation number; after waiting for the service they compare the two, and a stale
 * token means that another action or the destructor has overtaken them. sending_ and finalizing_
 * make the panel busy and turn most actions away. Once recorded_ is set the panel is in review,
 * and the time and the samples come from it instead of the live values.
 */
#include "features/chat/voice/voice_recorder_controller.h"

#include "core/rooms/matrix_room_service.h"
#include "core/rooms/sending/message_send_exception.h"
#include "core/services/guarded_zone.h"
#include "features/chat/voice/voice_duration_text.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::chat {

using core::VoiceMessageInfo;
using core::VoiceRecordingState;

const QString VoiceRecorderController::kNoAudioText = QStringLiteral("Không ghi nhận được dữ liệu âm thanh.");
const QString VoiceRecorderController::kEmptyRecordingText = QStringLiteral("Bản ghi âm rỗng, vui lòng thử lại.");
const QString VoiceRecorderController::kLimitReachedText =
    QStringLiteral("Đã đạt giới hạn 5 phút. Bạn có thể nghe lại hoặc gửi bản ghi.");
const QString VoiceRecorderController::kSendFailedPrefix = QStringLiteral("Gửi tin nhắn thoại thất bại: ");

VoiceRecorderController::VoiceRecorderController(QObject* parent)
    : QObject(parent), voice_(core::VoiceMessageService::instance())
{
    connect(&voice_, &core::VoiceMessageService::stateChanged, this, [this](VoiceRecordingState state) {
        state_ = state;
        Q_EMIT changed();
    });
    connect(&voice_, &core::VoiceMessageService::durationChanged, this, [this](qint64 totalMs) {
        elapsedMs_ = totalMs;
        Q_EMIT changed();
    });
    connect(&voice_, &core::VoiceMessageService::amplitudeChanged, this, [this](double level) {
        // A sliding window: the 57th level pushes out the oldest, so the list stays at 56.
        amplitudes_.append(level);
        if (amplitudes_.size() > kMaxLiveSamples)
            amplitudes_.removeFirst();
        Q_EMIT changed();
    });
    connect(&voice_, &core::VoiceMessageService::recordingAutoStopped, this, &VoiceRecorderController::onAutoStopped);
}

VoiceRecorderController::~VoiceRecorderController()
{
    // Makes current() false for any token, so a waiting operation cannot apply its result to this
    // object.
    disposed_ = true;
    invalidateOperations();
    // The service tests the token at once: a recording of this panel stops
    // and its file goes, while one that another panel began is left alone.
    const VoiceRecordingState state = voice_.state();
    if (recordingToken_ && (state == VoiceRecordingState::recording || state == VoiceRecordingState::paused))
        core::spawn(voice_.cancelRecording(recordingToken_));
    voice_.invalidatePendingRecordingResult();
}

void VoiceRecorderController::setRoomId(const QString& roomId)
{
    if (roomId_ == roomId)
        return;
    roomId_ = roomId;
    Q_EMIT roomIdChanged();
}

QString VoiceRecorderController::statusText() const
{
    // The order matters, since several flags can hold at once. While a reviewed recording is being
    // sent, both sending_ and recorded_ are set, and the sending text has to win.
    if (permissionDenied_)
        return QStringLiteral("Chưa cấp quyền micro");
    if (sending_)
        return QStringLiteral("Đang gửi tin nhắn thoại...");
    if (finalizing_)
        return QStringLiteral("Đang chuẩn bị gửi — vẫn có thể hủy");
    if (recorded_)
        return QStringLiteral("Đã ghi âm xong — sẵn sàng gửi");
    if (isPaused())
        return QStringLiteral("Đang tạm dừng");
    if (isRecording())
        return QStringLiteral("Đang ghi âm...");
    return QStringLiteral("Tin nhắn thoại");
}

QString VoiceRecorderController::timeText() const
{
    return voiceDurationText(recorded_ ? recorded_->durationMs : elapsedMs_);
}

QList<qreal> VoiceRecorderController::samples() const
{
    return recorded_ ? recorded_->waveform : amplitudes_;
}

void VoiceRecorderController::beginRecording()
{
    if (disposed_ || isBusy())
        return;
    core::spawn(runBegin());
}

QCoro::Task<void> VoiceRecorderController::runBegin()
{
    QPointer<VoiceRecorderController> self(this);
    // Taken as a local reference because the last branch needs the service after the await, when
    // this object and its voice_ member may be gone.
    core::VoiceMessageService& voice = voice_;
    // Starting sets no busy flag, so a second start can overlap this one. The newer token makes
    // the older start stale, and that one then cancels whatever it had begun.
    const quint64 token = beginOperation();
    permissionDenied_ = false;
    recorded_.reset();
    sendError_.clear();
    amplitudes_.clear();
    elapsedMs_ = 0;
    Q_EMIT changed();
    const std::optional<int> started = co_await voice.startRecording();
    // The service's token is kept so that cancelling and the destructor can name this very
    // recording. No token is shown as a denied microphone.
    if (self && self->current(token)) {
        if (started)
            self->recordingToken_ = started;
        else
            self->permissionDenied_ = true;
        Q_EMIT self->changed();
    } else if (started) {
        // Nobody is left to stop this recording.
        co_await voice.cancelRecording(started);
    }
}

void VoiceRecorderController::togglePause()
{
    if (isBusy())
        return;
    if (isRecording())
        core::spawn(voice_.pauseRecording());
    else if (isPaused())
        core::spawn(voice_.resumeRecording());
}

void VoiceRecorderController::stopAndReview()
{
    if (disposed_ || isBusy())
        return;
    core::spawn(runStop());
}

QCoro::Task<void> VoiceRecorderController::runStop()
{
    QPointer<VoiceRecorderController> self(this);
    const quint64 token = beginOperation();
    // Makes the panel busy while the service closes the recording. cancelAndClose() tests sending_
    // alone, so it still works during this wait.
    finalizing_ = true;
    Q_EMIT changed();
    std::optional<VoiceMessageInfo> recording = co_await voice_.stopRecording();
    if (!self || !current(token))
        co_return;
    finalizing_ = false;
    recorded_ = std::move(recording);
    Q_EMIT changed();
    if (!recorded_)
        Q_EMIT snackBarRequested(kNoAudioText);
}

void VoiceRecorderController::sendNow()
{
    if (disposed_ || isBusy())
        return;
    core::spawn(runSend());
}

QCoro::Task<void> VoiceRecorderController::runSend()
{
    QPointer<VoiceRecorderController> self(this);
    const quint64 token = beginOperation();
    // In review the finished recording is sent as it is. Otherwise the one still running is
    // stopped first, with the same token check as in runStop().
    std::optional<VoiceMessageInfo> recording = recorded_;
    if (!recording) {
        finalizing_ = true;
        Q_EMIT changed();
        recording = co_await voice_.stopRecording();
        // A cancel during the wait raised the generation: the recording must not be sent after
        // that.
        if (!self || !current(token))
            co_return;
    }
    finalizing_ = false;
    if (!recording || recording->bytes.isEmpty()) {
        Q_EMIT changed();
        Q_EMIT snackBarRequested(kEmptyRecordingText);
        co_return;
    }
    sending_ = true;
    sendError_.clear();
    // Kept until the room has it: a failed send leaves it to be sent again.
    recorded_ = recording;
    Q_EMIT changed();
    QString failure;
    QString eventId;
    try {
        // Errors become text here and are acted on after the check below, because the controller
        // may have been destroyed while the upload ran.
        eventId = co_await send(*recording);
    } catch (const core::MessageSendException& error) {
        failure = error.message();
    } catch (...) {
        failure = widgets::shownError(std::current_exception());
    }
    // The token needs no test: while sending_ is set, each action that would raise the generation
    // returns early, which leaves destruction as the one case to check.
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        sending_ = false;
        sendError_ = kSendFailedPrefix + failure;
        Q_EMIT changed();
        Q_EMIT snackBarRequested(sendError_);
        co_return;
    }
    // sending_ stays set on success, so the panel takes no further action while it is being
    // closed.
    Q_EMIT sent(eventId);
    Q_EMIT closeRequested();
}

QCoro::Task<QString> VoiceRecorderController::send(VoiceMessageInfo recording)
{
    // With no room service or no room id this throws, and runSend() treats it like any failed
    // send: the recording stays in review.
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    if (!rooms || roomId_.isEmpty())
        throw core::MessageSendException::roomNotFound();
    // The name comes from the recording time in milliseconds: 1700000000000 gives
    // "voice_1700000000000.m4a".
    const QString fileName =
        QStringLiteral("voice_") + QString::number(recording.recordedAt.toMSecsSinceEpoch()) + QStringLiteral(".m4a");
    co_return co_await rooms->sendAudio(recording.bytes, fileName, QStringLiteral("audio/mp4"), roomId_,
                                        recording.durationMs, true, recording.waveform);
}

void VoiceRecorderController::cancelAndClose()
{
    if (disposed_ || sending_)
        return;
    core::spawn(runCancel(false));
}

void VoiceRecorderController::pickFile()
{
    if (disposed_ || isBusy())
        return;
    core::spawn(runCancel(true));
}

QCoro::Task<void> VoiceRecorderController::runCancel(bool thenPickFile)
{
    QPointer<VoiceRecorderController> self(this);
    // Raised before the await, so that a start or stop still waiting finds its token stale when it
    // resumes, even if that happens before the cancel has finished.
    invalidateOperations();
    co_await voice_.cancelRecording(recordingToken_);
    if (!self)
        co_return;
    Q_EMIT closeRequested();
    if (thenPickFile)
        Q_EMIT pickFileRequested();
}

void VoiceRecorderController::onAutoStopped(const VoiceMessageInfo& recording)
{
    // When a stop or send is already finalizing, that coroutine delivers the recording itself, and
    // this signal is ignored.
    if (disposed_ || isBusy())
        return;
    invalidateOperations();
    recorded_ = recording;
    finalizing_ = false;
    Q_EMIT changed();
    Q_EMIT snackBarRequested(kLimitReachedText);
}

} // namespace tessaly::features::chat
