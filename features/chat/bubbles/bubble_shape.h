#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// A message bubble's background: a rounded box whose four corners may each
// have their own radius, drawn in one pass (the grouped bubbles round their
// joined corners less).
class BubbleShape : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Radii of the top-left, top-right, bottom-left and bottom-right corners.
    Q_PROPERTY(QVariantList corners READ corners WRITE setCorners NOTIFY shapeChanged)
    Q_PROPERTY(QColor fill READ fill WRITE setFill NOTIFY shapeChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY shapeChanged)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY shapeChanged)

public:
    explicit BubbleShape(QQuickItem* parent = nullptr);

    QVariantList corners() const { return corners_; }
    void setCorners(const QVariantList& corners);
    QColor fill() const { return fill_; }
    void setFill(const QColor& fill);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);
    qreal borderWidth() const { return borderWidth_; }
    void setBorderWidth(qreal width);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void shapeChanged();

private:
    qreal radiusAt(int corner) const;
    void changed();

    QVariantList corners_;
    QColor fill_ = Qt::transparent;
    QColor borderColor_ = Qt::transparent;
    qreal borderWidth_ = 0;
};

} // namespace tessaly::features::chat
