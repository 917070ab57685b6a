#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QAbstractItemModel;
class QJSEngine;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace tessaly::app {

class FirstRowsFrame;

// What the user sees of the start-up. The room list hands its list view over
// once it has rows; the probe then waits for the frame that draws them, and
// for the list to stop changing. Each moment goes to the start-up trace and,
// with TESSALY_ROOMS_DRAWN_REPORT set, to standard output for the benchmark:
// "rooms-drawn epoch-ms=… rss-kib=…", then "rooms-settled epoch-ms=… rss-kib=…"
// with the time of the list's last change and the memory once it is quiet.
class StartupProbe : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The list counts as settled after this long without a change.
    static constexpr int kSettledQuietMs = 2000;

    StartupProbe();
    ~StartupProbe() override;

    static StartupProbe* create(QQmlEngine*, QJSEngine*);
    // Traces the window's first frame.
    static void traceFirstFrame(QQuickWindow& window);

    // Only the first list counts.
    Q_INVOKABLE void watchRoomList(QQuickItem* list);

private:
    void reportDrawn();
    void noteChange();
    void reportSettled();

    bool watching_ = false;
    std::unique_ptr<FirstRowsFrame> frame_;
    QPointer<QAbstractItemModel> model_;
    QTimer quiet_;
    // Wall-clock times; the trace's times since the process started follow from processStartEpochMs_.
    qint64 startEpochMs_ = 0;
    qint64 processStartEpochMs_ = 0;
    qint64 lastChangeEpochMs_ = 0;
};

} // namespace tessaly::app
