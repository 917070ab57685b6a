#pragma once

#include "core/matrix/guard_clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <functional>
#include <QCoroTask>
#include <chrono>
#include <memory>
#include <optional>

namespace tessaly::plugins {
class AudioRecorderPlugin;
}

namespace tessaly::core {

enum class VoiceRecordingState { idle, preparing, recording, paused, stopped, error };

// One finished recording: AAC in an MPEG-4 container.
struct VoiceMessageInfo {
    QByteArray bytes;
    qint64 durationMs = 0;
    QList<double> waveform;
    QDateTime recordedAt;

    std::chrono::milliseconds duration() const { return std::chrono::milliseconds(durationMs); }
};

// Records one voice message at a time from the microphone to a temporary
// file, with the elapsed time and a level meter, and stops by itself after
// five minutes. Every recording has a token; a start, a cancel or an
// invalidation makes the pending results of earlier ones stale.
class VoiceMessageService : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxDurationMs = 300'000;
    static constexpr std::chrono::milliseconds kTickInterval{100};

    // Over the recorder set through setRecorderPlugin, created on first use.
    static VoiceMessageService& instance();
    // The host's recorder; without one no recording starts.
    static void setRecorderPlugin(plugins::AudioRecorderPlugin* recorder);
    // Makes instance() the given service; none restores the process's own.
    static void setInstanceForTesting(VoiceMessageService* service);

    // Each recording is written into the folder recordingsFolder gives; it raises when there is none.
    VoiceMessageService(plugins::AudioRecorderPlugin* recorder, std::shared_ptr<GuardClock> clock,
                        std::function<QString()> recordingsFolder);

    VoiceRecordingState state() const { return state_; }

    // The new recording's token, or none when it did not start.
    QCoro::Task<std::optional<int>> startRecording();
    QCoro::Task<void> pauseRecording();
    QCoro::Task<void> resumeRecording();
    // The recording, whose temporary file is gone by then; none when nothing
    // was captured.
    QCoro::Task<std::optional<VoiceMessageInfo>> stopRecording();
    // That recording's, or whichever runs when none; a stale token is ignored.
    QCoro::Task<void> cancelRecording(std::optional<int> token = std::nullopt);
    void invalidatePendingRecordingResult() { ++token_; }

Q_SIGNALS:
    void stateChanged(tessaly::core::VoiceRecordingState state);
    void durationChanged(qint64 totalMs);
    void amplitudeChanged(double level);
    // A recording the five-minute limit stopped.
    void recordingAutoStopped(const tessaly::core::VoiceMessageInfo& recording);

private:
    void setState(VoiceRecordingState state);
    void followRecorder();
    void stopFollowingLevels();
    void armTick(int token);
    void onTick(int token);
    QCoro::Task<void> autoStop(int token);
    qint64 segmentMs() const;

    plugins::AudioRecorderPlugin* recorder_;
    std::shared_ptr<GuardClock> clock_;
    std::function<QString()> recordingsFolder_;
    QMetaObject::Connection levels_;
    QMetaObject::Connection states_;
    std::shared_ptr<void> tick_;
    std::optional<QString> path_;
    std::optional<std::chrono::milliseconds> segmentStart_;
    qint64 finishedMs_ = 0;
    qint64 totalMs_ = 0;
    QList<double> samples_;
    VoiceRecordingState state_ = VoiceRecordingState::idle;
    int token_ = 0;
};

} // namespace tessaly::core
