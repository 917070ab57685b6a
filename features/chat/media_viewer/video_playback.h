#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QMediaPlayer;

namespace tessaly::core {
class PlaybackPlayer;
}

namespace tessaly::features::chat {

// The film of one video message in one view: downloads and decrypts it into
// a playback copy and plays it. A view has one player at most: playing
// again reuses it, and the player and the copy go with the view.
class VideoPlayback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY messageChanged)
    Q_PROPERTY(QString eventId READ eventId WRITE setEventId NOTIFY messageChanged)
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY messageChanged)
    Q_PROPERTY(QString mediaUrl READ mediaUrl WRITE setMediaUrl NOTIFY messageChanged)
    Q_PROPERTY(Surface surface READ surface WRITE setSurface NOTIFY messageChanged)
    // Where the picture is drawn (a video surface), or null.
    Q_PROPERTY(QObject* videoOutput READ videoOutput WRITE setVideoOutput NOTIFY videoOutputChanged)
    // Where saving and sharing tell the user how it went.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)

public:
    enum class State { Idle, Loading, Ready, Failed };
    Q_ENUM(State)
    // The timeline card, or a page of the room media viewer: their texts differ.
    enum class Surface { Bubble, ViewerPage };
    Q_ENUM(Surface)

    explicit VideoPlayback(QObject* parent = nullptr);
    ~VideoPlayback() override;

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    QString eventId() const { return message_.eventId; }
    void setEventId(const QString& eventId);
    QString fileName() const { return message_.filename.value_or(QString()); }
    void setFileName(const QString& fileName);
    QString mediaUrl() const { return message_.mediaUrl.value_or(QString()); }
    void setMediaUrl(const QString& mediaUrl);
    Surface surface() const { return surface_; }
    void setSurface(Surface surface);
    QObject* videoOutput() const { return videoOutput_; }
    void setVideoOutput(QObject* output);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    State state() const { return state_; }
    QString errorText() const { return errorText_; }
    bool playing() const;

    // Starts the film; while a player is ready it plays on (from the start
    // once it ended) instead of starting another.
    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    // The bubble's download and share buttons.
    Q_INVOKABLE void save();
    Q_INVOKABLE void share();

Q_SIGNALS:
    void messageChanged();
    void videoOutputChanged();
    void viewChanged();
    void stateChanged();
    void playingChanged();
    // The film could not be started.
    void failed(const QString& errorText);

private:
    static QCoro::Task<void> start(QPointer<VideoPlayback> self);
    static QCoro::Task<void> runShare(QPointer<VideoPlayback> self);
    QMediaPlayer& player();
    // The reason when no bytes came: the sender's own address is never fetched.
    QString unavailableText() const;
    void setState(State state, const QString& errorText = QString());
    void fail(const QString& errorText);

    QString roomId_;
    core::TimelineMessage message_;
    Surface surface_ = Surface::Bubble;
    QPointer<QObject> videoOutput_;
    QPointer<QQuickItem> view_;
    State state_ = State::Idle;
    QString errorText_;
    core::PlaybackPlayer* film_;
};

} // namespace tessaly::features::chat
