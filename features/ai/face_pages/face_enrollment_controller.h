#pragma once

#include "features/ai/face_pages/face_enrollment_inputs.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::ai {

// The enrolment page's photos (encoded bytes, in the order chosen, at most
// five) and their computation into face templates on the device. Nothing is
// stored: the photos go with the page.
class FaceEnrollmentController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The photos' thumbnails as image addresses, in order.
    Q_PROPERTY(QStringList thumbnails READ thumbnails NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The error box's text; empty when none is shown.
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    static constexpr int kMaxPhotos = 5;

    explicit FaceEnrollmentController(QObject* parent = nullptr);

    static void setInputs(FaceEnrollmentInputs inputs);

    QStringList thumbnails() const { return thumbnails_; }
    int count() const { return int(photos_.size()); }
    bool canAdd() const { return !busy_ && count() < kMaxPhotos; }
    bool busy() const { return busy_; }
    QString error() const { return error_; }

    Q_INVOKABLE void takePhoto();
    // The file selector, else the image picker.
    Q_INVOKABLE void addFromGallery();
    Q_INVOKABLE void removePhoto(int index);
    // Nothing without a signed-in user.
    Q_INVOKABLE void compute();

    // What the invokables run; tests await them.
    QCoro::Task<void> takePhotoTask();
    QCoro::Task<void> addFromGalleryTask();
    QCoro::Task<void> computeTask();

Q_SIGNALS:
    void changed();
    // A list of lists of 128 numbers, one per photo (see faceTemplatesOfList).
    void enrolled(const QVariant& templates);

private:
    // Appends while fewer than five are chosen; false once full.
    bool append(const QByteArray& bytes);
    // What the file selector gave: files, nothing chosen, or no selector.
    enum class Selection { chosen, cancelled, failed };
    Selection appendFromFileSelector();
    QCoro::Task<void> appendFromImagePicker();
    void setError(QString error);

    QList<QByteArray> photos_;
    QStringList thumbnails_;
    bool busy_ = false;
    QString error_;
};

} // namespace tessaly::features::ai
