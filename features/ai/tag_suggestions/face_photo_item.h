#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::ai {

// A decoded photo stretched over the item with rounded corners; the layout
// keeps the photo's aspect ratio.
class FacePhotoItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(qreal radius MEMBER radius_ NOTIFY imageChanged)

public:
    explicit FacePhotoItem(QQuickItem* parent = nullptr);

    QImage image() const { return image_; }
    void setImage(const QImage& image);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void imageChanged();

private:
    QImage image_;
    qreal radius_ = 12;
};

} // namespace tessaly::features::ai
