#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

// The avatar placeholder's initials and colour, for the avatar's QML.
class AvatarRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString initials(const QString& name) const;
    Q_INVOKABLE QColor colorFromName(const QString& name) const;
    Q_INVOKABLE QColor initialsColorOn(const QColor& placeholder) const;
};

} // namespace tessaly::widgets
