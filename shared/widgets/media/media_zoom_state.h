#pragma once

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

// The zoom and pan of a picture: a point p of the picture is drawn at
// scale × p + offset. Steps by button, key or wheel go by 1.3 about the
// picture's top-left corner; gestures stay within the limits.
class MediaZoomState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double scale READ scale NOTIFY changed)
    Q_PROPERTY(double offsetX READ offsetX NOTIFY changed)
    Q_PROPERTY(double offsetY READ offsetY NOTIFY changed)
    // Above 1.01: the picture counts as zoomed.
    Q_PROPERTY(bool zoomed READ zoomed NOTIFY zoomedChanged)
    Q_PROPERTY(double minimumScale MEMBER minimumScale_ NOTIFY limitsChanged)
    Q_PROPERTY(double maximumScale MEMBER maximumScale_ NOTIFY limitsChanged)

public:
    static constexpr double kStep = 1.3;
    static constexpr double kStepInLimit = 5.0;
    static constexpr double kStepOutLimit = 0.6;
    static constexpr double kDoubleTapScale = 2.5;
    static constexpr double kZoomedAbove = 1.01;
    static constexpr double kWheelNotch = 1.2;

    explicit MediaZoomState(QObject* parent = nullptr);

    double scale() const { return scale_; }
    double offsetX() const { return offset_.x(); }
    double offsetY() const { return offset_.y(); }
    bool zoomed() const { return scale_ > kZoomedAbove; }

    // Nothing from a scale of 5.0 or more; the step itself is not limited.
    Q_INVOKABLE void zoomIn();
    // Nothing from a scale of 0.6 or less.
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void reset();
    // Unzoomed: 2.5 times with the tapped point kept in place; zoomed: back to 1:1.
    Q_INVOKABLE void toggleAt(double x, double y);
    // A pinch step by factor about a point of the area, within the limits.
    Q_INVOKABLE void scaleAbout(double factor, double x, double y);
    // A wheel turn about a point, 1.2 times a notch (an angle of 120), within the limits.
    Q_INVOKABLE void wheelAbout(double angle, double x, double y);
    Q_INVOKABLE void panBy(double dx, double dy);
    // Where a point of the picture is drawn.
    Q_INVOKABLE QPointF map(double x, double y) const;

Q_SIGNALS:
    void changed();
    void zoomedChanged();
    void limitsChanged();

private:
    void set(double scale, QPointF offset);

    double scale_ = 1.0;
    QPointF offset_;
    double minimumScale_ = 0.8;
    double maximumScale_ = 5.0;
};

} // namespace tessaly::widgets
