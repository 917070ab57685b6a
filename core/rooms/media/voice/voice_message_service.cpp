/*
 * Drives one recorder through start, pause, resume, stop and cancel, and turns the recorded file
 * into bytes with a duration and waveform. While a recording runs, recorder signals feed the level
 * samples and the state, and a repeating tick updates the duration and triggers the automatic
 * stop. The methods are coroutines that can overlap at each await, so they compare the token they
 * began with to `token_` before acting on a late result. Recorder failures are caught and logged
 * here; callers see them as an empty result or a state.
 */
#include "core/rooms/media/voice/voice_message_service.h"

#include "core/media/private_temp_folder.h"
#include "core/rooms/media/voice/voice_waveform.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "platform/plugins/audio_recorder_plugin.h"

#include <QFile>

namespace tessaly::core {

using plugins::AudioRecorderState;

namespace {

plugins::AudioRecorderPlugin* hostRecorder = nullptr;
VoiceMessageService* testInstance = nullptr;

// Failures ignored: a file that stays behind is in this user's private temporary folder.
void removeFile(const std::optional<QString>& path)
{
    if (path && !path->isEmpty())
        QFile::remove(*path);
}

// Throwing lets callers inside a try block handle a missing recorder on the same path as a failing
// one.
plugins::AudioRecorderPlugin& recorderOrRaise(plugins::AudioRecorderPlugin* recorder)
{
    if (!recorder)
        throw plugins::PluginUnavailable(QStringLiteral("No audio recorder on this machine"));
    return *recorder;
}

} // namespace

VoiceMessageService& VoiceMessageService::instance()
{
    if (testInstance)
        return *testInstance;
    // Never freed, like the recorder it drives.
    // A private folder: the shared temporary one would let others read or plant the recording.
    static auto* service = new VoiceMessageService(hostRecorder, GuardClock::system(), [] {
        return private_temp_folder::ensure(QStringLiteral("veska_recordings"));
    });
    return *service;
}

void VoiceMessageService::setInstanceForTesting(VoiceMessageService* service)
{
    testInstance = service;
}

// Must run before the first `instance()` call that builds the service: the pointer is copied into
// it at that moment, and later changes do not reach it.
void VoiceMessageService::setRecorderPlugin(plugins::AudioRecorderPlugin* recorder)
{
    hostRecorder = recorder;
}

VoiceMessageService::VoiceMessageService(plugins::AudioRecorderPlugin* recorder, std::shared_ptr<GuardClock> clock,
                                         std::function<QString()> recordingsFolder)
    : recorder_(recorder), clock_(std::move(clock)), recordingsFolder_(std::move(recordingsFolder))
{
}

void VoiceMessageService::setState(VoiceRecordingState state)
{
    state_ = state;
    Q_EMIT stateChanged(state);
}

// Length of the running segment only; zero while paused, because pausing clears the segment start.
qint64 VoiceMessageService::segmentMs() const
{
    return segmentStart_ ? (clock_->elapsed() - *segmentStart_).count() : 0;
}

QCoro::Task<std::optional<int>> VoiceMessageService::startRecording()
{
    const int token = ++token_;
    // Has to be read before `setState` overwrites the state with preparing.
    const bool replacesRunning = state_ == VoiceRecordingState::recording || state_ == VoiceRecordingState::paused;
    setState(VoiceRecordingState::preparing);
    try {
        auto& recorder = recorderOrRaise(recorder_);
        if (replacesRunning) {
            // The running recording is discarded: nothing of it stays on disk.
            stopFollowingLevels();
            // Copied before the await, because another call may change `path_` while this one is
            // suspended.
            const std::optional<QString> previous = path_;
            co_await recorder.cancel();
            removeFile(previous);
        }
        if (!co_await recorder.hasPermission(true)) {
            setState(VoiceRecordingState::error);
            co_return std::nullopt;
        }
        // The permission request may take a while, and a cancel or newer start can arrive
        // meanwhile. Nothing has been started yet, so returning is enough.
        if (token != token_)
            co_return std::nullopt;
        samples_.clear();
        totalMs_ = 0;
        finishedMs_ = 0;
        segmentStart_ = clock_->elapsed();
        const QString path = recordingsFolder_() + QStringLiteral("/voice_")
                             + QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".m4a");
        // Stored before the recorder starts, so that a cancel arriving during the start knows
        // which file to remove.
        path_ = path;
        co_await recorder.start(plugins::AudioRecordConfig{}, path);
        // Overtaken while the recorder was starting: the recorder is cancelled and the file
        // removed through the local `path`, as `cancelRecording` may already have reset `path_`.
        if (token != token_) {
            co_await recorder.cancel();
            removeFile(path);
            co_return std::nullopt;
        }
        setState(VoiceRecordingState::recording);
        followRecorder();
        armTick(token);
        co_return token;
    } catch (...) {
        debugConsole(QStringLiteral("❌ VoiceMessageService.startRecording failed: ")
                     + errorText(std::current_exception()));
    }
    setState(VoiceRecordingState::error);
    co_return std::nullopt;
}

void VoiceMessageService::followRecorder()
{
    // Old connections are dropped first; otherwise a second recording would append every level
    // twice.
    stopFollowingLevels();
    levels_ = connect(recorder_, &plugins::AudioRecorderPlugin::levelReported, this, [this](double decibels) {
        const double level = normalizeVoiceLevel(decibels);
        samples_.append(level);
        Q_EMIT amplitudeChanged(level);
    });
    disconnect(states_);
    states_ = connect(recorder_, &plugins::AudioRecorderPlugin::stateReported, this, [this](AudioRecorderState state) {
        // A stop reported after the service has gone idle is ignored, so a late signal cannot move
        // a finished recording back to stopped.
        if (state == AudioRecorderState::stop && state_ != VoiceRecordingState::idle)
            setState(VoiceRecordingState::stopped);
        else if (state == AudioRecorderState::record)
            setState(VoiceRecordingState::recording);
        else if (state == AudioRecorderState::pause)
            setState(VoiceRecordingState::paused);
    });
}

