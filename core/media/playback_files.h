#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace tessaly::core {

// A decrypted film as a plain file, for the media player, which reads only
// files. The file goes when the last holder lets go of it.
class PlaybackFile {
public:
    PlaybackFile(const PlaybackFile&) = delete;
    PlaybackFile& operator=(const PlaybackFile&) = delete;
    ~PlaybackFile();

    const QString& path() const { return path_; }

private:
    friend class PlaybackFiles;
    explicit PlaybackFile(QString path) : path_(std::move(path)) {}

    QString path_;
};

// The plain copies of films being played, in a folder of this user's only
// ("veska_video_playback" in the temporary folder). A copy is named by the
// SHA-256 of its content, so different films never share a path and views
// of the same film share one file; nothing of the sender's file name but a
// known film extension reaches the name. Everything left goes when the app
// quits.
class PlaybackFiles {
public:
    PlaybackFiles() = delete;

    static const QString kFolderName;

    // The name's extension in lower case when it is a known film type, else "mp4".
    static QString extensionFor(const QString& fileName);
    // "vid_", the content's SHA-256 in hexadecimal, "." and the extension.
    static QString fileNameFor(const QByteArray& bytes, const QString& fileName);
    // The copy of these bytes, written unless a holder already has it.
    // Raises when the folder or the file cannot be written.
    static std::shared_ptr<PlaybackFile> hold(const QByteArray& bytes, const QString& fileName);
    // Deletes the folder with every copy in it.
    static void removeAll();
};

} // namespace tessaly::core
