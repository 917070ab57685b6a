#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace tessaly::core {

class PlaybackFile;

// The media player of one view over a playback file. The player is made on
// first use, the sound device is opened only for a film that has sound, and
// the file is held for as long as it is the player's source.
class PlaybackPlayer : public QObject {
    Q_OBJECT

public:
    explicit PlaybackPlayer(QObject* parent = nullptr);
    ~PlaybackPlayer() override;

    QMediaPlayer& player();
    bool hasPlayer() const { return player_ != nullptr; }
    bool playing() const;
    // Where the picture is drawn (a VideoOutput or a video sink), or null.
    void setVideoOutput(QObject* output);
    void setMuted(bool muted);
    // Makes the file the player's source, from its start.
    void load(std::shared_ptr<PlaybackFile> file);
    // The user's own file, played where it lies.
    void loadOwnFile(const QString& path);
    bool loaded() const { return loaded_; }
    // Stops, clears the source and lets the file go.
    void release();

private:
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    QPointer<QObject> videoOutput_;
    bool muted_ = false;
    std::shared_ptr<PlaybackFile> file_;
    bool loaded_ = false;
};

} // namespace tessaly::core
