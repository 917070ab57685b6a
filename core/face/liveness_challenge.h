#pragma once

#include <QString>
#include <array>
#include <chrono>
#include <vector>

namespace tessaly::core {

enum class LivenessMode { hybrid, passiveOnly, activeOnly };
enum class LivenessAction { lookStraight, turnLeft, turnRight, lookUp };

QString livenessModeName(LivenessMode mode);
QString livenessActionName(LivenessAction action);

struct FrameQuality;

// Head pose from the five landmarks, unitless: yaw 0 with the nose midway
// between the eyes (growing toward the image's right eye), pitch 0 with the
// nose 60 % of the way from the eye line to the mouth line.
struct FacePose {
    double yaw = 0;
    double pitch = 0;

    static FacePose fromLandmarks(const double* landmarks, std::size_t count);
    static FacePose fromLandmarks(const std::array<double, 10>& landmarks)
    {
        return fromLandmarks(landmarks.data(), landmarks.size());
    }
    bool isStraight() const;
};

// One run of head poses; good frames held long enough complete each step.
class LivenessChallengeSession {
public:
    using Clock = std::chrono::system_clock;

    static LivenessChallengeSession create(LivenessMode mode);
    // The turn is given instead of drawn.
    static LivenessChallengeSession create(LivenessMode mode, LivenessAction turn, Clock::time_point now);

    // True when this frame completed a step.
    bool updateFrame(const FacePose& pose, const FrameQuality& quality);

    LivenessAction currentAction() const;
    double stepProgress() const;
    double overallProgress() const;
    bool isComplete() const { return completedCount_ >= static_cast<int>(actions_.size()); }

    const QString& id() const { return id_; }
    LivenessMode mode() const { return mode_; }
    const std::vector<LivenessAction>& actions() const { return actions_; }
    int completedCount() const { return completedCount_; }
    int holdFrames() const { return holdFrames_; }
    Clock::time_point startedAt() const { return startedAt_; }
    const std::vector<LivenessAction>& completedActions() const { return completedActions_; }

private:
    int framesPerStep() const;

    QString id_;
    LivenessMode mode_ = LivenessMode::hybrid;
    std::vector<LivenessAction> actions_;
    int completedCount_ = 0;
    int holdFrames_ = 0;
    Clock::time_point startedAt_;
    std::vector<LivenessAction> completedActions_;
};

} // namespace tessaly::core
