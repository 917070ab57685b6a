#include "platform/plugins/audio_recorder_plugin.h"
#include "platform/plugins/desktop/desktop_plugins.h"

#include <QAudioInput>
#include <QAudioSource>
#include <QCoroSignal>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <memory>

namespace tessaly::plugins {
namespace {

using namespace std::chrono_literals;

AudioRecorderState reported(QMediaRecorder::RecorderState state)
{
    switch (state) {
    case QMediaRecorder::RecordingState:
        return AudioRecorderState::record;
    case QMediaRecorder::PausedState:
        return AudioRecorderState::pause;
    case QMediaRecorder::StoppedState:
        break;
    }
    return AudioRecorderState::stop;
}

// Peak of the input since the last reading, in dBFS, read every interval from
// a second capture of the same device: the encoder does not expose levels.
class LevelMeter {
public:
    LevelMeter(const QAudioDevice& device, std::function<void(double)> report)
        : source_(device, device.preferredFormat()), report_(std::move(report))
    {
        timer_.setInterval(AudioRecorderPlugin::kLevelInterval);
        QObject::connect(&timer_, &QTimer::timeout, [this] { read(); });
        input_ = source_.start();
        timer_.start();
    }

    void setRunning(bool running)
    {
        if (running) {
            source_.resume();
            timer_.start();
        } else {
            source_.suspend();
            timer_.stop();
        }
    }

private:
    void read()
    {
        if (!input_)
            return;
        const QByteArray data = input_->readAll();
        const QAudioFormat format = source_.format();
        const int step = format.bytesPerSample();
        float peak = 0.0F;
        for (qsizetype at = 0; step > 0 && at + step <= data.size(); at += step)
            peak = std::max(peak, std::abs(format.normalizedSampleValue(data.constData() + at)));
        report_(20.0 * std::log10(std::max(static_cast<double>(peak), 1e-8)));
    }

    QAudioSource source_;
    std::function<void(double)> report_;
    QTimer timer_;
    QIODevice* input_ = nullptr;
};

// gst-libav registers its AAC encoder without a rank and Qt's GStreamer
// back-end lists only ranked encoders, so MPEG-4 with AAC would not encode.
// Ranks are read when GStreamer starts, which is after the host made the
// plug-ins; a rank the user set stays.
void rankLibavAacEncoder()
{
    QByteArray ranks = qgetenv("GST_PLUGIN_FEATURE_RANK");
    if (ranks.contains("avenc_aac"))
        return;
    if (!ranks.isEmpty())
        ranks += ',';
    qputenv("GST_PLUGIN_FEATURE_RANK", ranks + "avenc_aac:MARGINAL");
}

class DesktopAudioRecorder final : public AudioRecorderPlugin {
public:
    DesktopAudioRecorder() { rankLibavAacEncoder(); }

    bool isAvailable() const override { return !QMediaDevices::audioInputs().isEmpty(); }

    // A desktop grants its microphone to every program; a missing one refuses.
    QCoro::Task<bool> hasPermission(bool) override { co_return isAvailable(); }

    QCoro::Task<void> start(AudioRecordConfig config, QString path) override
    {
        if (!isAvailable())
            throw PluginUnavailable(QStringLiteral("No audio input on this machine"));
        end();
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        input_ = std::make_unique<QAudioInput>(device);
        recorder_ = std::make_unique<QMediaRecorder>();
        session_ = std::make_unique<QMediaCaptureSession>();
        session_->setAudioInput(input_.get());
        session_->setRecorder(recorder_.get());
        QMediaFormat format(QMediaFormat::MPEG4);
        format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        recorder_->setMediaFormat(format);
        recorder_->setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
        recorder_->setAudioBitRate(config.bitRate);
        recorder_->setAudioSampleRate(config.sampleRate);
        recorder_->setAudioChannelCount(config.numChannels);
        recorder_->setOutputLocation(QUrl::fromLocalFile(path));
        // Qt's capture has no gain, echo or noise switches (all off already),
        // and a desktop sends no audio interruptions to pause for.
        QObject::connect(recorder_.get(), &QMediaRecorder::recorderStateChanged, this,
                         [this](QMediaRecorder::RecorderState state) { Q_EMIT stateReported(reported(state)); });
        recorder_->record();
        co_await reach(QMediaRecorder::RecordingState);
        meter_ = std::make_unique<LevelMeter>(device, [this](double decibels) { Q_EMIT levelReported(decibels); });
    }

    QCoro::Task<void> pause() override
    {
        if (!recorder_ || !meter_)
            co_return;
        meter_->setRunning(false);
        recorder_->pause();
        co_await reach(QMediaRecorder::PausedState);
    }

    QCoro::Task<void> resume() override
    {
        if (!recorder_ || !meter_)
            co_return;
        recorder_->record();
        co_await reach(QMediaRecorder::RecordingState);
        meter_->setRunning(true);
    }

    QCoro::Task<std::optional<QString>> stop() override
    {
        if (!recorder_)
            co_return std::nullopt;
        meter_.reset();
        recorder_->stop();
        co_await reach(QMediaRecorder::StoppedState);
        const QString path = recorder_->actualLocation().toLocalFile();
        end();
        if (path.isEmpty() || !QFileInfo::exists(path))
            co_return std::nullopt;
        co_return path;
    }

    QCoro::Task<void> cancel() override
    {
        if (recorder_) {
            meter_.reset();
            recorder_->stop();
            co_await reach(QMediaRecorder::StoppedState);
        }
        end();
    }

private:
    // Raises the recorder's error, or its silence after a few seconds.
    QCoro::Task<void> reach(QMediaRecorder::RecorderState state)
    {
        QMediaRecorder* recorder = recorder_.get();
        while (recorder->recorderState() != state && recorder->error() == QMediaRecorder::NoError) {
            if (!co_await qCoro(recorder, &QMediaRecorder::recorderStateChanged, 5s))
                throw PluginUnavailable(QStringLiteral("The audio recorder did not answer"));
        }
        if (recorder->error() != QMediaRecorder::NoError)
            throw PluginUnavailable(recorder->errorString());
    }

    void end()
    {
        meter_.reset();
        session_.reset();
        recorder_.reset();
        input_.reset();
    }

    std::unique_ptr<QAudioInput> input_;
    std::unique_ptr<QMediaRecorder> recorder_;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<LevelMeter> meter_;
};

} // namespace

std::unique_ptr<AudioRecorderPlugin> createDesktopAudioRecorder()
{
    return std::make_unique<DesktopAudioRecorder>();
}

} // namespace tessaly::plugins
