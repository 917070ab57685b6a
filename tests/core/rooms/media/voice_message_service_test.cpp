/*
 * Tests voice recording at three levels: the service on a fake recorder and a hand-moved clock,
 * the plain waveform functions, and the desktop recorder on the machine's own audio input. In the
 * service tests nothing happens by itself: the test advances the clock, emits level reports and
 * opens the permission gate, then reads states from signal spies. The fake puts small files on
 * disk, so reading and deleting them can be checked for real. The desktop tests depend on the
 * hardware and skip themselves where it does not fit.
 */
#include "core/rooms/media/voice/voice_message_service.h"
#include "core/rooms/media/voice/voice_waveform.h"
#include "core/utils/copy_of.h"
#include "platform/plugins/audio_recorder_plugin.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "tests/core/matrix/manual_guard_clock.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using plugins::AudioRecorderState;
using testing::awaitTask;
using namespace std::chrono_literals;

// A recorder that writes its file when stopped; the test plays its reports.
class FakeRecorder final : public plugins::AudioRecorderPlugin {
public:
    bool granted = true;
    // While this is set, hasPermission waits for its opened signal, which lets a test act between
    // a start and the permission answer. Null answers at once.
    std::shared_ptr<testing::OnceGate> permissionGate;
    std::optional<plugins::AudioRecordConfig> config;
    // Path given to the latest start. A test may clear it beforehand to see whether start is
    // called again.
    QString path;
    int cancels = 0;

    QCoro::Task<bool> hasPermission(bool) override
    {
        if (permissionGate)
            co_await qCoro(permissionGate.get(), &testing::OnceGate::opened);
        co_return granted;
    }
    QCoro::Task<void> start(plugins::AudioRecordConfig given, QString file) override
    {
        config = given;
        path = file;
        co_return;
    }
    QCoro::Task<void> pause() override { co_return; }
    QCoro::Task<void> resume() override { co_return; }
    QCoro::Task<std::optional<QString>> stop() override
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("m4a bytes");
        co_return copyOf(path);
    }
    QCoro::Task<void> cancel() override
    {
        ++cancels;
        // The file is written on cancel too, so a later check that it is gone shows that the
        // service deleted it, not that it was never there.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("partial");
        co_return;
    }
};

class VoiceMessageServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<testing::ManualGuardClock> clock_ = std::make_shared<testing::ManualGuardClock>();
    QTemporaryDir temporary_;
    FakeRecorder recorder_;
    // Declared after the clock, folder and recorder because it is built from them, and destroyed
    // before them. It is given the address of recorder_, and its lambda reads temporary_. The two
    // spies below need it in turn, so keep this order.
    VoiceMessageService voice_{&recorder_, clock_, [this] { return temporary_.path(); }};
    QSignalSpy states_{&voice_, &VoiceMessageService::stateChanged};
    QSignalSpy autoStopped_{&voice_, &VoiceMessageService::recordingAutoStopped};

    // Unpacks the first argument of each noted stateChanged signal, in the order of emission, so a
    // whole run can be compared with one list.
    QList<VoiceRecordingState> stateList() const
    {
        QList<VoiceRecordingState> list;
        for (const QList<QVariant>& args : states_)
            list.append(args.at(0).value<VoiceRecordingState>());
        return list;
    }
};

