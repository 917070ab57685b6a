/*
 * Gives the tests of a post's pages a backend with settable answers and a scene that hosts one
 * page. PostPagesBackend answers lookups from tables the test fills and can hold or refuse a
 * report; PostPagesTest puts it in place of the feed's backend and adds a people table for names.
 * A test usually fills pages_ and people_, writes the post with setPost(), then calls showPage()
 * and reads items or the controller. The same backend can be used without the scene, by a fixture
 * that builds its own view.
 */
#pragma once

#include "app/router_provider.h"
#include "platform/router/router.h"
#include "tests/features/social/comment_people_fixture.h"
#include "tests/features/social/feed_scene_fixture.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace tessaly::features::social {

// The feed backend with the reactors the last sync recorded, the rooms' members and the reports it filed.
class PostPagesBackend : public core::ActionFeedBackend {
public:
    // Keyed by post id. A post without an entry has no reactors, since value() returns an empty
    // default; the members table below works the same way.
    QHash<QString, core::PostComment::ReactionsByUsers> reactors;
    QHash<QString, platform::matrix::RoomMember> members; // "room user" → member
    QStringList reports; // "post id|reason"
    // Read when a report is submitted. Clearing it later does not free a report that is already
    // waiting; releaseReports() does.
    bool holdReports = false;
    std::optional<QString> reportRefusal;

    core::PostComment::ReactionsByUsers postReactors(const QString& postId) const override
    {
        return reactors.value(postId);
    }
    platform::matrix::RoomMember memberRecord(const QString& roomId, const QString& userId) const override
    {
        return members.value(roomId + u' ' + userId);
    }
    // Waits while held for the test, then files or is refused with the text the test gave.
    QCoro::Task<void> submitModerationReport(QString postId, QString reason) override
    {
        if (holdReports)
            co_await core::SharedCompletion::wait(reportGate_);
        // The refusal is read after the wait, so a test can hold a report, set reportRefusal and
        // then release it to see it fail. A refused report throws before the next line and never
        // reaches the reports list.
        if (const std::optional<QString> refusal = reportRefusal)
            throw core::SocialDeletionException(core::SocialDeletionErrorCode::networkError, *refusal);
        reports << postId + u'|' + reason;
    }
    void releaseReports() { reportGate_->complete(); }

private:
    std::shared_ptr<core::SharedCompletion> reportGate_ = std::make_shared<core::SharedCompletion>();
};

// One of the post's pages offscreen in a snack bar host, over a feed state
// the test writes and names the test gives.
class PostPagesTest : public FeedSceneTest {
protected:
    static inline const QString kPost = QStringLiteral("$post-1");
    static inline const QString kAuthor = QStringLiteral("@lan:hs");

    PostPagesTest() : FeedSceneTest({900, 1100}) {}

    void SetUp() override
    {
        // Assigned before the base SetUp runs, so that whatever it builds from backend_ gets this
        // backend. Tests reach the same object through pages_.
        backend_ = pages_;
        FeedSceneTest::SetUp();
        auto people = std::make_unique<TablePeople>(feed());
        // The plain pointer is taken before ownership moves to the provider override. It lets
        // tests change names and avatars, but must not be used once providers_ has let the object
        // go.
        people_ = people.get();
        providers_.override(commentPeopleProvider, std::unique_ptr<CommentPeople>(std::move(people)));
    }

    void showPage(const QString& screen)
    {
        // The page sits inside a snack bar host so that its messages have somewhere to appear.
        // Both values go in with a single arg() call, which does not search inserted text for
        // further markers.
        show(QStringLiteral("import Tessaly.Social\nSnackBarHost { objectName: \"page\"; anchors.fill: parent\n"
                            " %1 { objectName: \"screen\"; anchors.fill: parent; postId: \"%2\" } }")
                 .arg(screen, kPost));
    }
    // The post by kAuthor with that many likes, and its comments.
    void setPost(qint64 likes, QList<core::PostComment> comments = {}, bool withPost = true)
    {
        // Starts from the current state, so fields not named here and comments of other posts
        // survive. The post list is rebuilt with one post or none, and the comments of kPost are
        // replaced even by an empty list: a later setPost(2) drops those set earlier.
        core::FeedState state = feed().state();
        state.posts.clear();
        if (withPost) {
            state.posts << core::PostDto({.id = kPost,
                                          .roomId = QStringLiteral("!wall:hs"),
                                          .content = QStringLiteral("Họp tổng kết quý"),
                                          .likesCount = likes,
                                          .author = core::PostAuthorDto({.id = kAuthor, .matrixId = kAuthor})});
        }
        state.commentsByPost.insert(kPost, std::move(comments));
        setState(std::move(state));
    }
    // A comment `minute` minutes after a fixed start, answering `parent` when given.
    static core::PostComment comment(const QString& id, int minute, const QString& parent = {},
                                     const QString& author = QStringLiteral("@bob:hs"),
                                     std::optional<QString> addressee = std::nullopt)
    {
        // Times count from an hour before the call: minute 0 is 60 minutes ago and minute 10 is 50
        // minutes ago. Minutes up to 60 therefore stay out of the future. An empty parent makes a
        // top-level comment.
        return core::PostComment({.id = id,
                                  .postId = kPost,
                                  .authorId = author,
                                  .authorName = QStringLiteral("Người ") + id,
                                  .content = QStringLiteral("Nội dung ") + id,
                                  .replyToAuthorName = std::move(addressee),
                                  .replyToCommentId = parent.isEmpty() ? std::nullopt : std::optional(parent),
                                  .createdAt = QDateTime::currentDateTime().addSecs(-3600 + 60 * minute)});
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&view_.window(), key, modifiers);
        settle();
    }
    void typeText(const QString& text)
    {
        for (const QChar c : text) {
            // The character travels as the event's text with no key code, so letters such as 'ế'
            // that have no key of their own can be typed. A QChar is one UTF-16 unit, so an emoji
            // outside the basic plane is sent as two events.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QGuiApplication::sendEvent(&view_.window(), &press);
            QGuiApplication::sendEvent(&view_.window(), &release);
        }
        settle();
    }
    platform::router::Router& router() { return providers_.read(app::routerProvider); }
    QString location() { return router().current().location.text; }
    // Needs showPage() first, since it reads the controller from the item named 'screen' that
    // showPage() creates.
    QObject* screenController() { return item(QStringLiteral("screen"))->property("controller").value<QObject*>(); }

    std::shared_ptr<PostPagesBackend> pages_ = std::make_shared<PostPagesBackend>();
    TablePeople* people_ = nullptr;
};

} // namespace tessaly::features::social
