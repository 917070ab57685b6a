/*
 * Loads, decodes and paints one chat picture. Every change of source or decode width ends in
 * reload(), which takes a new request number and picks the source: a pending upload's bytes,
 * cached bytes, or a download through fetch(). All three lead to decode(), which works on a pool
 * thread and stores the picture back in the item. The coroutines may outlive the item or their
 * request, so after each wait they check both before touching it. settle() is the one place that
 * changes the status and announces it.
 */
#include "features/chat/media/chat_media_image.h"

#include "core/media/pending_media_message.h"
#include "core/services/guarded_zone.h"
#include "features/chat/bubbles/rounded_box.h"
#include "features/chat/media/chat_image_bytes.h"
#include "features/chat/attachments/pending_upload_previews.h"
#include "platform/ui/image_decode.h"

#include <QCoroFuture>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

namespace tessaly::features::chat {
namespace {

// Gives none for a key that is not a local id; otherwise the store is asked by the part after the
// prefix.
std::optional<QByteArray> pendingBytes(const QString& rowKey)
{
    if (!core::PendingMediaMessage::isLocalId(rowKey))
        return std::nullopt;
    return PendingUploadPreviews::instance().bytesFor(rowKey.mid(core::PendingMediaMessage::kLocalIdPrefix.size()));
}

} // namespace

ChatMediaImage::ChatMediaImage(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The four corner radii are MEMBER properties without a setter here, so their change signal is
    // what triggers the repaint.
    connect(this, &ChatMediaImage::appearanceChanged, this, [this] { update(); });
}

void ChatMediaImage::setRoomId(const QString& roomId)
{
    if (roomId_ == roomId)
        return;
    roomId_ = roomId;
    Q_EMIT sourceChanged();
    sourceSet();
}

void ChatMediaImage::setEventId(const QString& eventId)
{
    if (eventId_ == eventId)
        return;
    eventId_ = eventId;
    Q_EMIT sourceChanged();
    sourceSet();
}

void ChatMediaImage::setPendingRowKey(const QString& key)
{
    if (pendingRowKey_ == key)
        return;
    pendingRowKey_ = key;
    // Drops the watch on the store for the old key first, so at most one connection exists and an
    // empty key leaves none.
    disconnect(pendingWatch_);
    // The store drops a job's picture when the job leaves the queue.
    if (!key.isEmpty())
        pendingWatch_ = connect(&PendingUploadPreviews::instance(), &PendingUploadPreviews::changed, this,
                                &ChatMediaImage::sourceSet);
    Q_EMIT sourceChanged();
    sourceSet();
}

void ChatMediaImage::setDecodeWidth(int width)
{
    if (decodeWidth_ == width)
        return;
    decodeWidth_ = width;
    Q_EMIT decodeWidthChanged();
    sourceSet();
}

void ChatMediaImage::setFillMode(FillMode mode)
{
    if (fillMode_ == mode)
        return;
    fillMode_ = mode;
    Q_EMIT appearanceChanged();
}

void ChatMediaImage::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius_, radius))
        return;
    radius_ = radius;
    Q_EMIT appearanceChanged();
}

void ChatMediaImage::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    reload();
}

void ChatMediaImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Drawn wider than decoded: decode again from the cached bytes.
    if (decodeWidth_ <= 0 && status_ == Ready && targetWidth() > image_.width())
        reload();
}

void ChatMediaImage::sourceSet()
{
    // Bindings set their values one by one before the component is complete.
    if (isComponentComplete())
        reload();
}

// A fixed decode width wins; otherwise the item's width is turned into device pixels, so 280 at a
// ratio of 1.5 gives 420. The result is at least 1, even before the item has a width.
int ChatMediaImage::targetWidth() const
{
    if (decodeWidth_ > 0)
        return decodeWidth_;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return std::max(1, int(std::ceil(width() * ratio)));
}

