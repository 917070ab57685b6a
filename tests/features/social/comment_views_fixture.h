#pragma once

#include "tests/features/social/comment_people_fixture.h"
#include "tests/features/social/feed_scene_fixture.h"

#include <algorithm>

namespace tessaly::features::social {

// The comment views of one post ("$p" by @ann:hs on !wall:hs) offscreen
// inside a snack bar host, over a feed state the test writes; names and
// colleagues come from tables.
class CommentViewsTest : public FeedSceneTest {
protected:
    void SetUp() override
    {
        FeedSceneTest::SetUp();
        auto people = std::make_unique<TablePeople>(feed());
        people_ = people.get();
        providers_.override(commentPeopleProvider, std::unique_ptr<CommentPeople>(std::move(people)));
    }

    void showView(const QString& view)
    {
        show(QStringLiteral("import Tessaly.Social\nSnackBarHost { objectName: \"page\"; anchors.fill: parent\n"
                            "%1 { objectName: \"view\"; anchors.fill: parent; postId: \"$p\" } }")
                 .arg(view));
    }
    // The post with these comments, counted as given.
    void setComments(const QList<core::PostComment>& comments, qint64 commentsCount = 0)
    {
        core::FeedState state;
        const QString ann = QStringLiteral("@ann:hs");
        state.posts = {core::PostDto({.id = QStringLiteral("$p"),
                                      .roomId = QStringLiteral("!wall:hs"),
                                      .content = QStringLiteral("Bài của Ann"),
                                      .commentsCount = commentsCount,
                                      .author = core::PostAuthorDto({.id = ann, .matrixId = ann})})};
        state.commentsByPost.insert(QStringLiteral("$p"), comments);
        setState(state);
    }
    static core::PostComment comment(const QString& id, const QString& author, const QString& text, int minutesAgo,
                                     const QString& parent = QString())
    {
        return core::PostComment({.id = id,
                                  .postId = QStringLiteral("$p"),
                                  .authorId = author,
                                  .authorName = author.mid(1, 3),
                                  .content = text,
                                  .replyToCommentId = parent.isEmpty() ? std::nullopt : std::optional(parent),
                                  .createdAt = QDateTime::currentDateTime().addSecs(-60 * minutesAgo)});
    }
    // Popups come in over the fixture's hand-moved clock.
    void letPopupsOpen() { advance(1000); }
    // Whether any item of that name under root is shown.
    static bool anyShown(const QString& name, QQuickItem* root)
    {
        if (root->objectName() == name && root->isVisible())
            return true;
        const QList<QQuickItem*> children = root->childItems();
        return std::any_of(children.begin(), children.end(), [&](QQuickItem* child) { return anyShown(name, child); });
    }
    QQuickItem* row(const QString& commentId) { return item(QStringLiteral("social_cmt_") + commentId); }
    QString textIn(const QString& commentId, const QString& name) { return text(name, row(commentId)); }

    TablePeople* people_ = nullptr;
};

} // namespace tessaly::features::social
