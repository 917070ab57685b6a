#pragma once

#include "platform/plugins/plugin.h"

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <optional>

namespace tessaly::plugins {

// How a recording is encoded and captured.
struct AudioRecordConfig {
    enum class Encoder { aacLc };
    Encoder encoder = Encoder::aacLc;
    int bitRate = 128'000;
    int sampleRate = 44'100;
    int numChannels = 1;
    bool autoGain = false;
    bool echoCancel = false;
    bool noiseSuppress = false;
    // An audio interruption (a call, another app taking the input) pauses.
    bool pauseOnInterruption = true;
};

enum class AudioRecorderState { record, pause, stop };

// Microphone recording for voice messages, one recording at a time.
class AudioRecorderPlugin : public QObject, public Plugin {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLevelInterval{60};

    static QString registrationKey() { return QStringLiteral("audio_recorder"); }
    QString key() const override { return registrationKey(); }

    // Whether recording is allowed, asking the user first when `request`.
    virtual QCoro::Task<bool> hasPermission(bool request) = 0;
    // Raises when the recording cannot start.
    virtual QCoro::Task<void> start(AudioRecordConfig config, QString path) = 0;
    virtual QCoro::Task<void> pause() = 0;
    virtual QCoro::Task<void> resume() = 0;
    // The finished file, or none when nothing was recorded.
    virtual QCoro::Task<std::optional<QString>> stop() = 0;
    // Ends the recording; its file may stay behind for the caller to delete.
    virtual QCoro::Task<void> cancel() = 0;

Q_SIGNALS:
    // The input level in dBFS, every kLevelInterval while recording.
    void levelReported(double decibels);
    void stateReported(tessaly::plugins::AudioRecorderState state);
};

} // namespace tessaly::plugins
