#pragma once

#include "features/social/utils/social_file_utils.h"

#include <QByteArray>
#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// A photo or video picked for a post: a file of this machine held by its
// path, not read until it is uploaded, or content already in memory (pasted,
// dropped, made by the AI writer).
class PostMediaEntry {
    Q_GADGET
    QML_VALUE_TYPE(postMediaEntry)
    Q_PROPERTY(QString localPath READ localPath CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString mimeType READ mimeType CONSTANT)
    Q_PROPERTY(qint64 size READ size CONSTANT)
    Q_PROPERTY(bool inMemory READ inMemory CONSTANT)
    Q_PROPERTY(QUrl previewUrl READ previewUrl CONSTANT)

public:
    PostMediaEntry() = default;

    // Bytes not read; size as the file system tells it.
    static PostMediaEntry fromLocalFile(const QString& path, qint64 size, QString mimeType)
    {
        PostMediaEntry entry;
        entry.localPath_ = path;
        entry.name_ = QFileInfo(path).fileName();
        entry.mimeType_ = std::move(mimeType);
        entry.size_ = size;
        return entry;
    }
    // Its name stands for its path, as a received file has none.
    static PostMediaEntry fromIncoming(const SocialIncomingFile& file)
    {
        PostMediaEntry entry;
        entry.bytes_ = file.bytes();
        entry.name_ = file.name();
        entry.mimeType_ = file.mimeType();
        entry.size_ = file.size();
        return entry;
    }

    const QString& localPath() const { return localPath_; }
    const QByteArray& bytes() const { return bytes_; }
    const QString& name() const { return name_; }
    const QString& mimeType() const { return mimeType_; }
    qint64 size() const { return size_; }
    bool inMemory() const { return localPath_.isEmpty(); }
    // What a preview shows: the file itself, or its bytes as a data URL.
    QUrl previewUrl() const
    {
        if (!inMemory())
            return QUrl::fromLocalFile(localPath_);
        const QString type = mimeType_.isEmpty() ? QStringLiteral("image/png") : mimeType_;
        return QUrl(QStringLiteral("data:") + type + QStringLiteral(";base64,") + QString::fromLatin1(bytes_.toBase64()));
    }

    bool operator==(const PostMediaEntry&) const = default;

private:
    QString localPath_;
    QByteArray bytes_;
    QString name_;
    QString mimeType_;
    qint64 size_ = 0;
};

} // namespace tessaly::features::social
