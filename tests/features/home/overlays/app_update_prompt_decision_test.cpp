/*
 * Checks the pure decision between no prompt, card and modal from an update state, a time and a
 * call flag, with no window, server or real clock involved.
 */
#include "features/home/overlays/app_update_prompt_controller.h"

#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using Prompt = AppUpdatePromptController::Prompt;

// A fixed time passed in as now, so snoozes are compared with it and not with the clock of the
// machine.
const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 0));

// With snoozed given, that build is snoozed until an hour after kNow; without it both snooze
// fields stay unset.
core::AppUpdateState stateFor(qint64 build, qint64 minimum, std::optional<qint64> snoozed = std::nullopt)
{
    core::AppUpdateState state;
    core::PlatformReleaseInfo release;
    release.version = QStringLiteral("1.0.2");
    release.buildCode = build;
    release.minSupportedBuild = minimum;
    state.latestRelease = release;
    if (snoozed) {
        state.snoozedBuildCode = snoozed;
        state.snoozedUntil = kNow.addSecs(3600);
    }
    return state;
}

TEST(AppUpdatePromptDecisionTest, ACallHoldsBackEveryPromptAndASnoozeOnlyTheCardOfItsBuild)
{
    // The cases turn on an installed build of 129. Release 130 with minimum 1 is newer but
    // optional, so a card; minimum 130 lies above 129, so a modal. A snooze of 130 hides the card
    // of 130, not that of 131 and not a modal.
    const struct {
        const char* name;
        core::AppUpdateState state;
        bool inCall;
        Prompt prompt;
    } cases[] = {
        {"no release", core::AppUpdateState{}, false, Prompt::None},
        {"same build", stateFor(129, 1), false, Prompt::None},
        {"optional", stateFor(130, 1), false, Prompt::Card},
        {"mandatory", stateFor(130, 130), false, Prompt::Modal},
        {"optional in a call", stateFor(130, 1), true, Prompt::None},
        {"mandatory in a call", stateFor(130, 130), true, Prompt::None},
        {"snoozed", stateFor(130, 1, 130), false, Prompt::None},
        {"snoozed another build", stateFor(131, 1, 130), false, Prompt::Card},
        {"mandatory snoozed", stateFor(130, 130, 130), false, Prompt::Modal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppUpdatePromptController::decide(c.state, kNow, c.inCall), c.prompt);
    }
    // The time is exactly the end of the snooze, kNow plus 3600 seconds, which pins the boundary:
    // at its end the snooze no longer holds.
    EXPECT_EQ(AppUpdatePromptController::decide(stateFor(130, 1, 130), kNow.addSecs(3600), false), Prompt::Card)
        << "the snooze has run out";
}

} // namespace
} // namespace tessaly::features::home
