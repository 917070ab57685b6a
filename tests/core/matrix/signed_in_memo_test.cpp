/*
 * Checks a memo that keeps a single value with its key, hands it out for that key alone and drops
 * it when the session it was built on signs out.
 */
#include "core/matrix/signed_in_memo.h"

#include <QString>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

TEST(SignedInMemoTest, AnswersOnlyItsKeyAndForgetsEverythingAtSignOut)
{
    MatrixService& session = MatrixService::instance();
    SignedInMemo<QString, QString> memo(session);
    EXPECT_EQ(memo.find("!room"), nullptr) << "nothing kept yet";
    EXPECT_EQ(memo.remember("!room", "members of !room"), "members of !room");
    ASSERT_NE(memo.find("!room"), nullptr);
    EXPECT_EQ(*memo.find("!room"), "members of !room");
    EXPECT_EQ(memo.find("!other"), nullptr);
    memo.remember("!other", "members of !other");
    EXPECT_EQ(memo.find("!room"), nullptr) << "one value at a time";

    // The state is set directly on the shared service and the memo is not called, so it has to
    // learn of the sign-out from the session itself.
    session._setState(MatrixServiceState::loggedOut);
    EXPECT_EQ(memo.find("!other"), nullptr) << "nothing of the account outlives its sign-out";
}

} // namespace
} // namespace tessaly::core
