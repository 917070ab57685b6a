#pragma once

#include "features/ai/editor/crop_drag.h"

#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::ai {

// The crop frame over the oriented photo. It keeps no crop of its own: each
// drag step reports the new crop through cropEdited, and the editor sets it back.
class ImageCropOverlay : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Fractions of the overlay's width and height: x, y, width, height.
    Q_PROPERTY(QRectF crop READ crop WRITE setCrop NOTIFY cropChanged)
    Q_PROPERTY(qreal imageAspect MEMBER imageAspect_ NOTIFY imageAspectChanged)
    // 0 for a free crop, else the pixel aspect the crop keeps.
    Q_PROPERTY(qreal lockedAspect MEMBER lockedAspect_ NOTIFY lockedAspectChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)

public:
    explicit ImageCropOverlay(QQuickItem* parent = nullptr);

    QRectF crop() const;
    void setCrop(const QRectF& crop);
    bool dragging() const { return mode_ != CropDragMode::none; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void cropChanged();
    void imageAspectChanged();
    void lockedAspectChanged();
    void draggingChanged();
    void cropEdited(QRectF crop);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    void setMode(CropDragMode mode);

    NormalizedCrop crop_;
    qreal imageAspect_ = 1;
    qreal lockedAspect_ = 0;
    CropDragMode mode_ = CropDragMode::none;
    QPointF last_;
};

} // namespace tessaly::features::ai
