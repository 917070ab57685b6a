#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::app {

// For the frames that show screens in place: the text for a screen whose
// feature module could not be loaded, empty for any other screen.
class ScreenLoadFailures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    using QObject::QObject;

    Q_INVOKABLE QString textFor(const QString& screen) const;
};

} // namespace tessaly::app
