#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

namespace tessaly::core {
struct FourLanguageText;
}

namespace tessaly::features::qr {

// Handles what the scanner reads, one code at a time: a user opens their
// profile, a sign-in request is refused with its explanation, anything else
// shows an error and scanning resumes.
class QrScannerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The screen's root item; errors go to the nearest snack bar host above it.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    // A code is being handled: the camera stops and further codes are dropped.
    Q_PROPERTY(bool processing READ processing NOTIFY processingChanged)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY textsChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY textsChanged)
    Q_PROPERTY(QString signInTitle READ signInTitle NOTIFY textsChanged)
    Q_PROPERTY(QString signInText READ signInText NOTIFY textsChanged)
    Q_PROPERTY(QString understood READ understood NOTIFY textsChanged)
    Q_PROPERTY(QString noCameraText READ noCameraText NOTIFY textsChanged)
    Q_PROPERTY(QString pickPictureLabel READ pickPictureLabel NOTIFY textsChanged)

public:
    using QObject::QObject;

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    bool processing() const { return processing_; }
    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);

    QString title() const;
    QString hint() const;
    QString signInTitle() const;
    QString signInText() const;
    QString understood() const;
    QString noCameraText() const;
    QString pickPictureLabel() const;

    // A detection: a list of {bytes, text}; only the first code counts.
    Q_INVOKABLE void handleDetect(const QVariantList& barcodes);
    // Reads the code from a picture the user picks in the system's file dialog.
    Q_INVOKABLE void pickPicture();
    // The sign-in explanation was closed: scanning goes on.
    Q_INVOKABLE void resume();

Q_SIGNALS:
    void viewChanged();
    void processingChanged();
    void textsChanged();
    void userFound(const QString& userId);
    void signInRefused();

private:
    QString text(const core::FourLanguageText& label) const;
    void setProcessing(bool processing);
    // The snack bar shows the first text; the diagnostic output gets the error's text form.
    void fail(const QString& shown, const QString& textForm);
    QCoro::Task<void> readPicture(QString path);

    QPointer<QQuickItem> view_;
    bool processing_ = false;
    QString languageCode_ = QStringLiteral("vi");
};

} // namespace tessaly::features::qr
