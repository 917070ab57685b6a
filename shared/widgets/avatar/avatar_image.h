#pragma once

#include "platform/ui/network_image_loader.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

// The picture of an avatar: resolves the avatar reference, fetches it with
// the session's token where the token may go, decodes it at the drawn pixel
// size and paints it cropped to a circle.
class AvatarImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString avatarUrl READ avatarUrl WRITE setAvatarUrl NOTIFY avatarUrlChanged)
    Q_PROPERTY(QString resolvedUrl READ resolvedUrl NOTIFY statusChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // The picture was decoded in memory already when the address was set.
    Q_PROPERTY(bool fromCache READ fromCache NOTIFY statusChanged)
    Q_PROPERTY(int targetSize READ targetSize NOTIFY statusChanged)

public:
    enum Status { None, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit AvatarImage(QQuickItem* parent = nullptr);

    QString avatarUrl() const { return avatarUrl_; }
    void setAvatarUrl(const QString& url);
    QString resolvedUrl() const { return key_.url.toString(); }
    Status status() const { return status_; }
    bool fromCache() const { return fromCache_; }
    int targetSize() const { return key_.targetSize; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void avatarUrlChanged();
    void statusChanged();

protected:
    // The decoded picture, for a subclass that draws it in another shape.
    const QImage& image() const { return image_; }
    // The side, in logical pixels, the picture is decoded for.
    virtual double decodeExtent() const { return width(); }
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    static QCoro::Task<void> fetch(QPointer<AvatarImage> self, platform::NetworkImageKey key,
                                   platform::http::HttpHeaders headers);
    void refresh();
    void settle(Status status, QImage image, bool fromCache);

    QString avatarUrl_;
    platform::NetworkImageKey key_;
    Status status_ = None;
    bool fromCache_ = false;
    QImage image_;
};

} // namespace tessaly::widgets
