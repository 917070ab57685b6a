/*
 * Checks the saved posts screen over a feed state written by the test. The screen opens first and
 * the state follows through setState(), so the count, the empty state and the rows have to react
 * to a change rather than to their initial values.
 */
#include "tests/features/social/feed_scene_fixture.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

class SavedPostsScreenTest : public FeedSceneTest {};

TEST_F(SavedPostsScreenTest, WithoutBookmarksTheCountIsZeroAndTheEmptyStateShows)
{
    ASSERT_NO_FATAL_FAILURE(showScreen(u"SavedPostsScreen"_s));
    core::FeedState state;
    // The feed holds a post that nobody saved, so the empty state must come from the missing saves
    // and not from an empty feed.
    state.posts = {post(u"$a"_s, u"@ann:hs"_s)};
    setState(state);
    EXPECT_EQ(text(u"savedTitle"_s), u"Bài viết đã lưu & Bộ sưu tập"_s);
    EXPECT_EQ(text(u"savedSubtitle"_s), u"0 bài viết • Đồng bộ tài khoản Matrix"_s);
    EXPECT_TRUE(isShown(u"savedEmpty"_s));
    EXPECT_EQ(text(u"savedEmptyText"_s), u"Chưa có bài viết nào trong Bộ sưu tập"_s);
    EXPECT_EQ(text(u"savedEmptyHint"_s),
              u"Nhấn biểu tượng ⋯ ở góc bài viết bất kỳ trên Nhật ký và chọn \"Lưu bài viết\" để xem lại tại đây trên mọi thiết bị."_s);
    EXPECT_FALSE(isShown(u"saved_$a"_s));
}

TEST_F(SavedPostsScreenTest, WithoutBookmarksInTheAccountTheSavedIdsOfTheFeedShowAndFollowIt)
{
    ASSERT_NO_FATAL_FAILURE(showScreen(u"SavedPostsScreen"_s));
    core::FeedState state;
    state.posts = {post(u"$a"_s, u"@ann:hs"_s, 1), post(u"$b"_s, u"@bob:hs"_s, 2), post(u"$c"_s, u"@cat:hs"_s, 3)};
    // Listed as c, a while the feed runs a, b, c, so the check of the positions below can tell the
    // two orders apart.
    state.savedPostIds = {u"$c"_s, u"$a"_s};
    setState(state);
    EXPECT_EQ(text(u"savedSubtitle"_s), u"2 bài viết • Đồng bộ tài khoản Matrix"_s);
    EXPECT_FALSE(isShown(u"savedEmpty"_s));
    EXPECT_TRUE(isShown(u"saved_$a"_s));
    EXPECT_TRUE(isShown(u"saved_$c"_s));
    EXPECT_FALSE(isShown(u"saved_$b"_s));
    // In the feed's order.
    EXPECT_LT(item(u"saved_$a"_s)->y(), item(u"saved_$c"_s)->y());

    // Replaces the saved set under the open screen: the count has to drop from 2 to 1, and rows
    // must both appear and go.
    state.savedPostIds = {u"$b"_s};
    setState(state);
    EXPECT_EQ(text(u"savedSubtitle"_s), u"1 bài viết • Đồng bộ tài khoản Matrix"_s);
    EXPECT_TRUE(isShown(u"saved_$b"_s));
    EXPECT_FALSE(isShown(u"saved_$a"_s));
}

} // namespace
} // namespace tessaly::features::social
