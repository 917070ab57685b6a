#pragma once

#include "features/profile/editors/profile_writer.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::profile {

// Makes a picked picture the own avatar: the file's bytes as they are,
// under the file's name.
class AvatarUpload : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool uploading READ uploading NOTIFY uploadingChanged)

public:
    explicit AvatarUpload(QObject* parent = nullptr);

    bool uploading() const { return uploading_; }

    // A cancelled pick does nothing.
    Q_INVOKABLE void pickFromGallery();
    Q_INVOKABLE void takePhoto();
    Q_INVOKABLE void uploadFile(const QString& path);

Q_SIGNALS:
    void uploadingChanged();
    // The upload began.
    void started(const QString& message);
    void succeeded(const QString& message);
    void failed(const QString& message);

private:
    QCoro::Task<void> upload(QByteArray bytes, QString fileName);

    std::shared_ptr<ProfileWriter> writer_;
    bool uploading_ = false;
};

} // namespace tessaly::features::profile
