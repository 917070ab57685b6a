#pragma once

#include "core/rooms/media/voice/voice_message_service.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::chat {

// The voice recorder panel of a room: it drives the process's voice
// recorder (start, pause, resume, stop for review, re-record, cancel) and
// sends the recording to the room as a voice message. A failed send keeps
// the recording in review with the error, to be sent again.
class VoiceRecorderController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    // The live levels (at most 56), or the recording's waveform in review.
    Q_PROPERTY(QList<qreal> samples READ samples NOTIFY changed)
    Q_PROPERTY(bool recording READ isRecording NOTIFY changed)
    Q_PROPERTY(bool paused READ isPaused NOTIFY changed)
    Q_PROPERTY(bool permissionDenied READ permissionDenied NOTIFY changed)
    Q_PROPERTY(bool sending READ isSending NOTIFY changed)
    Q_PROPERTY(bool finalizing READ isFinalizing NOTIFY changed)
    Q_PROPERTY(bool busy READ isBusy NOTIFY changed)
    Q_PROPERTY(bool reviewing READ isReviewing NOTIFY changed)
    Q_PROPERTY(bool waveformDimmed READ waveformDimmed NOTIFY changed)
    // Why the last send failed; empty otherwise.
    Q_PROPERTY(QString sendError READ sendError NOTIFY changed)

public:
    static constexpr int kMaxLiveSamples = 56;
    static const QString kNoAudioText;
    static const QString kEmptyRecordingText;
    static const QString kLimitReachedText;
    static const QString kSendFailedPrefix;

    explicit VoiceRecorderController(QObject* parent = nullptr);
    ~VoiceRecorderController() override;

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    QString statusText() const;
    QString timeText() const;
    QList<qreal> samples() const;
    bool isRecording() const { return state_ == core::VoiceRecordingState::recording; }
    bool isPaused() const { return state_ == core::VoiceRecordingState::paused; }
    bool permissionDenied() const { return permissionDenied_; }
    bool isSending() const { return sending_; }
    bool isFinalizing() const { return finalizing_; }
    bool isBusy() const { return sending_ || finalizing_; }
    bool isReviewing() const { return recorded_.has_value(); }
    bool waveformDimmed() const { return !isRecording() && !recorded_; }
    QString sendError() const { return sendError_; }

    // Starts a fresh recording; also "Ghi lại" and the permission retry.
    Q_INVOKABLE void beginRecording();
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void stopAndReview();
    // Stops first when still recording.
    Q_INVOKABLE void sendNow();
    Q_INVOKABLE void cancelAndClose();
    // Discards the recording, closes, and then asks for an audio file.
    Q_INVOKABLE void pickFile();

Q_SIGNALS:
    void roomIdChanged();
    void changed();
    void closeRequested();
    // After closeRequested.
    void pickFileRequested();
    void snackBarRequested(const QString& text);
    void sent(const QString& eventId);

private:
    QCoro::Task<void> runBegin();
    QCoro::Task<void> runStop();
    QCoro::Task<void> runSend();
    QCoro::Task<void> runCancel(bool thenPickFile);
    // The recording as a voice message of the room; raises what the send raised.
    QCoro::Task<QString> send(core::VoiceMessageInfo recording);
    void onAutoStopped(const core::VoiceMessageInfo& recording);
    quint64 beginOperation() { return ++generation_; }
    void invalidateOperations() { ++generation_; }
    bool current(quint64 token) const { return token == generation_ && !disposed_; }

    core::VoiceMessageService& voice_;
    QString roomId_;
    QList<qreal> amplitudes_;
    qint64 elapsedMs_ = 0;
    core::VoiceRecordingState state_ = core::VoiceRecordingState::idle;
    bool permissionDenied_ = false;
    bool sending_ = false;
    bool finalizing_ = false;
    std::optional<core::VoiceMessageInfo> recorded_;
    std::optional<int> recordingToken_;
    QString sendError_;
    quint64 generation_ = 0;
    bool disposed_ = false;
};

} // namespace tessaly::features::chat
