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

public:
    using QObject::QObject;

    bool imagesOnly() const { return imagesOnly_; }
    void setImagesOnly(bool imagesOnly);

    // True when at least one file was handed on.
    Q_INVOKABLE bool takeUrls(const QList<QUrl>& urls);
    // True when the clipboard held a file or a picture to hand on; the field
    // then leaves the paste alone.
    Q_INVOKABLE bool takeClipboard();
    bool takeMimeData(const QMimeData* data, qint64 nowMs);

Q_SIGNALS:
    void imagesOnlyChanged();
    // A list of SocialIncomingFile.
    void filesReceived(const QVariantList& files);

private:
    QList<SocialIncomingFile> localFiles(const QList<QUrl>& urls) const;
    bool deliver(const QList<SocialIncomingFile>& files);

    bool imagesOnly_ = false;
};

} // namespace tessaly::features::social
