/*
 * Checks the short comment preview under a post: which comment it shows, when it offers the line
 * that leads to all of them, and when it disappears. Each case hands the view a list of loaded
 * comments together with a separately counted total, since the two may disagree.
 */
#include "tests/features/social/comment_views_fixture.h"

#include <QSignalSpy>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

class InlineCommentsTest : public CommentViewsTest {};

TEST_F(InlineCommentsTest, TheNewestCommentShowsWithTheNumberOfAll)
{
    // A fatal failure inside a helper only leaves the helper, so this wrapper is needed to end the
    // test when the view cannot be shown.
    ASSERT_NO_FATAL_FAILURE(showView(u"InlineCommentsSection"_s));
    const core::PostComment picture({.id = u"i"_s, .postId = u"$p"_s, .authorId = u"@bob:hs"_s, .authorName = u"Bob"_s,
                                 .imageUrl = u"mxc://hs/pic"_s, .createdAt = QDateTime::currentDateTime()});
    // The line names the larger of the counted total and the loaded number: 5 counted with 2
    // loaded gives 5, and 0 counted with 3 loaded gives 3. A total of one gives no line.
    const struct {
        const char* name;
        QList<core::PostComment> comments;
        qint64 count;
        QString countLine; // empty: no line
        QString author;
        QString preview; // empty: no preview
    } cases[] = {
        {"one comment counted once", {comment(u"a"_s, u"@bob:hs"_s, u"Một"_s, 3)}, 1, {}, u"bob"_s, u"Một"_s},
        {"five counted, two loaded", {comment(u"a"_s, u"@bob:hs"_s, u"Cũ"_s, 9), comment(u"b"_s, u"@cat:hs"_s, u"Mới"_s, 2)},
         5, u"Xem tất cả 5 bình luận..."_s, u"cat"_s, u"Mới"_s},
        {"none counted, three loaded",
         {comment(u"a"_s, u"@bob:hs"_s, u"1"_s, 9), comment(u"b"_s, u"@cat:hs"_s, u"2"_s, 5),
          comment(u"c"_s, u"@dan:hs"_s, u"3"_s, 2)},
         0, u"Xem tất cả 3 bình luận..."_s, u"dan"_s, u"3"_s},
        {"an image alone", {picture}, 1, {}, u"Bob"_s, u"📷 Đã gửi một hình ảnh"_s},
        {"lines become one paragraph", {comment(u"a"_s, u"@bob:hs"_s, u" Dòng một\n\n  dòng\thai "_s, 1)}, 1, {}, u"bob"_s,
         u"Dòng một dòng hai"_s},
        {"blank text without an image", {comment(u"a"_s, u"@bob:hs"_s, u" \n "_s, 1)}, 1, {}, u"bob"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setComments(c.comments, c.count);
        ASSERT_TRUE(isShown(u"view"_s));
        EXPECT_EQ(isShown(u"inlineCommentsCount"_s), !c.countLine.isEmpty());
        if (!c.countLine.isEmpty()) {
            EXPECT_EQ(text(u"inlineCommentsCount"_s), c.countLine);
        }
        EXPECT_EQ(text(u"inlineCommentAuthor"_s), c.author);
        EXPECT_EQ(isShown(u"inlineCommentText"_s), !c.preview.isEmpty());
        EXPECT_EQ(text(u"inlineCommentText"_s), c.preview);
    }
}

TEST_F(InlineCommentsTest, NothingShowsWithoutCommentsAndATapAsksForAll)
{
    ASSERT_NO_FATAL_FAILURE(showView(u"InlineCommentsSection"_s));
    // The counted total of 4 does not help: with nothing loaded to preview, the view hides and
    // takes no height.
    setComments({}, 4);
    EXPECT_FALSE(isShown(u"view"_s));
    EXPECT_EQ(item(u"view"_s)->implicitHeight(), 0);

    setComments({comment(u"a"_s, u"@bob:hs"_s, u"Một"_s, 3)}, 1);
    // The signal is named by string because QQuickItem has no openAll member to point to. The spy
    // must exist before the click.
    QSignalSpy opened(item(u"view"_s), SIGNAL(openAll()));
    click(item(u"inlineCommentText"_s));
    EXPECT_EQ(opened.size(), 1);
}

} // namespace
} // namespace tessaly::features::social
