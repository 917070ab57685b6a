#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace tessaly::core {

// A folder of the temporary folder that only this user can read (0700), for
// decrypted copies of media.
class PrivateFolder {
public:
    explicit PrivateFolder(QString name);

    // Created when missing. Raises when the name is taken by anything else:
    // a link, a file or another user's folder.
    QString path() const;
    // Opens for writing a file that must not exist yet, readable by this user
    // only (0600); raises when it cannot.
    static std::unique_ptr<QFile> createNewFile(const QString& filePath);
    // Writes bytes to such a new file; raises and leaves nothing behind on failure.
    static void writeNewFile(const QString& filePath, const QByteArray& bytes);
    // Deletes one file when it lies directly in the folder; anything else is left alone.
    void removeFile(const QString& filePath) const;
    // Deletes the folder with everything in it; a link or a folder of another
    // user in its place is left alone.
    void removeAll() const;

private:
    QString location() const;

    QString name_;
};

} // namespace tessaly::core
