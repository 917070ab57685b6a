/*
 * Shows the block list page without a client, so that loading fails, and checks that the page
 * reports the error and still ends on its empty state.
 */
#include "tests/features/contacts/friends_scene_fixture.h"

namespace tessaly::features::contacts {
namespace {

class BlockListScreenTest : public FriendsSceneTest {};

TEST_F(BlockListScreenTest, WithoutAClientTheLoadFailsWithItsTextAndTheEmptyListShows)
{
    ASSERT_NO_FATAL_FAILURE(showPage(QStringLiteral("BlockListScreen")));
    // Loading ends asynchronously, so the message and the empty state are checked after the
    // loading property has fallen.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return !controller()->property("loading").toBool();
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Blocked Users"));
    EXPECT_EQ(snackBar(), QStringLiteral("Failed to load blocked users: Matrix client not initialized"));
    EXPECT_TRUE(isShown(QStringLiteral("blockListEmpty")));
    EXPECT_EQ(text(QStringLiteral("blockListEmptyText")), QStringLiteral("No blocked users"));
    EXPECT_FALSE(isShown(QStringLiteral("blockListLoading")));
}

} // namespace
} // namespace tessaly::features::contacts
