/*
 * Keeps the card's values for the QML preview and repaints on each real change. Setters ignore
 * equal values, then go through changed(), which notifies bindings and schedules paint(). Encoded
 * pictures are decoded in their setters, so painting works on ready images.
 */
#include "birthday_card_item.h"

#include "features/ai/editor/image_render.h"

#include <QPainter>

namespace tessaly::features::ai {

QImage decodedBackground(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    try {
        return decodeImageBoundedNow(bytes);
    } catch (const ImageRenderError&) {
        // A picture that fails to decode counts as none, so the template's own background is used.
        return {};
    }
}

BirthdayCardItem::BirthdayCardItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void BirthdayCardItem::setTemplateIndex(int index)
{
    // Mapped before comparing: index 9 gives balloons, so on a balloons card it causes no repaint.
    const BirthdayCardTemplate next = birthdayCardTemplateAt(index);
    if (next == card_.cardTemplate)
        return;
    card_.cardTemplate = next;
    changed();
}

void BirthdayCardItem::setRecipientName(const QString& name)
{
    if (name == card_.recipientName)
        return;
    card_.recipientName = name;
    changed();
}

void BirthdayCardItem::setWish(const QString& wish)
{
    if (wish == card_.wish)
        return;
    card_.wish = wish;
    changed();
}

void BirthdayCardItem::setSignature(const QString& signature)
{
    if (signature == card_.signature)
        return;
    card_.signature = signature;
    changed();
}

void BirthdayCardItem::setBackground(const QByteArray& bytes)
{
    if (bytes == background_)
        return;
    // The encoded bytes serve the getter and the comparison above; decoding runs once per change.
    background_ = bytes;
    card_.background = decodedBackground(bytes);
    changed();
}

void BirthdayCardItem::setPicture(const QByteArray& bytes)
{
    if (bytes == picture_)
        return;
    picture_ = bytes;
    pictureImage_ = decodedBackground(bytes);
    changed();
}

void BirthdayCardItem::paint(QPainter* painter)
{
    // Null also when the bytes did not decode, in which case the drawn card appears instead.
    if (!pictureImage_.isNull())
        paintPictureCard(*painter, pictureImage_, width());
    else
        paintBirthdayCard(*painter, card_, width());
}

void BirthdayCardItem::changed()
{
    Q_EMIT cardChanged();
    update();
}

} // namespace tessaly::features::ai
