#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// The picture of a chat media message, decrypted in memory and never written
// out: found by room id and event id through ChatImageBytes, decoded off the
// UI thread at `decodeWidth` pixels and painted fitted or cropped inside
// rounded corners. A queued upload's local picture is shown by its pending
// row key instead. The decoded picture lives only as long as the item; a
// new event keeps the old picture on screen until the new one is decoded.
class ChatMediaImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY sourceChanged)
    Q_PROPERTY(QString eventId READ eventId WRITE setEventId NOTIFY sourceChanged)
    Q_PROPERTY(QString pendingRowKey READ pendingRowKey WRITE setPendingRowKey NOTIFY sourceChanged)
    // Pixels; 0 decodes at the drawn width.
    Q_PROPERTY(int decodeWidth READ decodeWidth WRITE setDecodeWidth NOTIFY decodeWidthChanged)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY appearanceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY appearanceChanged)
    // -1 takes `radius`.
    Q_PROPERTY(qreal topLeftRadius MEMBER topLeftRadius_ NOTIFY appearanceChanged)
    Q_PROPERTY(qreal topRightRadius MEMBER topRightRadius_ NOTIFY appearanceChanged)
    Q_PROPERTY(qreal bottomLeftRadius MEMBER bottomLeftRadius_ NOTIFY appearanceChanged)
    Q_PROPERTY(qreal bottomRightRadius MEMBER bottomRightRadius_ NOTIFY appearanceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // The bytes are being fetched (not only decoded).
    Q_PROPERTY(bool loading READ loading NOTIFY statusChanged)
    // The decoded picture's pixel size.
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY statusChanged)

public:
    enum FillMode { Fit, Cover };
    Q_ENUM(FillMode)
    // Error: no bytes, or bytes that are not a picture.
    enum Status { None, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit ChatMediaImage(QQuickItem* parent = nullptr);

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    QString eventId() const { return eventId_; }
    void setEventId(const QString& eventId);
    QString pendingRowKey() const { return pendingRowKey_; }
    void setPendingRowKey(const QString& key);
    int decodeWidth() const { return decodeWidth_; }
    void setDecodeWidth(int width);
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode mode);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    Status status() const { return status_; }
    bool loading() const { return loading_; }
    QSize pictureSize() const { return image_.size(); }

    // Looks again in the caches and downloads what is missing.
    Q_INVOKABLE void reload();

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void sourceChanged();
    void decodeWidthChanged();
    void appearanceChanged();
    void statusChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    static QCoro::Task<void> fetch(QPointer<ChatMediaImage> self, quint64 request, QString roomId, QString eventId);
    static QCoro::Task<void> decode(QPointer<ChatMediaImage> self, quint64 request, QByteArray bytes, int width);
    void sourceSet();
    int targetWidth() const;
    void settle(Status status, bool loading);

    QString roomId_;
    QString eventId_;
    QString pendingRowKey_;
    int decodeWidth_ = 0;
    FillMode fillMode_ = Fit;
    qreal radius_ = 0;
    qreal topLeftRadius_ = -1;
    qreal topRightRadius_ = -1;
    qreal bottomLeftRadius_ = -1;
    qreal bottomRightRadius_ = -1;
    Status status_ = None;
    bool loading_ = false;
    // Raised by every new source: late results of an older one are dropped.
    quint64 request_ = 0;
    QImage image_;
    // The queued upload's bytes last decoded, shared with the store.
    QByteArray pendingBytes_;
    QMetaObject::Connection pendingWatch_;
};

} // namespace tessaly::features::chat
