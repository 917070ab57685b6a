#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QVariantAnimation>

namespace tessaly::testing {

// Takes over the UI's animation clock while it lives: animations, QML timers
// and AnimationTimer move only when the test advances the clock.
class ManualAnimationDriver : public QAnimationDriver {
public:
    ManualAnimationDriver()
    {
        install();
        // While a plain animation runs, Qt neither hands pauses to a wall-clock
        // timer nor restarts its clock at zero when the last animation ends.
        keepAlive_.setStartValue(0.0);
        keepAlive_.setEndValue(1.0);
        keepAlive_.setDuration(1000);
        keepAlive_.setLoopCount(-1);
        keepAlive_.start();
        QCoreApplication::processEvents();
        // Wall time that passed since the clock last ticked goes here, before
        // anything the test starts can be credited with it.
        advance();
    }
    ~ManualAnimationDriver() override
    {
        keepAlive_.stop();
        uninstall();
    }

    qint64 elapsed() const override { return elapsed_; }

    // Moves the clock in frame-sized steps. What was started before a step
    // joins the clock first, so a 1,800 ms timer fires exactly 1,800 ms on.
    void advanceBy(qint64 ms)
    {
        const qint64 end = elapsed_ + ms;
        while (elapsed_ < end) {
            QCoreApplication::processEvents();
            elapsed_ = std::min(end, elapsed_ + 16);
            advance();
        }
        QCoreApplication::processEvents();
    }

private:
    qint64 elapsed_ = 0;
    QVariantAnimation keepAlive_;
};

} // namespace tessaly::testing
