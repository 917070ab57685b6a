#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <atomic>
#include <functional>

class QQuickWindow;

namespace tessaly::app {

// Watches a window for the first frame swapped while a list view shows drawn
// rows, and keeps the time since start() when it was swapped: the moment the
// user sees the rows, not the moment the model has them. The render loop may
// swap on its own thread: the list is looked at while the GUI thread waits
// for the frame's synchronisation.
class FirstRowsFrame : public QObject {
    Q_OBJECT
public:
    // The list is looked up on each frame until it is found; rows are its
    // delegates (or, for an item without a content item, its children) whose
    // object name starts with rowPrefix (any, when empty).
    FirstRowsFrame(QQuickWindow& window, std::function<QQuickItem*()> findList, QString rowPrefix = {});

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

    std::function<QQuickItem*()> findList_;
    QString rowPrefix_;
    QPointer<QQuickItem> list_;
    QElapsedTimer clock_;
    std::atomic<bool> started_{false};
    std::atomic<bool> rowsInFrame_{false};
    std::atomic<qint64> swappedNs_{-1};
    qint64 startCpuNs_ = 0;
    std::atomic<qint64> swappedCpuNs_{0};
};

} // namespace tessaly::app
