#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace tessaly::features::chat {

// What the image viewer dialog does to its picture: save, copy and share,
// each on the fields it was opened with. The picture's bytes are the ones
// already in memory; the clipboard takes text only.
class ImageViewerActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString eventId MEMBER eventId_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString roomId MEMBER roomId_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString fileName MEMBER fileName_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl_ NOTIFY fieldsChanged)
    // Where the messages show.
    Q_PROPERTY(QQuickItem* view MEMBER view_ NOTIFY fieldsChanged)

public:
    using Clock = std::function<qint64()>;

    explicit ImageViewerActions(QObject* parent = nullptr);

    // "image_" + milliseconds + ".jpg" without a file name.
    QString savedName() const;
    void setClock(Clock now) { now_ = std::move(now); }

    Q_INVOKABLE void save();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void share();

Q_SIGNALS:
    void fieldsChanged();

private:
    std::optional<QByteArray> bytes() const;
    static QCoro::Task<void> runShare(QPointer<ImageViewerActions> self, QString name);

    QString eventId_;
    QString roomId_;
    QString fileName_;
    QString imageUrl_;
    QPointer<QQuickItem> view_;
    Clock now_;
};

} // namespace tessaly::features::chat
