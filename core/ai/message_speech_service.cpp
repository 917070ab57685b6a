#include "core/ai/message_speech_service.h"

#include "core/media/private_temp_folder.h"
#include "core/ai/direct_ai_client.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "platform/plugins/text_to_speech_plugin.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QMediaPlayer>
#include <QTemporaryFile>
#include <QUrl>
#include <stdexcept>

namespace tessaly::core {
namespace {

const QString kFolderName = QStringLiteral("tessaly_speech");
// Shorter answers are error texts, not speech.
constexpr qsizetype kLeastPlayableBytes = 256;

QLocale vietnamese()
{
    return QLocale(QLocale::Vietnamese, QLocale::Vietnam);
}

void reportSpeechFailure(const std::exception_ptr& error)
{
    debugConsole(QStringLiteral("⚠️ Lỗi phát AI Generative TTS: ") + describeError(error)
                 + QStringLiteral(" — chuyển sang giọng máy"));
}

} // namespace

MessageSpeechService& MessageSpeechService::instance()
{
    static MessageSpeechService* const service = new MessageSpeechService(DirectAIClient::instance(), nullptr);
    return *service;
}

MessageSpeechService::MessageSpeechService(DirectAIClient& client, plugins::TextToSpeechPlugin* engine)
    : client_(client), engine_(engine)
{
    // The process-wide service is never destroyed: the recording goes at exit.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            stop();
            dropRecording();
        });
}

MessageSpeechService::~MessageSpeechService()
{
    if (player_)
        player_->stop();
    player_.reset();
    dropRecording();
}

void MessageSpeechService::setEngine(plugins::TextToSpeechPlugin* engine)
{
    engine_ = engine;
    offersVietnamese_.reset();
}

QString MessageSpeechService::playbackFolder()
{
    return private_temp_folder::location(kFolderName);
}

MessageSpeechResult MessageSpeechService::speak(const QString& text)
{
    const QString spoken = text.trimmed();
    if (spoken.isEmpty())
        return MessageSpeechResult::failed;
    if (!engine_) {
        debugConsole(QStringLiteral("⚠️ Không đọc được văn bản: the device has no speech engine"));
        return MessageSpeechResult::failed;
    }
    engine_->stop();
    if (!offersVietnamese_)
        offersVietnamese_ = engine_->offersLocale(vietnamese());
    // The engine keeps its own language when it has no Vietnamese voice.
    const plugins::TextToSpeechPlugin::Outcome outcome = engine_->speak(spoken, vietnamese());
    if (outcome == plugins::TextToSpeechPlugin::Outcome::failed) {
        debugConsole(QStringLiteral("⚠️ Không đọc được văn bản: the speech engine refused the text"));
        return MessageSpeechResult::failed;
    }
    return *offersVietnamese_ ? MessageSpeechResult::speakingVietnamese : MessageSpeechResult::speakingDefaultVoice;
}

QCoro::Task<MessageSpeechResult> MessageSpeechService::speakWithConfig(AIConfig config, QString text)
{
    const QString spoken = text.trimmed();
    if (spoken.isEmpty())
        co_return MessageSpeechResult::failed;
    if (!config.isAiTts())
        co_return speak(spoken);
    stop();
    const std::optional<QByteArray> mp3 = co_await client_.generateSpeech(config, spoken);
    if (!mp3 || mp3->size() <= kLeastPlayableBytes)
        co_return speak(spoken);
    try {
        play(*mp3, spoken);
        co_return MessageSpeechResult::speakingVietnamese;
    } catch (...) {
        reportSpeechFailure(std::current_exception());
    }
    co_return speak(spoken);
}

void MessageSpeechService::stop()
{
    if (engine_)
        engine_->stop();
    if (player_)
        player_->stop();
}

void MessageSpeechService::play(const QByteArray& mp3, const QString& text)
{
    QMediaPlayer& audio = player();
    audio.setSource(QUrl());
    dropRecording();
    // A name of this process's own choosing in a folder of this user's only.
    auto recording = std::make_unique<QTemporaryFile>(QDir(private_temp_folder::ensure(kFolderName))
                                                          .filePath(QStringLiteral("tts_XXXXXX.mp3")));
    if (!recording->open() || recording->write(mp3) != mp3.size() || !recording->flush())
        throw std::runtime_error("the speech cannot be stored: " + recording->errorString().toStdString());
    recording->close();
    recording_ = std::move(recording);
    playing_ = text;
    audio.setSource(QUrl::fromLocalFile(recording_->fileName()));
    audio.play();
    if (audio.error() != QMediaPlayer::NoError)
        throw std::runtime_error(audio.errorString().toStdString());
}

QMediaPlayer& MessageSpeechService::player()
{
    if (!player_) {
        output_ = std::make_unique<QAudioOutput>();
        player_ = std::make_unique<QMediaPlayer>();
        player_->setAudioOutput(output_.get());
        connect(player_.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia)
                dropRecording();
        });
        connect(player_.get(), &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
            if (state == QMediaPlayer::StoppedState && player_->mediaStatus() != QMediaPlayer::LoadingMedia)
                dropRecording();
        });
        connect(player_.get(), &QMediaPlayer::errorOccurred, this, &MessageSpeechService::onPlayerError);
    }
    return *player_;
}

void MessageSpeechService::onPlayerError()
{
    if (!recording_)
        return;
    debugConsole(QStringLiteral("⚠️ Lỗi phát AI Generative TTS: ") + player_->errorString()
                 + QStringLiteral(" — chuyển sang giọng máy"));
    const QString text = playing_;
    dropRecording();
    speak(text);
}

void MessageSpeechService::dropRecording()
{
    // Taken first: the player signals again while it lets go of the file.
    const std::unique_ptr<QTemporaryFile> recording = std::move(recording_);
    playing_.clear();
    if (recording && player_ && player_->source() == QUrl::fromLocalFile(recording->fileName()))
        player_->setSource(QUrl());
}

} // namespace tessaly::core
