#pragma once

#include "core/ai/ai_config.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QAudioOutput;
class QMediaPlayer;
class QTemporaryFile;

namespace tessaly::plugins {
class TextToSpeechPlugin;
}

namespace tessaly::core {

class DirectAIClient;

enum class MessageSpeechResult {
    // The device's Vietnamese voice, or AI speech.
    speakingVietnamese,
    // The device has no Vietnamese voice and speaks with its own.
    speakingDefaultVoice,
    failed,
};

// Reads texts aloud for the whole app, with the device's speech engine or,
// when the user's AI configuration asks for it, with AI speech played here;
// AI speech that fails falls back to the device. A new utterance interrupts
// the previous one wherever it was started.
class MessageSpeechService : public QObject {
    Q_OBJECT
public:
    // The process-wide service; the app hands it the host's engine.
    static MessageSpeechService& instance();

    MessageSpeechService(DirectAIClient& client, plugins::TextToSpeechPlugin* engine);
    ~MessageSpeechService() override;

    void setEngine(plugins::TextToSpeechPlugin* engine);

    MessageSpeechResult speak(const QString& text);
    QCoro::Task<MessageSpeechResult> speakWithConfig(AIConfig config, QString text);
    // Stops the device engine and the AI speech; never starts either.
    void stop();

    // The player of AI speech, null before the first one.
    const QMediaPlayer* audioPlayer() const { return player_.get(); }
    // Where AI speech waits while it plays: this user's own folder.
    static QString playbackFolder();

private:
    // Plays the MP3; raises when it cannot be stored or handed to the player.
    void play(const QByteArray& mp3, const QString& text);
    QMediaPlayer& player();
    void dropRecording();
    void onPlayerError();

    DirectAIClient& client_;
    plugins::TextToSpeechPlugin* engine_ = nullptr;
    std::optional<bool> offersVietnamese_;
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QTemporaryFile> recording_;
    // The text of the AI speech playing, for the device voice when playback fails.
    QString playing_;
};

} // namespace tessaly::core
