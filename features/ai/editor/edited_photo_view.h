#pragma once

#include "features/ai/editor/preview_renderer.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::ai {

// The photo as the editor shows it: turned, mirrored and coloured, and
// either whole (under the crop frame) or only its cropped part, stretched
// over the item. The editor lays it out with contentAspect.
class EditedPhotoView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool cropped MEMBER cropped_ WRITE setCropped NOTIFY changed)
    // Width / height of what is shown.
    Q_PROPERTY(qreal contentAspect READ contentAspect NOTIFY changed)

public:
    explicit EditedPhotoView(QQuickItem* parent = nullptr);

    void setPhoto(const QImage& photo);
    void setAdjustments(const ImageAdjustments& adjustments);
    void setCropped(bool cropped);
    qreal contentAspect() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    std::optional<PreviewRenderer> renderer_;
    QImage shown_;
    QSizeF photoSize_;
    ImageAdjustments adjustments_;
    bool cropped_ = true;
};

} // namespace tessaly::features::ai
