#pragma once

#include "core/media/audio_player_error_classifier.h"

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace tessaly::features::chat {

class MediaAiSheetHost;

// Plays one voice or audio message inside its bubble: fetched on the first
// play through the room service into a private file, played by the one
// shared audio player, with its progress, speed and an AI transcript that
// leaves the device only with the room's consent.
class VoiceWaveformPlayerController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString roomId MEMBER roomId_ NOTIFY inputsChanged)
    Q_PROPERTY(QString eventId MEMBER eventId_ NOTIFY inputsChanged)
    Q_PROPERTY(QString mediaUrl MEMBER mediaUrl_ NOTIFY inputsChanged)
    Q_PROPERTY(QString mimeType MEMBER mimeType_ NOTIFY inputsChanged)
    Q_PROPERTY(QString fileName MEMBER fileName_ NOTIFY inputsChanged)
    Q_PROPERTY(bool encrypted MEMBER encrypted_ NOTIFY inputsChanged)
    // The message's waveform (0..1) and duration, as the bubble has them.
    Q_PROPERTY(QList<qreal> waveform MEMBER messageWaveform_ NOTIFY inputsChanged)
    Q_PROPERTY(qint64 durationMs MEMBER messageDurationMs_ NOTIFY inputsChanged)
    // Asks for the room's consent before a transcript in an encrypted room.
    Q_PROPERTY(tessaly::features::chat::MediaAiSheetHost* consentHost MEMBER consentHost_ NOTIFY inputsChanged)
    // Where a failure shows its snack bar with "Thử lại".
    Q_PROPERTY(QQuickItem* view MEMBER view_ NOTIFY inputsChanged)

    Q_PROPERTY(QList<qreal> samples READ samples NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(qreal progress READ progress NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QString speedText READ speedText NOTIFY changed)
    Q_PROPERTY(bool transcribing READ transcribing NOTIFY changed)
    Q_PROPERTY(QString transcript READ transcript NOTIFY changed)
    Q_PROPERTY(bool showTranscript READ showTranscript NOTIFY changed)
    Q_PROPERTY(QString transcribeLabel READ transcribeLabel NOTIFY changed)

public:
    static const QString kNoAudioText;
    static const QString kNoUrlText;
    static const QString kNothingHeardText;
    static const QString kTranscribeErrorPrefix;

    explicit VoiceWaveformPlayerController(QObject* parent = nullptr);
    ~VoiceWaveformPlayerController() override;

    void classBegin() override {}
    void componentComplete() override;

    QList<qreal> samples() const { return samples_; }
    bool loading() const { return loading_; }
    bool playing() const { return playing_; }
    bool hasError() const { return error_.has_value(); }
    QString errorText() const { return error_ ? error_->message : QString(); }
    qreal progress() const;
    QString timeText() const;
    QString speedText() const;
    bool transcribing() const { return transcribing_; }
    QString transcript() const { return transcript_.value_or(QString()); }
    bool showTranscript() const { return showTranscript_; }
    QString transcribeLabel() const;

    // Play or pause; after an error it fetches the audio again. A tap while
    // the audio is still loading joins that load.
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void cycleSpeed();
    // A fraction of the waveform's width.
    Q_INVOKABLE void seekToFraction(qreal fraction);
    Q_INVOKABLE void transcribe();

Q_SIGNALS:
    void inputsChanged();
    void changed();

private:
    QCoro::Task<void> runTogglePlay();
    struct Source {
        QUrl url;
        // The url is a file of VoiceAudioFiles, to be released.
        bool ownFile = false;
    };
    // The private file, or the download address when the bytes cannot be
    // had for an unencrypted message.
    QCoro::Task<Source> prepareSource();
    QCoro::Task<void> runTranscribe();
    void takeOverPlayer();
    void letGoOfPlayer(bool keepPosition);
    void fail(const std::exception_ptr& error, const QString& label);
    void onMediaStatus(int status);
    void applyPendingSeek();

    QString roomId_;
    QString eventId_;
    QString mediaUrl_;
    QString mimeType_;
    QString fileName_;
    bool encrypted_ = false;
    QList<qreal> messageWaveform_;
    qint64 messageDurationMs_ = 0;
    QPointer<MediaAiSheetHost> consentHost_;
    QPointer<QQuickItem> view_;

    QList<qreal> samples_;
    bool loading_ = false;
    bool playing_ = false;
    bool prepared_ = false;
    bool ownsPlayer_ = false;
    bool holdsFile_ = false;
    QUrl source_;
    std::optional<core::AudioPlayerErrorInfo> error_;
    qint64 positionMs_ = 0;
    qint64 durationMs_ = 0;
    std::optional<qint64> pendingSeekMs_;
    double speed_ = 1.0;
    bool transcribing_ = false;
    std::optional<QString> transcript_;
    bool showTranscript_ = false;
    std::vector<QMetaObject::Connection> playerConnections_;
};

} // namespace tessaly::features::chat
