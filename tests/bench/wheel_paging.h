#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <atomic>
#include <functional>

class QQuickWindow;

namespace tessaly::bench {

// Turns a mouse wheel over a list at a reader's fixed rate, away from the
// reader (towards the list's top), until a frame is swapped that shows the
// row the caller names as the last one. Notches the event loop could not
// deliver in time are delivered late, all of them, as a window system queues
// them. A notch that finds the list at its top while more rows are to come
// waits for them: those waits are the pauses.
class WheelPaging : public QObject {
public:
    // What a user's wheel gives when turned briskly; one notch is 120 eighths of a degree.
    static constexpr int kNotchesPerSecond = 20;

    // lastRow: the row that ends the paging once it is drawn in view, or null
    // while it is not made yet or more rows are to come; moreToCome: whether
    // rows may still come above those shown.
    WheelPaging(QQuickWindow& window, QQuickItem& list, std::function<QQuickItem*()> lastRow,
                std::function<bool()> moreToCome);

    void start();
    bool done() const { return doneNs_.load() >= 0; }
    // Since start(), to the frame that showed the last row.
    qint64 milliseconds() const { return doneNs_.load() / 1'000'000; }
    qint64 longestPauseMs() const { return longestPauseMs_; }
    qint64 pausedMs() const { return pausedMs_; }
    int pauses() const { return pauses_; }
    int notches() const { return notches_; }
    // The distance the list moved for each notch that found it free to move.
    double pixelsPerNotch() const;
    // How long the list has neither moved nor waited at the top for rows.
    qint64 stalledMs() const;

private:
    void tick();
    void turnOnce(qint64 dueMs);
    bool atTop() const;
    bool lastRowInView() const;

    QQuickWindow& window_;
    QPointer<QQuickItem> list_;
    std::function<QQuickItem*()> lastRow_;
    std::function<bool()> moreToCome_;
    QTimer ticker_;
    QElapsedTimer clock_;
    QPointer<QQuickItem> target_;
    std::atomic<bool> targetInFrame_{false};
    std::atomic<qint64> doneNs_{-1};
    int notches_ = 0;
    int movingNotches_ = 0;
    double startY_ = 0;
    double lastY_ = 0;
    qint64 lastMoveMs_ = 0;
    qint64 stampBase_ = 0;
    qint64 pauseStartMs_ = -1;
    qint64 longestPauseMs_ = 0;
    qint64 pausedMs_ = 0;
    int pauses_ = 0;
};

} // namespace tessaly::bench