void ChatMediaImage::reload()
{
    // Taken before any branch, so even a reload that ends in None or Error makes results still
    // under way stale.
    const quint64 request = ++request_;
    if (!pendingRowKey_.isEmpty()) {
        const std::optional<QByteArray> bytes = pendingBytes(pendingRowKey_);
        if (!bytes) {
            pendingBytes_.clear();
            image_ = QImage();
            // The same buffer address means the same bytes, because pendingBytes_ keeps its share
            // of the buffer alive. A change in the store that concerns another upload then leaves
            // a Ready picture alone. In any other status a decode must start again, since the new
            // request number has just made the running one stale.
            settle(Error, false);
        } else if (bytes->constData() != pendingBytes_.constData() || status_ != Ready) {
            pendingBytes_ = *bytes;
            settle(Loading, false);
            core::spawn(decode(this, request, *bytes, targetWidth()));
        }
        return;
    }
    if (eventId_.isEmpty()) {
        image_ = QImage();
        settle(None, false);
        return;
    }
    // Bytes at hand skip fetch(), so the loading flag stays false while they are decoded.
    if (const std::optional<QByteArray> bytes = ChatImageBytes::cached(eventId_)) {
        settle(Loading, false);
        core::spawn(decode(this, request, *bytes, targetWidth()));
        return;
    }
    settle(Loading, true);
    core::spawn(fetch(this, request, roomId_, eventId_));
}

QCoro::Task<void> ChatMediaImage::fetch(QPointer<ChatMediaImage> self, quint64 request, QString roomId,
                                        QString eventId)
{
    // The bytes reach the caches even when the item is gone by then.
    const std::optional<QByteArray> bytes = co_await ChatImageBytes::load(roomId, eventId);
    if (!self || self->request_ != request)
        co_return;
    // A failed download also removes the picture of the previous event.
    if (!bytes) {
        self->image_ = QImage();
        self->settle(Error, false);
        co_return;
    }
    // The download is over and only decoding is left; the target width is read now, so a resize
    // during the download counts.
    self->settle(Loading, false);
    co_await decode(self, request, *bytes, self->targetWidth());
}

QCoro::Task<void> ChatMediaImage::decode(QPointer<ChatMediaImage> self, quint64 request, QByteArray bytes, int width)
{
    // The task has its own handle on the bytes and its own width, so it needs nothing from the
    // item.
    QFuture<QImage> decoded = QtConcurrent::run([bytes, width] { return platform::decodeImageAtWidth(bytes, width); });
    QImage image = co_await decoded;
    if (!self || self->request_ != request)
        co_return;
    if (image.isNull()) {
        self->image_ = QImage();
        self->settle(Error, false);
        co_return;
    }
    // Stored before settle(), because statusChanged also announces pictureSize.
    self->image_ = std::move(image);
    self->settle(Ready, false);
}

void ChatMediaImage::settle(Status status, bool loading)
{
    // An unchanged state also skips the repaint. A new picture still gets painted, because Loading
    // is set before each decode and Ready is therefore a change.
    if (status_ == status && loading_ == loading)
        return;
    status_ = status;
    loading_ = loading;
    Q_EMIT statusChanged();
    update();
}

void ChatMediaImage::paint(QPainter* painter)
{
    if (image_.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF box(0, 0, width(), height());
    const auto corner = [this](qreal r) { return r < 0 ? radius_ : r; };
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(roundedBox(box, corner(topLeftRadius_), corner(topRightRadius_), corner(bottomRightRadius_),
                                    corner(bottomLeftRadius_)));
    const double sx = box.width() / image_.width();
    const double sy = box.height() / image_.height();
    // A 400 × 200 picture in a 100 × 100 box has scales 0.25 and 0.5. Cover takes 0.5 and draws
    // 200 × 100 from x = -50, with the overhang clipped; Fit takes 0.25 and draws 100 × 50 from y
    // = 25.
    const double scale = fillMode_ == Cover ? std::max(sx, sy) : std::min(sx, sy);
    const QSizeF drawn(image_.width() * scale, image_.height() * scale);
    const QRectF target(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2, drawn.width(),
                        drawn.height());
    painter->drawImage(target, image_);
}

} // namespace tessaly::features::chat
