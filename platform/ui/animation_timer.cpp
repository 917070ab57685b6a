/*
 * Runs a QPauseAnimation as a single-shot timer and forwards its finished signal as timeout.
 */
#include "platform/ui/animation_timer.h"

namespace tessaly::platform {

AnimationTimer::AnimationTimer(QObject* parent) : QObject(parent)
{
    connect(&pause_, &QAbstractAnimation::finished, this, &AnimationTimer::timeout);
}

void AnimationTimer::start(std::chrono::milliseconds delay)
{
    // Stopping early emits no finished, so a restart drops the earlier timeout.
    pause_.stop();
    pause_.setDuration(int(delay.count()));
    pause_.start();
}

void AnimationTimer::stop() { pause_.stop(); }

} // namespace tessaly::platform
