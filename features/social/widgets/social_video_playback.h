#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace QCoro {
template <typename T> class Task;
}

namespace tessaly::core {
class PlaybackPlayer;
}

namespace tessaly::features::social {

// The film of a post or a story in one view. A homeserver film is fetched
// through the media API with the session's token into a playback copy and
// played from there, since the player takes no request headers; only the
// user's own picked file plays from disk; any other address shows the
// error. A set-up that completes after the address changed touches nothing.
class SocialVideoPlayback : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    // The user's own picked file: only then a local path or "file:" address plays.
    Q_PROPERTY(bool localPreview READ localPreview WRITE setLocalPreview NOTIFY urlChanged)
    Q_PROPERTY(bool autoplay MEMBER autoplay_ NOTIFY optionsChanged)
    Q_PROPERTY(bool looping READ looping WRITE setLooping NOTIFY optionsChanged)
    Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY optionsChanged)
    // Where the picture is drawn (a video surface), or null.
    Q_PROPERTY(QObject* videoOutput READ videoOutput WRITE setVideoOutput NOTIFY videoOutputChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(qint64 position READ position NOTIFY progressChanged)
    Q_PROPERTY(qint64 duration READ duration NOTIFY progressChanged)
    // Fractions of the length, 0 … 1.
    Q_PROPERTY(double played READ played NOTIFY progressChanged)
    Q_PROPERTY(double buffered READ buffered NOTIFY progressChanged)
    // The position, " / " and the length.
    Q_PROPERTY(QString timeText READ timeText NOTIFY progressChanged)

public:
    enum class State { Loading, Ready, Failed };
    Q_ENUM(State)

    explicit SocialVideoPlayback(QObject* parent = nullptr);
    ~SocialVideoPlayback() override;

    // Two-digit minutes modulo 60, ":", two-digit seconds; hours are not shown.
    static QString clockText(qint64 milliseconds);

    QString url() const { return url_; }
    void setUrl(const QString& url);
    bool localPreview() const { return localPreview_; }
    void setLocalPreview(bool localPreview);
    bool looping() const { return looping_; }
    void setLooping(bool looping);
    bool muted() const { return muted_; }
    void setMuted(bool muted);
    QObject* videoOutput() const { return videoOutput_; }
    void setVideoOutput(QObject* output);
    State state() const { return state_; }
    bool playing() const;
    qint64 position() const;
    qint64 duration() const;
    double played() const;
    double buffered() const;
    QString timeText() const;

    Q_INVOKABLE void retry();
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void toggleMute() { setMuted(!muted_); }
    // To a fraction of the length.
    Q_INVOKABLE void seek(double fraction);

    void classBegin() override { complete_ = false; }
    void componentComplete() override;

Q_SIGNALS:
    void urlChanged();
    void optionsChanged();
    void videoOutputChanged();
    void stateChanged();
    void playingChanged();
    void progressChanged();

private:
    static QCoro::Task<void> setUp(QPointer<SocialVideoPlayback> self, quint64 attempt);
    void restart();
    void connectPlayer();
    void setState(State state);
    void fail(const QString& error);

    QString url_;
    bool localPreview_ = false;
    bool autoplay_ = false;
    bool looping_ = true;
    bool muted_ = false;
    bool complete_ = true;
    QPointer<QObject> videoOutput_;
    State state_ = State::Loading;
    // Counts the set-ups: a late one sees that it is no longer the current one.
    quint64 attempt_ = 0;
    core::PlaybackPlayer* film_;
};

} // namespace tessaly::features::social
