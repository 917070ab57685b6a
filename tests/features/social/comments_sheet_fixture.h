/*
 * A driver template adds typing, key and attachment helpers to a scene fixture, and a concrete
 * fixture uses it on a feed holding one post. SetUp puts the people provider and the feed state in
 * place before showScene builds the QML, so both are there when the sheet opens. The helpers find
 * objects by objectName and settle the scene after acting, so a test can read the outcome straight
 * away. Results that take longer, such as a send, are awaited through until, which repeats
 * settling and checking up to a shared ceiling. Derived fixtures move the same helpers to other
 * surroundings by overriding composerHost, messagesName or showScene.
 */
#pragma once

#include "tests/features/social/comment_people_fixture.h"
#include "tests/features/social/feed_scene_fixture.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace tessaly::features::social {

// Drives the comments sheet of one post, open over a stand-in list, in the
// scene of the fixture it builds on.
template <class Scene>
class CommentsSheetDriver : public Scene {
protected:
    using Scene::Scene;

    void openSheet(const QString& postId)
    {
        this->show(QStringLiteral("import Tessaly.Social\nItem { objectName: \"page\"; anchors.fill: parent\n"
                                  " PostCommentsSheet { objectName: \"sheet\" } }"));
        // The post is set before the sheet opens, so opening already has an id to work from.
        sheet()->setProperty("postId", postId);
        QMetaObject::invokeMethod(sheet(), "open");
        this->settle();
    }
    // The scene's own sheet, else one a card made over the window's overlay.
    QObject* sheet()
    {
        if (QObject* own = this->scene_->template findChild<QObject*>(QStringLiteral("sheet")))
            return own;
        return this->view_.window().template findChild<QObject*>(QStringLiteral("postCommentsSheet"));
    }
    // Where the composer and its messages are: the sheet's unless a surface says otherwise.
    virtual QObject* composerHost() { return sheet(); }
    virtual QString messagesName() const { return QStringLiteral("commentsSheetMessages"); }
    QObject* composer() { return composerHost()->template findChild<QObject*>(QStringLiteral("commentComposerController")); }
    QQuickItem* field() { return this->item(QStringLiteral("commentField")); }
    QString fieldText() { return field()->property("text").toString(); }
    QString sheetMessage() { return this->item(messagesName())->property("message").toString(); }
    void hideSheetMessage()
    {
        QMetaObject::invokeMethod(this->item(messagesName()), "hideCurrent");
        this->settle();
    }
    // Returns false once the ceiling passes without the condition holding, so callers wrap it in
    // ASSERT_TRUE or EXPECT_TRUE.
    bool until(const std::function<bool()>& holds)
    {
        return QTest::qWaitFor(
            [&] {
                // Settling comes before each check, so the condition reads the state after pending
                // work has run.
                this->settle();
                return holds();
            },
            tessaly::testing::kAwaitCeilingMs);
    }
    bool awaitSheetMessage(const QString& expected)
    {
        return until([&] { return sheetMessage() == expected; });
    }
    // True whenever no send is running, so also before one has begun: call it after the press that
    // starts the send. It tells that the send ended, not that it succeeded.
    bool sendDone()
    {
        return until([&] { return !composer()->property("sending").toBool(); });
    }
    void typeIntoField(const QString& text)
    {
        // The key events go to the window, which hands them to the item with focus.
        field()->forceActiveFocus();
        // Typed as a keyboard does, one character at a time, letters beyond ASCII too.
        for (const QChar c : text) {
            // The character travels as the event's text, with no key code of its own. One QChar
            // makes one press, so the text should keep to characters of a single UTF-16 unit.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QGuiApplication::sendEvent(&this->view_.window(), &press);
            QGuiApplication::sendEvent(&this->view_.window(), &release);
        }
        this->settle();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&this->view_.window(), key, modifiers);
        this->settle();
    }
    void attach(const QByteArray& bytes, const QString& name)
    {
        QMetaObject::invokeMethod(composer(), "attachImage", Q_ARG(QByteArray, bytes), Q_ARG(QString, name));
        this->settle();
    }
};

// The sheet over a feed state the test writes and a backend it answers.
class CommentsSheetTest : public CommentsSheetDriver<FeedSceneTest> {
protected:
    static inline const QString kPost = QStringLiteral("$post-1");

    CommentsSheetTest() : CommentsSheetDriver({900, 1000}) {}

    void SetUp() override
    {
        CommentsSheetDriver::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so it has to be
        // asked for here before the scene is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        auto people = std::make_unique<TablePeople>(feed());
        // The raw pointer is taken before ownership moves to the provider; tests use it to add
        // colleagues and read the queries made.
        people_ = people.get();
        providers_.override(commentPeopleProvider, std::unique_ptr<CommentPeople>(std::move(people)));
        core::FeedState state;
        // The author has no display name on purpose: the sheet's title then has only "@lan:hs" to
        // go by and shows "lan".
        state.posts = {core::PostDto({.id = kPost,
                                      .roomId = QStringLiteral("!wall:hs"),
                                      .content = QStringLiteral("Họp tổng kết quý"),
                                      .author = core::PostAuthorDto({.id = QStringLiteral("@lan:hs"),
                                                                     .matrixId = QStringLiteral("@lan:hs")})})};
        setState(state);
        showScene();
    }
    virtual void showScene() { openSheet(kPost); }

    bool awaitCalls(int count)
    {
        // At least this many calls, so a test that needs an exact number compares the list or its
        // size afterwards.
        return until([&] { return backend_->calls.size() >= count; });
    }
    // A post without an entry yields an empty list, not a failure.
    QList<core::PostComment> comments() { return feed().state().commentsByPost.value(kPost); }

    TablePeople* people_ = nullptr;
};

} // namespace tessaly::features::social
