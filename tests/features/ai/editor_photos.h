/*
 * Makes photos for editor tests, encodes them to bytes and finds the scene point to click for a
 * slider value.
 */
#pragma once

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPointF>
#include <QQuickItem>

namespace tessaly::features::ai {

// A photo with a gradient, so crops, turns and colours show in its pixels.
inline QImage gradientPhoto(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    {
        // The inner scope ends the painter before the image is returned.
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, width, height);
        gradient.setColorAt(0, QColor(200, 60, 40));
        gradient.setColorAt(1, QColor(40, 90, 210));
        painter.fillRect(image.rect(), gradient);
        // The block marks the top left corner, so a turn or mirroring can be told apart.
        painter.fillRect(QRect(0, 0, width / 4, height / 4), QColor(250, 240, 30));
    }
    return image;
}

inline QByteArray encoded(const QImage& image, const char* format = "JPEG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

// Where a click on the slider's track sets that value.
inline QPointF sliderPoint(QQuickItem* slider, double value)
{
    // The handle's centre travels the available width less one handle. With a range of -1 to 1,
    // the value 0 lands halfway along it.
    const qreal handle = slider->property("handle").value<QQuickItem*>()->width();
    const qreal track = slider->property("availableWidth").toReal() - handle;
    const qreal from = slider->property("from").toReal();
    const qreal to = slider->property("to").toReal();
    return slider->mapToScene(
        {slider->property("leftPadding").toReal() + handle / 2 + track * (value - from) / (to - from),
         slider->height() / 2});
}

} // namespace tessaly::features::ai
