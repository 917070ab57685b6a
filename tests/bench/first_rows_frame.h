#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <atomic>

class QQuickWindow;

namespace tessaly::bench {

// Watches a window for the first frame swapped while the list holds drawn
// message rows, and keeps the time since start() when it was swapped. The
// render loop may swap on its own thread: the rows are looked at while the
// GUI thread waits for the frame's synchronisation.
class FirstRowsFrame : public QObject {
    Q_OBJECT
public:
    FirstRowsFrame(QQuickWindow& window, QQuickItem& screen);

    void start();
    bool seen() const { return swappedNs_.load() >= 0; }
    double milliseconds() const { return static_cast<double>(swappedNs_.load()) / 1e6; }
    double millisecondsSinceStart() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }
    // The processor time the whole process spent meanwhile: on a busy machine
    // it moves less than the wall clock does.
    double cpuMilliseconds() const { return static_cast<double>(swappedCpuNs_.load() - startCpuNs_) / 1e6; }

signals:
    void swapped();

private:
    bool listHasRows();

    QQuickItem& screen_;
    QPointer<QQuickItem> list_;
    QElapsedTimer clock_;
    std::atomic<bool> started_{false};
    std::atomic<bool> rowsInFrame_{false};
    std::atomic<qint64> swappedNs_{-1};
    qint64 startCpuNs_ = 0;
    std::atomic<qint64> swappedCpuNs_{0};
};

} // namespace tessaly::bench
