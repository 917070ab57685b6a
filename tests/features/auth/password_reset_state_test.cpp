/*
 * Checks the password reset state as a plain value: how it is built from a server response or an
 * error code, when it counts as complete, and how it moves to the next send attempt. No server or
 * view is involved.
 */
#include "features/auth/logic/password_reset_state.h"

#include <gtest/gtest.h>

namespace tessaly::features::auth {
namespace {

const QUrl kHomeserver(QStringLiteral("https://hs.example"));

TEST(PasswordResetStateTest, AResponseGivesACompleteStateWithEveryField)
{
    const auto state = PasswordResetState::fromResponse(QStringLiteral("secret"), kHomeserver, 3, QStringLiteral("sid-1"));
    EXPECT_EQ(state.mode, PasswordResetMode::emailSent);
    EXPECT_EQ(state.homeserverUrl, kHomeserver);
    EXPECT_EQ(state.sid, QStringLiteral("sid-1"));
    EXPECT_EQ(state.clientSecret, QStringLiteral("secret"));
    EXPECT_EQ(state.sendAttempt, 3);
    EXPECT_TRUE(state.isComplete());
}

TEST(PasswordResetStateTest, OnlyAnUnknownAddressCountsAsUnavailable)
{
    // Maps error codes to modes. The last row has a null code, as when an answer names no error,
    // and must land in the general failure.
    const std::vector<std::pair<QString, PasswordResetMode>> cases{
        {QStringLiteral("M_THREEPID_NOT_FOUND"), PasswordResetMode::emailUnavailable},
        {QStringLiteral("M_LIMIT_EXCEEDED"), PasswordResetMode::failed},
        {QStringLiteral("M_UNKNOWN"), PasswordResetMode::failed},
        {QString(), PasswordResetMode::failed},
    };
    for (const auto& [errcode, mode] : cases) {
        const auto state = PasswordResetState::fromRequestTokenError(errcode);
        EXPECT_EQ(state.mode, mode) << errcode.toStdString();
        // A failed state carries none of the three optional values, so nothing from it can be
        // reused for a later step.
        EXPECT_FALSE(state.homeserverUrl || state.sid || state.clientSecret) << errcode.toStdString();
        EXPECT_EQ(state.sendAttempt, 0);
        EXPECT_FALSE(state.isComplete());
    }
}

TEST(PasswordResetStateTest, TheNextSendAttemptMovesOnOnlyForACompleteState)
{
    const auto sent = PasswordResetState::fromResponse(QStringLiteral("secret"), kHomeserver, 1, QStringLiteral("sid-1"));
    // Only the counter moves, from 1 to 2 and then to 3; secret and sid stay the same, so the
    // attempts belong to one reset.
    const auto next = sent.nextSendAttempt();
    EXPECT_EQ(next.sendAttempt, 2);
    EXPECT_EQ(next.clientSecret, sent.clientSecret);
    EXPECT_EQ(next.sid, sent.sid);
    EXPECT_EQ(next.nextSendAttempt().sendAttempt, 3);

    // A copy of a complete state that lacks just the sid, which is enough to make it incomplete.
    PasswordResetState withoutSid = sent;
    withoutSid.sid.reset();
    const std::vector<PasswordResetState> incomplete{PasswordResetState::fromRequestTokenError(QStringLiteral("M_X")),
                                                     withoutSid};
    for (const auto& state : incomplete) {
        EXPECT_FALSE(state.isComplete());
        // Compares the entire state: the copy without a sid stays at attempt 1, and the failed
        // state stays at 0.
        EXPECT_EQ(state.nextSendAttempt(), state);
    }
}

} // namespace
} // namespace tessaly::features::auth