TEST_F(VoiceMessageServiceTest, RecordsOnlyTheTimeSpentRecordingAndDeletesItsFile)
{
    QSignalSpy levels(&voice_, &VoiceMessageService::amplitudeChanged);
    ASSERT_EQ(awaitTask(voice_.startRecording()), 1);
    ASSERT_TRUE(recorder_.config);
    EXPECT_EQ(recorder_.config->bitRate, 128'000);
    EXPECT_EQ(recorder_.config->sampleRate, 44'100);
    EXPECT_EQ(recorder_.config->numChannels, 1);
    EXPECT_TRUE(recorder_.path.startsWith(temporary_.path() + QStringLiteral("/voice_")));
    // The first two levels have exact expected values, the low end 0.05 for -60 dB and full height
    // for -2 dB; the third is only counted.
    for (const double decibels : {-60.0, -2.0, -20.0})
        Q_EMIT recorder_.levelReported(decibels);
    EXPECT_EQ(levels.count(), 3);
    EXPECT_DOUBLE_EQ(levels.at(0).at(0).toDouble(), 0.05);
    EXPECT_DOUBLE_EQ(levels.at(1).at(0).toDouble(), 1.0);

    // 1000 ms before the pause and 500 ms after it make the 1500 ms expected below; the 5000 ms
    // spent paused must not count.
    clock_->advance(1000ms);
    awaitTask(voice_.pauseRecording());
    clock_->advance(5000ms);
    awaitTask(voice_.resumeRecording());
    clock_->advance(500ms);
    const std::optional<VoiceMessageInfo> recording = awaitTask(voice_.stopRecording());
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->durationMs, 1500);
    // These are the bytes the fake writes in stop, so the service has to read the file after
    // stopping and before deleting it.
    EXPECT_EQ(recording->bytes, QByteArray("m4a bytes"));
    EXPECT_EQ(recording->waveform.size(), 64);
    EXPECT_FALSE(QFile::exists(recorder_.path)) << "the finished recording stayed in the temporary folder";
    EXPECT_EQ(stateList(), (QList<VoiceRecordingState>{VoiceRecordingState::preparing, VoiceRecordingState::recording,
                                                       VoiceRecordingState::paused, VoiceRecordingState::recording,
                                                       VoiceRecordingState::idle}));
}

TEST_F(VoiceMessageServiceTest, ANewStartDiscardsTheRunningRecordingAndItsFile)
{
    ASSERT_EQ(awaitTask(voice_.startRecording()), 1);
    const QString first = recorder_.path;
    // The fake's start writes no file, so the test puts one where a running take would have it.
    QFile written(first);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write("first take");
    written.close();
    // The second start returns the next token, 2. The fake's cancel writes to its current path
    // once more, so for the file to be gone the deletion has to follow the cancel.
    ASSERT_EQ(awaitTask(voice_.startRecording()), 2);
    EXPECT_EQ(recorder_.cancels, 1);
    EXPECT_FALSE(QFile::exists(first)) << "the discarded recording stayed in the temporary folder";
    EXPECT_EQ(voice_.state(), VoiceRecordingState::recording);
}

TEST_F(VoiceMessageServiceTest, AStopBeforeTheFirstTickFallsBackToTheLevelCount)
{
    // The clock is never moved here, so the duration can only come from the number of levels, at
    // 60 ms apiece and no less than 1000 ms: 0 levels give 1000, 20 levels give 1200.
    for (const int samples : {0, 20}) {
        awaitTask(voice_.startRecording());
        for (int i = 0; i < samples; ++i)
            Q_EMIT recorder_.levelReported(-10.0);
        const auto recording = awaitTask(voice_.stopRecording());
        ASSERT_TRUE(recording);
        EXPECT_EQ(recording->durationMs, std::max(1000, 60 * samples)) << samples << " samples";
    }
}

TEST_F(VoiceMessageServiceTest, FiveMinutesStopTheRecordingOnceUnlessCancelledFirst)
{
    awaitTask(voice_.startRecording());
    // Stops 100 ms short of the limit, so the next advance lands exactly on it and shows that the
    // limit itself already ends the recording.
    clock_->advance(std::chrono::milliseconds(VoiceMessageService::kMaxDurationMs - 100));
    EXPECT_EQ(autoStopped_.count(), 0);
    clock_->advance(100ms);
    ASSERT_EQ(autoStopped_.count(), 1);
    EXPECT_EQ(autoStopped_.at(0).at(0).value<VoiceMessageInfo>().durationMs, VoiceMessageService::kMaxDurationMs);
    EXPECT_EQ(voice_.state(), VoiceRecordingState::idle);
    EXPECT_FALSE(QFile::exists(recorder_.path));
    // More time after the automatic stop must neither report it again nor leave a timer waiting on
    // the clock.
    clock_->advance(10s);
    EXPECT_EQ(autoStopped_.count(), 1);
    EXPECT_EQ(clock_->pending(), 0U) << "the tick outlived the recording";

    // 200 s on either side of the cancel add up to 400 s, past the five minutes, so a tick that
    // survived the cancel would raise the count to 2.
    awaitTask(voice_.startRecording());
    clock_->advance(200s);
    awaitTask(voice_.cancelRecording());
    clock_->advance(200s);
    EXPECT_EQ(autoStopped_.count(), 1);
    EXPECT_FALSE(QFile::exists(recorder_.path)) << "a cancelled recording stayed on disk";
}

TEST_F(VoiceMessageServiceTest, TokensMakeEarlierCallsStale)
{
    const std::optional<int> first = awaitTask(voice_.startRecording());
    ASSERT_TRUE(first);
    // A token that is not the current one must leave the recording alone and not even reach the
    // recorder.
    awaitTask(voice_.cancelRecording(*first - 1));
    EXPECT_EQ(voice_.state(), VoiceRecordingState::recording) << "a stale cancel stopped the recording";
    EXPECT_EQ(recorder_.cancels, 0);
    awaitTask(voice_.cancelRecording(first));
    EXPECT_EQ(voice_.state(), VoiceRecordingState::idle);

    // A cancel while the user is asked for permission: the start abandons itself.
    recorder_.permissionGate = std::make_shared<testing::OnceGate>();
    // The task is kept rather than awaited, since it cannot finish before the gate opens; the
    // cancel below therefore falls in the middle of the start.
    auto start = voice_.startRecording();
    awaitTask(voice_.cancelRecording());
    // The earlier start left its path here. Emptied, it shows whether the recorder is started once
    // permission arrives.
    recorder_.path.clear();
    recorder_.permissionGate->open();
    EXPECT_EQ(awaitTask(std::move(start)), std::nullopt);
    EXPECT_TRUE(recorder_.path.isEmpty()) << "the recorder started after a cancel";
    EXPECT_EQ(voice_.state(), VoiceRecordingState::idle);

    // The gate goes first so that the refusal is answered at once. A refused start also returns no
    // token, but ends in error, whereas the cancelled one ended in idle.
    recorder_.permissionGate.reset();
    recorder_.granted = false;
    EXPECT_EQ(awaitTask(voice_.startRecording()), std::nullopt);
    EXPECT_EQ(voice_.state(), VoiceRecordingState::error);
}

TEST(VoiceWaveformTest, LevelsAndBars)
{
    EXPECT_DOUBLE_EQ(normalizeVoiceLevel(-60.0), 0.05);
    EXPECT_DOUBLE_EQ(normalizeVoiceLevel(-2.0), 1.0);
    EXPECT_DOUBLE_EQ(normalizeVoiceLevel(0.0), 1.0);
    EXPECT_DOUBLE_EQ(normalizeVoiceLevel(std::nan("")), 0.05);
    EXPECT_DOUBLE_EQ(normalizeVoiceLevel(-INFINITY), 0.05);
    // Between the two ends the curve is not linear: -28.5 dB gives 0.5 to the power 1.2, about
    // 0.435.
    EXPECT_NEAR(normalizeVoiceLevel(-28.5), std::pow(0.5, 1.2), 1e-12);

    // With no levels at all the result still has 64 bars, each at 0.1.
    EXPECT_EQ(resampleVoiceWaveform({}), QList<double>(64, 0.1));
    QList<double> ten;
    for (int i = 0; i < 10; ++i)
        ten.append(i / 10.0);
    // Ten values spread over 64 bars repeat in proportion: bar 7 is at 7 * 10 / 64 = 1.09 and
    // shows value 1, bar 63 is at 9.84 and shows value 9. The 0.0 stays, without the floor checked
    // further down.
    const QList<double> stretched = resampleVoiceWaveform(ten);
    ASSERT_EQ(stretched.size(), 64);
    EXPECT_EQ(stretched.at(0), 0.0) << "short recordings keep their values";
    EXPECT_EQ(stretched.at(63), ten.at(9));
    EXPECT_EQ(stretched.at(7), ten.at(1));

    // Each bar stands for 200 / 64 = 3.125 values, so the peak at index 3 still belongs to bar 0
    // and the one at 199 to bar 63. Bar 30 sees just 0.01 and is lifted to 0.05.
    QList<double> many(200, 0.01);
    many[3] = 0.9;
    many[199] = 0.7;
    const QList<double> bars = resampleVoiceWaveform(many);
    ASSERT_EQ(bars.size(), 64);
    EXPECT_EQ(bars.at(0), 0.9) << "each bar is the loudest of its slice";
    EXPECT_EQ(bars.at(63), 0.7);
    EXPECT_EQ(bars.at(30), 0.05) << "bars never fall below 0.05";

    // The bars are derived from the id alone: the same id repeats them, another id changes them.
    const QList<double> placeholder = generateVisualWaveform(QStringLiteral("$event"));
    EXPECT_EQ(placeholder.size(), 42);
    EXPECT_EQ(placeholder, generateVisualWaveform(QStringLiteral("$event")));
    EXPECT_NE(placeholder, generateVisualWaveform(QStringLiteral("$other")));
    for (const double bar : placeholder) {
        EXPECT_GE(bar, 0.15);
        EXPECT_LE(bar, 0.95);
    }
}

// The recorder is made before anything else of Qt Multimedia starts, as the
// host makes it at start-up.
class DesktopAudioRecorderTest : public ::testing::Test {
protected:
    std::unique_ptr<plugins::AudioRecorderPlugin> recorder_ = plugins::createDesktopAudioRecorder();
    QTemporaryDir folder_;
};

// Asks Qt Multimedia itself and records nothing, so this runs without an input device as well.
TEST_F(DesktopAudioRecorderTest, EncodesAacInMpeg4)
{
    QMediaFormat format(QMediaFormat::MPEG4);
    EXPECT_TRUE(format.supportedAudioCodecs(QMediaFormat::Encode).contains(QMediaFormat::AudioCodec::AAC))
        << "no AAC encoder or MPEG-4 muxer for Qt Multimedia: see scripts/setup";
}

TEST_F(DesktopAudioRecorderTest, WithoutAnInputDeviceRefusesToRecord)
{
    // The counterpart of the recording test below: the same condition, reversed, decides which of
    // the two is skipped.
    if (!QMediaDevices::audioInputs().isEmpty())
        GTEST_SKIP() << "This machine has an audio input device; the recording test covers it";
    EXPECT_FALSE(recorder_->isAvailable());
    EXPECT_FALSE(awaitTask(recorder_->hasPermission(true)));
    EXPECT_THROW(awaitTask(recorder_->start(plugins::AudioRecordConfig{}, folder_.path() + QStringLiteral("/a.m4a"))),
                 plugins::PluginUnavailable);
}

TEST_F(DesktopAudioRecorderTest, RecordsAnAacFileFromTheDefaultInput)
{
    if (QMediaDevices::audioInputs().isEmpty())
        GTEST_SKIP() << "No audio input device on this machine: the desktop recorder reports itself unavailable";
    ASSERT_TRUE(recorder_->isAvailable());
    ASSERT_TRUE(awaitTask(recorder_->hasPermission(true)));
    awaitTask(recorder_->start(plugins::AudioRecordConfig{}, folder_.path() + QStringLiteral("/voice.m4a")));
    // Some audio: a few level reports' worth.
    for (int i = 0; i < 5; ++i) {
        // Waiting for five reports keeps the recording running until audio has really arrived;
        // stopping right after the start could leave little to write.
        const auto level =
            awaitTask(testing::nextValue<double>(recorder_.get(), &plugins::AudioRecorderPlugin::levelReported));
        ASSERT_TRUE(level);
    }
    const std::optional<QString> written = awaitTask(recorder_->stop());
    ASSERT_TRUE(written);
    EXPECT_GT(QFileInfo(*written).size(), 0);
}

} // namespace
} // namespace tessaly::core
