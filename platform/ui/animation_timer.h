#pragma once

#include <QObject>
#include <QPauseAnimation>
#include <chrono>

namespace tessaly::platform {

// A one-shot timer on the UI's animation clock rather than the wall clock:
// it keeps step with the view's animations, and a test that drives the
// animation clock drives it too.
class AnimationTimer : public QObject {
    Q_OBJECT
public:
    explicit AnimationTimer(QObject* parent = nullptr);

    void start(std::chrono::milliseconds delay);
    void stop();
    bool isActive() const { return pause_.state() == QAbstractAnimation::Running; }

Q_SIGNALS:
    void timeout();

private:
    QPauseAnimation pause_;
};

} // namespace tessaly::platform
