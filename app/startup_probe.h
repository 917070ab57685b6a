#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace tessaly::app {

// The start-up benchmark's probe: when TESSALY_ROOMS_DRAWN_REPORT is set,
// the first call of roomListDrawn prints "rooms-drawn epoch-ms=… rss-kib=…"
// (the wall-clock time and the resident memory). The room list calls it once
// its first rows are drawn.
class StartupProbe : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static StartupProbe* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE void roomListDrawn();

private:
    bool reported_ = false;
};

} // namespace tessaly::app
