#pragma once

#include <QObject>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// The chat media sizing rule for the views.
class ChatMediaSizing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // width and height as the message stores them (undefined when missing);
    // a bound of 0 or less bounds nothing.
    Q_INVOKABLE QSizeF displaySize(const QVariant& width, const QVariant& height, qreal maxWidth,
                                   qreal maxHeight) const;
    Q_INVOKABLE int decodeWidth(qreal displayWidth) const;
};

} // namespace tessaly::features::chat
