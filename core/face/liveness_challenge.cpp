/*
 * Runs a liveness challenge as a sequence of head poses. FacePose::fromLandmarks reduces five
 * landmarks to yaw and pitch, create lays out the actions for the mode, and updateFrame counts
 * matching frames until the current action is complete. completedCount_ is both the progress and
 * the index of the current action, so frames have to be fed in order, one call each.
 */
#include "core/face/liveness_challenge.h"

#include "core/face/frame_quality.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace tessaly::core {

using namespace Qt::StringLiterals;

QString livenessModeName(LivenessMode mode)
{
    static const QString names[] = {u"hybrid"_s, u"passiveOnly"_s, u"activeOnly"_s};
    // The enum value is the index, so the names must keep the enum's order.
    return names[static_cast<std::size_t>(mode)];
}

QString livenessActionName(LivenessAction action)
{
    static const QString names[] = {u"lookStraight"_s, u"turnLeft"_s, u"turnRight"_s, u"lookUp"_s};
    return names[static_cast<std::size_t>(action)];
}

// The values are x, y pairs: two eyes, the nose, two mouth corners. With eyes at x 100 and 200, a
// nose at 170 gives yaw (0.7 - 0.5) * 2 = 0.4. With eyes at y 100 and mouth at 200, a nose at 145
// gives pitch (0.45 - 0.6) * 2.5 = -0.375.
FacePose FacePose::fromLandmarks(const double* l, std::size_t count)
{
    if (count < 10)
        return {};
    const double dx = l[2] - l[0];
    const double dy = l[3] - l[1];
    if (std::sqrt(dx * dx + dy * dy) <= 0.0001)
        return {};
    FacePose pose;
    if (std::abs(dx) > 0.0001)
        pose.yaw = ((l[4] - l[0]) / dx - 0.5) * 2;
    const double eyes = (l[1] + l[3]) / 2;
    const double mouth = (l[7] + l[9]) / 2;
    const double height = mouth - eyes;
    if (std::abs(height) > 0.0001)
        pose.pitch = ((l[5] - eyes) / height - 0.6) * 2.5;
    return pose;
}

bool FacePose::isStraight() const
{
    // The turns start at a yaw of 0.32, so the band from 0.22 up to there counts as neither
    // straight nor turned.
    return std::abs(yaw) < 0.22 && std::abs(pitch) < 0.25;
}

LivenessChallengeSession LivenessChallengeSession::create(LivenessMode mode)
{
    const auto turn = QRandomGenerator::global()->bounded(2) == 0 ? LivenessAction::turnLeft
                                                                   : LivenessAction::turnRight;
    return create(mode, turn, Clock::now());
}

LivenessChallengeSession LivenessChallengeSession::create(LivenessMode mode, LivenessAction turn,
                                                          Clock::time_point now)
{
    LivenessChallengeSession session;
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    session.id_ = u"liv_"_s + QString::number(millis);
    session.mode_ = mode;
    session.startedAt_ = now;
    const auto opposite = turn == LivenessAction::turnLeft ? LivenessAction::turnRight : LivenessAction::turnLeft;
    switch (mode) {
    case LivenessMode::hybrid:
        session.actions_ = {LivenessAction::lookStraight, turn, LivenessAction::lookStraight};
        break;
    case LivenessMode::passiveOnly:
        session.actions_ = {LivenessAction::lookStraight};
        break;
    case LivenessMode::activeOnly:
        session.actions_ = {LivenessAction::lookStraight, turn, opposite};
        break;
    }
    return session;
}

int LivenessChallengeSession::framesPerStep() const
{
    return mode_ == LivenessMode::passiveOnly ? 5 : 3;
}

// At three frames per step, two matches, a wrong pose and three more matches count 1, 2, 1, 2, 3
// and complete the step on the fifth frame. A frame that fails the quality check sets the count
// back to 0 instead.
bool LivenessChallengeSession::updateFrame(const FacePose& pose, const FrameQuality& quality)
{
    if (isComplete() || !quality.isValid()) {
        holdFrames_ = 0;
        return false;
    }
    bool holds = false;
    // The isComplete() test above keeps this index within the list.
    switch (actions_[static_cast<std::size_t>(completedCount_)]) {
    case LivenessAction::lookStraight:
        holds = pose.isStraight();
        break;
    case LivenessAction::turnLeft:
        holds = pose.yaw > 0.32;
        break;
    case LivenessAction::turnRight:
        holds = pose.yaw < -0.32;
        break;
    case LivenessAction::lookUp:
        holds = pose.pitch < -0.28;
        break;
    }
    if (!holds) {
        // A brief lapse costs one frame, not the whole step.
        holdFrames_ = std::max(0, holdFrames_ - 1);
        return false;
    }
    if (++holdFrames_ < framesPerStep())
        return false;
    // Recorded before the count moves on, because the count is the index of the finished action.
    completedActions_.push_back(actions_[static_cast<std::size_t>(completedCount_)]);
    ++completedCount_;
    holdFrames_ = 0;
    return true;
}

LivenessAction LivenessChallengeSession::currentAction() const
{
    if (actions_.empty())
        return LivenessAction::lookStraight;
    // After the last step the index stays on the last action instead of running past the end.
    return actions_[std::min(static_cast<std::size_t>(completedCount_), actions_.size() - 1)];
}

double LivenessChallengeSession::stepProgress() const
{
    if (isComplete())
        return 1;
    // Three frames in every mode, so the passive step shows full before it ends.
    return std::clamp(holdFrames_ / 3.0, 0.0, 1.0);
}

double LivenessChallengeSession::overallProgress() const
{
    // Also true for an empty action list, so the division below never has a zero divisor.
    if (isComplete())
        return 1;
    return static_cast<double>(completedCount_) / static_cast<double>(actions_.size());
}

} // namespace tessaly::core