void VoiceMessageService::stopFollowingLevels()
{
    tick_.reset();
    disconnect(levels_);
}

void VoiceMessageService::armTick(int token)
{
    tick_ = clock_->schedule(kTickInterval, [this, token] { onTick(token); });
}

void VoiceMessageService::onTick(int token)
{
    // Rearmed before the state check, so ticks go on during a pause and the duration advances
    // again after a resume.
    armTick(token);
    if (state_ != VoiceRecordingState::recording || !segmentStart_)
        return;
    // Finished segments plus the running one: 4000 ms before a pause and 1500 ms since the resume
    // give 5500 ms. Paused time is in neither part.
    totalMs_ = finishedMs_ + segmentMs();
    Q_EMIT durationChanged(totalMs_);
    if (totalMs_ >= kMaxDurationMs) {
        // Drops the tick armed above, so that it does not start a second automatic stop while the
        // first is pending.
        tick_.reset();
        spawn(autoStop(token));
    }
}

QCoro::Task<void> VoiceMessageService::autoStop(int token)
{
    if (token != token_)
        co_return;
    std::optional<VoiceMessageInfo> recording = co_await stopRecording();
    // `stopRecording` leaves the token alone, so a mismatch here means that a start, cancel or
    // invalidation came in during the await, and the result is no longer announced.
    if (token == token_ && recording)
        Q_EMIT recordingAutoStopped(*recording);
}

QCoro::Task<void> VoiceMessageService::pauseRecording()
{
    if (state_ != VoiceRecordingState::recording)
        co_return;
    try {
        co_await recorderOrRaise(recorder_).pause();
        // The segment must be added before its start is cleared, since `segmentMs` returns zero
        // afterwards. If the recorder throws, neither line runs and the recording goes on
        // counting.
        finishedMs_ += segmentMs();
        segmentStart_.reset();
        setState(VoiceRecordingState::paused);
    } catch (...) {
        debugConsole(QStringLiteral("⚠️ VoiceMessageService.pauseRecording error: ")
                     + errorText(std::current_exception()));
    }
}

QCoro::Task<void> VoiceMessageService::resumeRecording()
{
    if (state_ != VoiceRecordingState::paused)
        co_return;
    try {
        co_await recorderOrRaise(recorder_).resume();
        // Taken after the recorder has resumed, so the pause is not counted.
        segmentStart_ = clock_->elapsed();
        setState(VoiceRecordingState::recording);
    } catch (...) {
        debugConsole(QStringLiteral("⚠️ VoiceMessageService.resumeRecording error: ")
                     + errorText(std::current_exception()));
    }
}

QCoro::Task<std::optional<VoiceMessageInfo>> VoiceMessageService::stopRecording()
{
    stopFollowingLevels();
    std::optional<QString> path;
    try {
        const std::optional<QString> stopped = co_await recorderOrRaise(recorder_).stop();
        // Falls back to the path chosen at the start when the recorder reports none.
        path = stopped && !stopped->isEmpty() ? stopped : path_;
        QByteArray bytes;
        if (path && !path->isEmpty()) {
            QFile file(*path);
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
        // The bytes travel with the result; the file has served.
        removeFile(path);
        // A missing, unreadable or empty file all end here as nothing captured, without an error
        // state.
        if (bytes.isEmpty()) {
            setState(VoiceRecordingState::idle);
            co_return std::nullopt;
        }
        // Used when no tick has set a duration yet. It counts 60 ms per level sample with a floor
        // of one second: 10 samples give 1000 ms, 50 give 3000 ms.
        const qint64 fallbackMs = std::max<qint64>(1000, 60 * samples_.size());
        VoiceMessageInfo recording{bytes, totalMs_ > 0 ? totalMs_ : fallbackMs, resampleVoiceWaveform(samples_),
                                   QDateTime::currentDateTime()};
        setState(VoiceRecordingState::idle);
        co_return recording;
    } catch (...) {
        debugConsole(QStringLiteral("❌ VoiceMessageService.stopRecording error: ")
                     + errorText(std::current_exception()));
    }
    removeFile(path);
    setState(VoiceRecordingState::idle);
    co_return std::nullopt;
}

QCoro::Task<void> VoiceMessageService::cancelRecording(std::optional<int> token)
{
    if (token && *token != token_) {
        debugConsole(QStringLiteral("ℹ️ Ignored stale cancelRecording call (target: ") + QString::number(*token)
                     + QStringLiteral(", current: ") + QString::number(token_) + QLatin1Char(')'));
        co_return;
    }
    // Raised before the await, so a `startRecording` suspended at this moment finds its token
    // stale when it continues.
    ++token_;
    stopFollowingLevels();
    try {
        if (recorder_)
            co_await recorder_->cancel();
    } catch (...) {
        debugConsole(QStringLiteral("⚠️ VoiceMessageService.cancelRecording error: ")
                     + errorText(std::current_exception()));
    }
    // Runs even when the recorder is missing or its cancel threw, so the file and counters are
    // cleared either way.
    removeFile(path_);
    samples_.clear();
    totalMs_ = 0;
    finishedMs_ = 0;
    path_.reset();
    segmentStart_.reset();
    setState(VoiceRecordingState::idle);
}

} // namespace tessaly::core
