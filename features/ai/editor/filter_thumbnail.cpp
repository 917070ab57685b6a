/*
 * Paints a small square preview of the editor's photo under one colour preset. A change of editor,
 * photo, preset or item size leads to refresh, which rebuilds the cached tile and schedules a
 * repaint. paint only draws that cache, clipped to rounded corners.
 */
#include "features/ai/editor/filter_thumbnail.h"

#include "features/ai/editor/image_render.h"
#include "features/ai/editor/media_editor_controller.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <cmath>

namespace tessaly::features::ai {
namespace {

constexpr qreal kCornerRadius = 10;

} // namespace

FilterThumbnail::FilterThumbnail(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &QQuickItem::widthChanged, this, &FilterThumbnail::refresh);
    connect(this, &QQuickItem::heightChanged, this, &FilterThumbnail::refresh);
}

void FilterThumbnail::setEditor(MediaEditorController* editor)
{
    if (editor_ == editor)
        return;
    // Without this, photo changes in the former editor would still refresh the tile.
    if (editor_)
        disconnect(editor_, nullptr, this, nullptr);
    editor_ = editor;
    if (editor_)
        connect(editor_, &MediaEditorController::photoChanged, this, &FilterThumbnail::refresh);
    refresh();
    Q_EMIT editorChanged();
}

void FilterThumbnail::setPreset(int preset)
{
    // Out-of-range numbers are ignored without a signal, as tile casts the value straight to the
    // enum.
    if (preset_ == preset || preset < 0 || preset >= int(kImageFilterPresetCount))
        return;
    preset_ = preset;
    refresh();
    Q_EMIT presetChanged();
}

QImage FilterThumbnail::tile(int edge) const
{
    if (!editor_ || !editor_->hasPhoto() || edge < 1)
        return {};
    const QImage& photo = editor_->photo();
    // The centred square, scaled down before it is coloured.
    const int side = std::min(photo.width(), photo.height());
    // A 4000 by 3000 photo gives side 3000 and a square starting at (500, 0).
    const QRect square((photo.width() - side) / 2, (photo.height() - side) / 2, side, side);
    const QImage small =
        photo.copy(square).scaled(edge, edge, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return withColorMatrix(small, presetColorMatrix(ImageFilterPreset(preset_)));
}

void FilterThumbnail::refresh()
{
    // Renders in device pixels to stay sharp: a 72 unit tile at ratio 2 is 144 pixels wide.
    // Outside a window the ratio counts as 1.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    shown_ = tile(int(std::lround(std::max(width(), height()) * ratio)));
    update();
}

void FilterThumbnail::paint(QPainter* painter)
{
    if (shown_.isNull())
        return;
    painter->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), size());
    QPainterPath rounded;
    rounded.addRoundedRect(box, kCornerRadius, kCornerRadius);
    // The clip affects only later drawing, so it must precede drawImage.
    painter->setClipPath(rounded);
    painter->drawImage(box, shown_);
}

} // namespace tessaly::features::ai
