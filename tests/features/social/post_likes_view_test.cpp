/*
 * Checks the page that lists who liked a post, by writing feed states and recorded reactors and
 * reading back the title, the rows and the empty state. The count in the title comes from the
 * post's likesCount, while the rows come from the reactors the backend recorded, and the tests set
 * the two apart on purpose to show which one decides. Names and avatars are joined from the room's
 * members and the people table. Reactors, members and names are filled in before showPage(), while
 * later setPost() calls check that an open page follows the feed.
 */
#include "tests/features/social/post_pages_fixture.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

class PostLikesTest : public PostPagesTest {
protected:
    // Joins id and name of each row as 'id=name', in list order, so that one comparison covers
    // order, identity and chosen name together.
    QStringList rowNames()
    {
        QStringList names;
        for (const QVariant& row : screenController()->property("reactors").toList())
            names << row.toMap().value(u"userId"_s).toString() + u'=' + row.toMap().value(u"name"_s).toString();
        return names;
    }
};

TEST_F(PostLikesTest, APostNobodyLikedShowsItsEmptyStateEvenWithRecordedReactors)
{
    pages_->reactors.insert(kPost, {{u"@zed:hs"_s, u"👍"_s}});
    setPost(1);
    showPage(u"PostLikesScreen"_s);
    EXPECT_EQ(text(u"appBarTitle"_s), u"Lượt thích (1)"_s);

    // The last like taken back: the next feed state shows the empty state.
    setPost(0);
    EXPECT_EQ(text(u"appBarTitle"_s), u"Lượt thích (0)"_s);
    EXPECT_TRUE(isShown(u"likesEmptyText"_s));
    EXPECT_EQ(text(u"likesEmptyText"_s), u"Chưa có lượt thích nào"_s);
    EXPECT_FALSE(isShown(u"likesList"_s));

    // A post neither handed over nor in the feed counts no likes.
    setPost(0, {}, false);
    EXPECT_EQ(text(u"appBarTitle"_s), u"Lượt thích (0)"_s);
    EXPECT_TRUE(isShown(u"likesEmptyText"_s));
}

TEST_F(PostLikesTest, LikesWhoseReactionsAreNotSeenYetShowOnePlaceholderRow)
{
    // Four likes with no recorded reactors: the count stays 4, but one placeholder row stands for
    // them all and the controller's list stays empty.
    setPost(4);
    showPage(u"PostLikesScreen"_s);
    EXPECT_EQ(text(u"appBarTitle"_s), u"Lượt thích (4)"_s);
    EXPECT_TRUE(isShown(u"likesPlaceholder"_s));
    EXPECT_EQ(text(u"likeRowName"_s, item(u"likesPlaceholder"_s)), u"Thành viên đã bày tỏ cảm xúc"_s);
    EXPECT_TRUE(item(u"likeRowHeart"_s, item(u"likesPlaceholder"_s))->isVisible());
    EXPECT_EQ(screenController()->property("reactors").toList().size(), 0);
}

TEST_F(PostLikesTest, ReactorsKeepTheServicesOrderUnderTheirBestNames)
{
    // The trailing space is part of the key: memberRecord() looks up room, space, user, so zed's
    // entry is '!wall:hs @zed:hs'.
    const QString room = u"!wall:hs "_s;
    pages_->members.insert(room + u"@zed:hs"_s, {"@zed:hs", "join", "Zed Trần", "mxc://hs/zed"});
    pages_->members.insert(room + u"@amy:hs"_s, {"@amy:hs", "join", "Tôi", ""});
    pages_->members.insert(room + u"@raw:hs"_s, {"@raw:hs", "join", "@raw:hs", ""});
    // Amy's member name is 'Tôi' and raw's merely repeats the id, so both are expected under the
    // names of this table. Zed keeps the member name, and @out:hs, who has no member entry, is
    // known from here alone.
    people_->names = {{u"@amy:hs"_s, u"Amy Lê"_s}, {u"@raw:hs"_s, u"Raw Phạm"_s}, {u"@out:hs"_s, u"Người Ngoài"_s}};
    people_->avatars = {{u"@out:hs"_s, u"https://hs/out.png"_s}};
    pages_->reactors.insert(kPost, {{u"@zed:hs"_s, u"😆"_s}, {u"@amy:hs"_s, u"❤️"_s}, {u"@raw:hs"_s, u"LIKE"_s},
                                    {u"@out:hs"_s, u"👍"_s}});
    setPost(4);
    showPage(u"PostLikesScreen"_s);

    EXPECT_EQ(rowNames(), (QStringList{u"@zed:hs=Zed Trần"_s, u"@amy:hs=Amy Lê"_s, u"@raw:hs=Raw Phạm"_s,
                                       u"@out:hs=Người Ngoài"_s}));
    EXPECT_FALSE(isShown(u"likesPlaceholder"_s));
    QQuickItem* zed = item(u"likesRow_@zed:hs"_s);
    EXPECT_EQ(text(u"likeRowSubtitle"_s, zed), u"@zed:hs"_s);
    EXPECT_EQ(text(u"likeRowReaction"_s, zed), u"😆"_s);
    EXPECT_TRUE(item(u"likeRowHeart"_s, item(u"likesRow_@amy:hs"_s))->isVisible());
    const QVariantList rows = screenController()->property("reactors").toList();
    // Zed's avatar is an mxc address in the member entry and comes out as a download address of
    // the homeserver; the outsider's https address from the people table is passed on unchanged.
    EXPECT_EQ(rows.at(0).toMap().value(u"avatarUrl"_s), u"https://hs/_matrix/media/r0/download/hs/zed"_s);
    EXPECT_EQ(rows.at(3).toMap().value(u"avatarUrl"_s), u"https://hs/out.png"_s);

    shoot(u"post_likes_page"_s);
    click(zed);
    // The user id is percent-encoded in the path: '@' becomes %40 and ':' becomes %3A.
    EXPECT_EQ(location(), u"/user/%40zed%3Ahs"_s);
}

TEST_F(PostLikesTest, AVeryLongReactionStaysInsideItsMark)
{
    // Four thousand wide letters would push the name out of the row if the reaction took its
    // natural width.
    pages_->reactors.insert(kPost, {{u"@zed:hs"_s, QString(4000, u'W')}});
    setPost(1);
    showPage(u"PostLikesScreen"_s);
    QQuickItem* row = item(u"likesRow_@zed:hs"_s);
    QQuickItem* reaction = item(u"likeRowReaction"_s, row);
    EXPECT_LE(reaction->width(), 26);
    EXPECT_GE(reaction->mapToItem(row, {}).x(), row->width() / 2) << "it does not run over the name";
    EXPECT_GT(item(u"likeRowName"_s, row)->width(), 100);
}

TEST_F(PostLikesTest, ThePostItsOpenerHandedOverCountsWhenTheFeedDoesNotHoldIt)
{
    setPost(0, {}, false);
    showPage(u"PostLikesScreen"_s);
    // The post is handed over after the page is open, under the same id the page was given. Its
    // likesCount of 2 must replace the 0 shown for an unknown post, and with no reactors recorded
    // the placeholder appears.
    item(u"screen"_s)->setProperty(
        "post", QVariant::fromValue(core::PostDto({.id = kPost, .likesCount = 2, .author = core::PostAuthorDto({})})));
    settle();
    EXPECT_EQ(text(u"appBarTitle"_s), u"Lượt thích (2)"_s);
    EXPECT_TRUE(isShown(u"likesPlaceholder"_s));
}

} // namespace
} // namespace tessaly::features::social
