/*
 * Supplies the fake feed backend and the fixture for tests of the post screen. A test writes the
 * feed state with setPost() or setState(), opens the screen with openScreen(), and may hold the
 * lookup of a post id until answerResolution() completes it. The backend is shared under two
 * names, resolver_ and the inherited backend_, so calls made by the feed can be read through
 * either.
 */
#pragma once

#include "core/utils/pending_answer.h"
#include "tests/features/social/comments_sheet_fixture.h"

#include <stdexcept>

namespace tessaly::features::social {

// A feed backend whose resolution of a post id the test may hold and answer
// by hand (no answer makes it fail).
class ResolvingFeedBackend : public core::ActionFeedBackend {
public:
    using Answer = core::PendingAnswer<core::ResolvedSocialPost>;

    // Must be set before the action that starts a lookup; while false, a lookup returns the preset
    // resolved value at once.
    bool holdResolution = false;
    std::vector<std::shared_ptr<Answer>> pending;
    QStringList hints;

    QCoro::Task<core::ResolvedSocialPost> resolveAndFetchPostById(QString postId, std::optional<QString> hint) override
    {
        resolvedIds << postId;
        // A dash stands for a missing hint, so hints keeps the same length and order as
        // resolvedIds.
        hints << hint.value_or(QStringLiteral("-"));
        if (!holdResolution)
            co_return core::ResolvedSocialPost(resolved);
        // Owned by both the waiting coroutine and pending, so the test can still reach it while
        // the lookup is suspended.
        auto answer = std::make_shared<Answer>();
        pending.push_back(answer);
        const std::optional<core::ResolvedSocialPost> found = co_await Answer::wait(answer);
        if (!found)
            throw std::runtime_error("the homeserver could not be reached");
        co_return *found;
    }
};

// The post's own screen offscreen over a feed state the test writes, which
// starts without posts.
class PostDetailTest : public CommentsSheetTest {
protected:
    static inline const QString kWall = QStringLiteral("!wall:hs");

    // The inherited pointer is aimed at the same object before any test body runs; resolver_ keeps
    // the derived type for access to the hold and the hints.
    PostDetailTest() { backend_ = resolver_; }

    // Writes only an empty feed and shows no page, so each test can prepare its state before
    // openScreen().
    void showScene() override { setState(core::FeedState{}); }
    QObject* composerHost() override { return item(QStringLiteral("page")); }
    QString messagesName() const override { return QStringLiteral("postDetailMessages"); }

    void openScreen(const QString& postId, const QString& commentId = {}, const QString& roomId = {},
                    const QString& screen = QStringLiteral("PostDetailScreen"))
    {
        // postId is passed even when empty, while an empty commentId or roomId is left out and the
        // screen keeps its own default.
        QVariantMap parameters{{QStringLiteral("postId"), postId}};
        if (!commentId.isEmpty())
            parameters.insert(QStringLiteral("commentId"), commentId);
        if (!roomId.isEmpty())
            parameters.insert(QStringLiteral("roomId"), roomId);
        show(QStringLiteral("import Tessaly.Social\n%1 { objectName: \"page\"; anchors.fill: parent }").arg(screen),
             parameters);
    }
    void closeScreen()
    {
        delete scene_;
        scene_ = nullptr;
        settle();
    }
    QObject* detail() { return item(QStringLiteral("page"))->property("controller").value<QObject*>(); }
    QString body() { return detail()->property("body").toString(); }
    QString title() { return text(QStringLiteral("postDetailTitle")); }

    static core::PostDto wallPost(std::optional<QString> groupName = std::nullopt)
    {
        return core::PostDto({.id = kPost,
                              .roomId = kWall,
                              .groupName = std::move(groupName),
                              .content = QStringLiteral("Họp tổng kết quý"),
                              .author = core::PostAuthorDto({.id = QStringLiteral("@lan:hs"),
                                                             .matrixId = QStringLiteral("@lan:hs"),
                                                             .displayName = QStringLiteral("Lan Anh")})});
    }
    static core::PostComment comment(const QString& id, int minutesAgo, const QString& replyTo = {})
    {
        // A larger minutesAgo means an older comment: 10 gives a time 600 seconds before now.
        return core::PostComment({.id = id,
                                  .postId = kPost,
                                  .authorId = QStringLiteral("@binh:hs"),
                                  .authorName = QStringLiteral("Bình"),
                                  .content = QStringLiteral("Ý kiến ") + id,
                                  .replyToCommentId = replyTo.isEmpty() ? std::nullopt : std::optional(replyTo),
                                  .createdAt = QDateTime::currentDateTime().addSecs(-60 * minutesAgo)});
    }
    void setPost(std::optional<core::PostDto> post, QList<core::PostComment> comments = {})
    {
        // Starts from the current state, so notifications and the comments of other posts stay.
        // Without a post the list is emptied and the comments argument is not used.
        core::FeedState state = feed().state();
        state.posts = post ? QList<core::PostDto>{*post} : QList<core::PostDto>{};
        if (post)
            state.commentsByPost[post->id()] = std::move(comments);
        setState(state);
    }
    void answerResolution(std::optional<core::ResolvedSocialPost> found)
    {
        ASSERT_FALSE(resolver_->pending.empty());
        // Answers the newest lookup. Entries are not removed from pending, so another answer needs
        // a new lookup first.
        resolver_->pending.back()->answer(std::move(found));
        // Lets the resumed coroutine run before the screen settles, so callers can check the
        // result right away.
        tessaly::testing::runQueuedCalls();
        settle();
    }

    std::shared_ptr<ResolvingFeedBackend> resolver_ = std::make_shared<ResolvingFeedBackend>();
};

} // namespace tessaly::features::social
