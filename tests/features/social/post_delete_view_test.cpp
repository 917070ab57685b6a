/*
 * Opens the delete confirmation from a small QML opener and checks what comes back to it: true
 * from the confirm button, false from cancel, and an invalid value when the router pops the page.
 * The page only asks, so the feed must keep its post. showOpener() has to run before ask(), which
 * calls a function of the scene it builds.
 */
#include "tests/features/social/post_pages_fixture.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

class DeletePostTest : public PostPagesTest {
protected:
    // An opener that asks the page through the route and keeps every answer.
    void showOpener()
    {
        // The delete screen sits in the opener's own scene, so its buttons can be clicked while
        // AppRouter carries the answer back. %24 is the escaped $ of the id $post-1.
        show(u"import Tessaly.Social\nimport QtQuick\nSnackBarHost { objectName: \"page\"; anchors.fill: parent\n"
             " property var answers: []\n"
             " function ask() { AppRouter.pushForAnswer(\"/post/%24post-1/delete\", undefined, a => answers.push(a)) }\n"
             " DeletePostScreen { anchors.fill: parent } }"_s);
    }
    void ask()
    {
        QMetaObject::invokeMethod(item(u"page"_s), "ask");
        settle();
        ASSERT_EQ(location(), u"/post/%24post-1/delete"_s);
    }
    QVariantList answers() { return item(u"page"_s)->property("answers").toList(); }
};

TEST_F(DeletePostTest, EachButtonHandsItsAnswerToTheOpenerAndDeletesNothing)
{
    setPost(2);
    showOpener();
    const QString start = location();
    const struct {
        const char* button;
        bool answer;
    } cases[] = {{"deletePostConfirm", true}, {"deletePostCancel", false}};
    for (const auto& c : cases) {
        ask();
        EXPECT_EQ(text(u"deletePostTitle"_s), u"Xóa bài viết?"_s);
        shoot(u"delete_post_page"_s);
        EXPECT_EQ(text(u"deletePostExplanation"_s), u"Bài viết này sẽ bị xóa vĩnh viễn và không thể khôi phục."_s);
        click(item(QString::fromLatin1(c.button)));
        // The opener's list grows over both rounds, so this round's answer is the last one.
        EXPECT_EQ(answers().last(), QVariant(c.answer)) << c.button;
        EXPECT_EQ(location(), start);
    }
    EXPECT_EQ(answers().size(), 2);
    EXPECT_TRUE(backend_->calls.filter(u"deletePost"_s).isEmpty());
    EXPECT_EQ(feed().state().posts.size(), 1);
}

TEST_F(DeletePostTest, LeavingThePageAnotherWayAnswersNothing)
{
    showOpener();
    ask();
    router().pop();
    settle();
    // A pop still calls the callback once; its undefined arrives as an invalid QVariant, distinct
    // from cancel's false.
    ASSERT_EQ(answers().size(), 1);
    EXPECT_FALSE(answers().at(0).isValid());
}

} // namespace
} // namespace tessaly::features::social
