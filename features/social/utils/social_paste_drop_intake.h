#pragma once

#include "features/social/utils/social_file_utils.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QMimeData;

namespace tessaly::features::social {

// What a composing surface receives on the desktop: files dropped on it and
// what the clipboard holds when its field pastes. Each reaches the surface
// as one list of SocialIncomingFile: a dropped or copied file under its own
// base name, a copied picture named as inserted content.
class SocialPasteDropIntake : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Takes pictures only and drops everything else without a word.
    Q_PROPERTY(bool imagesOnly READ imagesOnly WRITE setImagesOnly NOTIFY imagesOnlyChanged)
    // The homeserver's upload limit; a larger file is refused by its size,
    // unread. Below 0 (the default) while none is known: the social
    // surfaces' own cap holds then.
    Q_PROPERTY(double limitBytes READ limitBytesNumber WRITE setLimitBytesNumber NOTIFY limitBytesChanged)

public:
    using QObject::QObject;

    bool imagesOnly() const { return imagesOnly_; }
    void setImagesOnly(bool imagesOnly);
    qint64 limitBytes() const { return limitBytes_; }
    void setLimitBytes(qint64 limitBytes);
    // QML numbers: it has no 64-bit integers.
    double limitBytesNumber() const { return double(limitBytes()); }
    void setLimitBytesNumber(double limitBytes) { setLimitBytes(qint64(limitBytes)); }

    // True when at least one file was handed on or refused.
    Q_INVOKABLE bool takeUrls(const QList<QUrl>& urls);
    // True when the clipboard held a file or a picture to hand on; the field
    // then leaves the paste alone.
    Q_INVOKABLE bool takeClipboard();
    bool takeMimeData(const QMimeData* data, qint64 nowMs);

Q_SIGNALS:
    void imagesOnlyChanged();
    void limitBytesChanged();
    // A list of SocialIncomingFile.
    void filesReceived(const QVariantList& files);
    // "<name>: Tệp quá lớn so với giới hạn của máy chủ", once per file left out.
    void fileRefused(const QString& text);

private:
    QList<SocialIncomingFile> localFiles(const QList<QUrl>& urls, int& refusedCount);
    bool overLimit(qint64 size) const;
    void refuse(const QString& name);
    bool deliver(const QList<SocialIncomingFile>& files);

    bool imagesOnly_ = false;
    qint64 limitBytes_ = -1;
};

} // namespace tessaly::features::social
