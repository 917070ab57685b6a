#pragma once

#include "core/rooms/media/voice/voice_message_service.h"
#include "core/utils/copy_of.h"
#include "platform/plugins/audio_recorder_plugin.h"
#include "tests/core/matrix/manual_guard_clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace tessaly::testing {

// A microphone for machines without one: it grants what the test says, and
// leaves the test's bytes in the recording's file when stopped.
class FakeVoiceRecorder final : public plugins::AudioRecorderPlugin {
public:
    bool granted = true;
    QByteArray recorded = QByteArrayLiteral("m4a voice bytes");
    QString path;
    int cancels = 0;

    bool isAvailable() const override { return true; }
    QCoro::Task<bool> hasPermission(bool) override { co_return granted; }
    QCoro::Task<void> start(plugins::AudioRecordConfig, QString file) override
    {
        path = file;
        QFile partial(path);
        if (partial.open(QIODevice::WriteOnly))
            partial.write("partial");
        Q_EMIT stateReported(plugins::AudioRecorderState::record);
        co_return;
    }
    QCoro::Task<void> pause() override
    {
        Q_EMIT stateReported(plugins::AudioRecorderState::pause);
        co_return;
    }
    QCoro::Task<void> resume() override
    {
        Q_EMIT stateReported(plugins::AudioRecorderState::record);
        co_return;
    }
    QCoro::Task<std::optional<QString>> stop() override
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(recorded);
        co_return core::copyOf(path);
    }
    QCoro::Task<void> cancel() override
    {
        ++cancels;
        co_return;
    }
    void level(double decibels) { Q_EMIT levelReported(decibels); }
};

// The process's voice recorder over the fake microphone, with a clock the
// test moves, for as long as it lives.
struct StandInVoiceService {
    StandInVoiceService() { core::VoiceMessageService::setInstanceForTesting(&voice); }
    ~StandInVoiceService() { core::VoiceMessageService::setInstanceForTesting(nullptr); }
    StandInVoiceService(const StandInVoiceService&) = delete;
    StandInVoiceService& operator=(const StandInVoiceService&) = delete;

    QTemporaryDir temporary;
    std::shared_ptr<ManualGuardClock> clock = std::make_shared<ManualGuardClock>();
    FakeVoiceRecorder microphone;
    core::VoiceMessageService voice{&microphone, clock, [this] { return temporary.path(); }};
};

} // namespace tessaly::testing
