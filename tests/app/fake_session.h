/*
 * Feeds the session redirect from plain fields, through functions that read them at each call, so
 * a change shows at the next question.
 */
#pragma once

#include "app/session_redirect.h"
#include "platform/state/observable.h"

namespace tessaly::testing {

// A session state and an onboarding flag that a test sets by hand.
struct FakeSession {
    platform::ObservableValue<core::MatrixServiceState> state{core::MatrixServiceState::uninitialized};
    bool loggedIn = false;
    bool seen = false;
    int marked = 0;

    // The functions hold `this`, so the object must outlive them and stay in place.
    app::SessionRedirectSources sources()
    {
        return {
            .state = [this] { return state.value(); },
            .isLoggedIn = [this] { return loggedIn; },
            .hasSeenOnboarding = [this] { return seen; },
            .markOnboardingSeen =
                [this] {
                    // Tells repeated marking from a single one, which `seen` cannot.
                    ++marked;
                    seen = true;
                },
            .defaultHomeserverUrl = [] { return QStringLiteral("https://hs.example"); },
        };
    }
};

} // namespace tessaly::testing
