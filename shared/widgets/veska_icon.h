#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

// One of the app's monochrome icons (icons/<name>.svg) drawn in a colour.
// Icons of one shape, size and colour share one texture per window: a
// painted item would hold an image and a paint engine of its own for each.
class VeskaIcon : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY nameChanged)

public:
    explicit VeskaIcon(QQuickItem* parent = nullptr);

    QString name() const { return name_; }
    void setName(const QString& name);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    bool valid() const { return !svg_.isEmpty(); }

Q_SIGNALS:
    void nameChanged();
    void colorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QString name_;
    QColor color_ = Qt::black;
    QByteArray svg_;
};

} // namespace tessaly::widgets
