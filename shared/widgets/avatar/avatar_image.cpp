/*
 * Drives the avatar picture from address to pixels. Changes of address, size, scene, pixel ratio
 * or session all lead to refresh(), which builds a cache key and either settles at once or starts
 * a coroutine that settles later. The stored key is both the guard against repeated work and the
 * mark by which a late result is recognised as outdated. Status, picture and cache flag change
 * together in settle(), so they stay in step.
 */
#include "shared/widgets/avatar/avatar_image.h"

#include "core/matrix/matrix_service.h"
#include "core/services/guarded_zone.h"
#include "shared/widgets/avatar/veska_avatar.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

namespace tessaly::widgets {

AvatarImage::AvatarImage(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The address and its token follow the session.
    connect(&core::MatrixService::instance(), &core::MatrixService::stateChanged, this, &AvatarImage::refresh);
}

void AvatarImage::setAvatarUrl(const QString& url)
{
    if (avatarUrl_ == url)
        return;
    avatarUrl_ = url;
    Q_EMIT avatarUrlChanged();
    refresh();
}

void AvatarImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A move alone keeps the decoded size.
    if (newGeometry.size() != oldGeometry.size())
        refresh();
}

void AvatarImage::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        refresh();
}

void AvatarImage::refresh()
{
    const auto resolved = VeskaAvatar::resolveSessionAvatarUrl(avatarUrl_);
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const platform::NetworkImageKey key{resolved ? QUrl(*resolved) : QUrl(), VeskaAvatar::targetSize(decodeExtent(), ratio),
                                        core::MatrixService::instance().userId().value_or(QString())};
    // An equal key means the picture is loading, shown or failed already; only None goes on from
    // here.
    if (key == key_ && status_ != None)
        return;
    // Stored before settle(), because statusChanged also announces resolvedUrl and targetSize,
    // which read this key.
    key_ = key;
    // Nothing is fetched before the drawn size is known.
    if (!resolved || resolved->isEmpty() || width() <= 0) {
        settle(None, {}, false);
        return;
    }
    auto& loader = platform::NetworkImageLoader::instance();
    if (auto image = loader.cached(key)) {
        settle(Ready, *image, true);
        return;
    }
    settle(Loading, {}, false);
    core::spawn(fetch(this, key, VeskaAvatar::sessionAuthHeaders(*resolved).value_or(platform::http::HttpHeaders{})));
}

// Static, with a weak pointer, since the item can be destroyed while the load is awaited; self is
// used only after the check that follows the wait. A load that throws becomes a null image and so
// ends in the Error status.
QCoro::Task<void> AvatarImage::fetch(QPointer<AvatarImage> self, platform::NetworkImageKey key,
                                     platform::http::HttpHeaders headers)
{
    QImage image;
    try {
        image = co_await platform::NetworkImageLoader::instance().load(key, std::move(headers));
    } catch (const std::exception&) {
        image = QImage();
    }
    // A newer address or size has taken over meanwhile.
    if (!self || self->key_ != key)
        co_return;
    if (image.isNull())
        self->settle(Error, {}, false);
    else
        self->settle(Ready, std::move(image), false);
}

void AvatarImage::settle(Status status, QImage image, bool fromCache)
{
    status_ = status;
    image_ = std::move(image);
    fromCache_ = fromCache;
    Q_EMIT statusChanged();
    update();
}

void AvatarImage::paint(QPainter* painter)
{
    if (image_.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF box(0, 0, width(), height());
    QPainterPath circle;
    circle.addEllipse(box);
    painter->setClipPath(circle);
    // Cover the circle: the shorter side fills it, the longer is cut centred.
    const double scale = std::max(box.width() / image_.width(), box.height() / image_.height());
    // A 200 by 100 picture in a 50 by 50 box gets scale 0.5 and is drawn 100 by 50 from x = -25,
    // so 25 units fall outside on each side.
    const QSizeF drawn(image_.width() * scale, image_.height() * scale);
    const QRectF target(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2, drawn.width(),
                        drawn.height());
    painter->drawImage(target, image_);
}

} // namespace tessaly::widgets
