#pragma once

#include <QObject>
#include <optional>

namespace tessaly::platform {

enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

// The app's foreground state as the windowing system reports it. Unknown
// until the first report after start-up.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    static AppLifecycle& instance();

    std::optional<AppLifecycleState> state() const { return state_; }
    bool isResumed() const { return state_ == AppLifecycleState::resumed; }

    // Fed by the window system; tests feed it directly.
    void report(AppLifecycleState state);
    // Back to unknown, as at start-up, for the next test of the process.
    void forgetForTesting() { state_.reset(); }

Q_SIGNALS:
    void stateChanged(tessaly::platform::AppLifecycleState state);

private:
    AppLifecycle();
    std::optional<AppLifecycleState> state_;
};

} // namespace tessaly::platform
