/*
 * Puts one social screen on an offscreen window with its outside sources replaced: strips come
 * from a list the test owns, and the feed notifier talks to a backend the test steers. SetUp
 * installs these overrides, showScreen loads the QML, and setState then pushes a whole feed state
 * and lets the scene settle. The remaining helpers read what is on screen or build posts and
 * stories with predictable texts. Elapsed time in the scene moves through advance, while post and
 * story ages are taken from the real clock.
 */
#pragma once

#include "core/social/feed/feed_notifier.h"
#include "core/l10n/relative_time_vi.h"
#include "features/social/providers/feed_strip_source.h"
#include "tests/core/social/feed/action_feed_backend.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/manual_animation_driver.h"

#include <QDateTime>
#include <QQuickItem>
#include <QTest>

namespace tessaly::features::social {

// Pages and groups the test lists, in place of the service's.
class FixedStripSource : public FeedStripSource {
public:
    std::vector<core::SocialPageSummary> joinedPages() override
    {
        // Counted so that a test can tell a fresh read from rows kept since an earlier one.
        ++pageReads;
        return pages;
    }
    std::vector<FeedGroupEntry> joinedGroups() override { return groups; }

    std::vector<core::SocialPageSummary> pages;
    std::vector<FeedGroupEntry> groups;
    int pageReads = 0;
};

// One social screen offscreen over a feed state the test writes, signed in
// as kMe to a backend whose answers the test gives; its timers run on a
// clock the test moves by hand.
class FeedSceneTest : public chat::QmlSceneFixture {
protected:
    explicit FeedSceneTest(QSize size = {1000, 1400}) : chat::QmlSceneFixture(size) {}

    void SetUp() override
    {
        // As the app does at start-up.
        core::registerVietnameseRelativeTimeMessages();
        auto source = std::make_unique<FixedStripSource>();
        // Taken before the pointer is moved away: the provider override owns the source, and
        // strips_ is just a way to reach it.
        strips_ = source.get();
        providers_.override(feedStripSourceProvider, std::unique_ptr<FeedStripSource>(std::move(source)));
        backend_->userId = kMe;
        providers_.override(core::feedProvider, std::make_unique<core::FeedNotifier>(backend_));
        // Comes last, so the overrides and the user id are in place before the base fixture sets
        // itself up.
        chat::QmlSceneFixture::SetUp();
    }

    void showScreen(const QString& screen)
    {
        // The object name "page" is what controller, snackBar and hideSnackBar look up, so it must
        // stay the same here and there.
        show(QStringLiteral("import Tessaly.Social\n%1 { objectName: \"page\"; anchors.fill: parent }").arg(screen));
    }
    core::FeedNotifier& feed() { return providers_.read(core::feedProvider); }
    void setState(core::FeedState state)
    {
        feed().setState(std::move(state));
        settle();
    }
    QObject* controller() { return item(QStringLiteral("page"))->property("controller").value<QObject*>(); }
    QString snackBar()
    {
        QQuickItem* page = item(QStringLiteral("page"));
        return page ? page->property("message").toString() : QString();
    }
    // Settles on each poll and compares the whole message, giving up after kAwaitCeilingMs; a
    // false return means the text never matched.
    bool awaitSnackBar(const QString& expected)
    {
        return QTest::qWaitFor(
            [&] {
                settle();
                return snackBar() == expected;
            },
            tessaly::testing::kAwaitCeilingMs);
    }
    // Snack bars queue: the next one shows once this one is gone.
    void hideSnackBar(QQuickItem* host = nullptr)
    {
        QMetaObject::invokeMethod(host ? host : item(QStringLiteral("page")), "hideCurrent");
        settle();
    }
    void advance(qint64 ms)
    {
        clock_.advanceBy(ms);
        settle();
    }
    // An item that does not exist counts as not shown, so a false result does not tell a hidden
    // item from a missing one.
    bool isShown(const QString& name)
    {
        QQuickItem* found = find(name, view_.window().contentItem());
        return found && found->isVisible();
    }

    static core::PostDto post(const QString& id, const QString& authorId, qint64 minutesAgo = 5)
    {
        // Counted back from now, so relative labels can be foretold: 10 minutes means 600 seconds
        // ago.
        const QDateTime created = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
        return core::PostDto({.id = id,
                              .content = QStringLiteral("Bài của ") + authorId,
                              .likesCount = 7,
                              .commentsCount = 3,
                              .createdAt = created,
                              .updatedAt = created,
                              .author = core::PostAuthorDto(
                                  {.id = authorId, .matrixId = authorId, .displayName = authorId.mid(1, 3)})});
    }
    // The author's name takes three characters after the "@", so "@ann:hs" ends in "ann"; ids with
    // longer or shorter names would be cut or pick up the colon.
    static core::StoryItem story(const QString& id, const QString& authorId, const QString& mediaUrl,
                                 qint64 minutesAgo = 10)
    {
        core::StoryItem item;
        item.id = id;
        item.authorId = authorId;
        item.authorName = QStringLiteral("Tác giả ") + authorId.mid(1, 3);
        item.mediaUrl = mediaUrl;
        item.caption = QStringLiteral("Chú thích ") + id;
        item.createdAt = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
        return item;
    }

    static inline const QString kMe = QStringLiteral("@me:hs");
    tessaly::testing::ManualAnimationDriver clock_;
    FixedStripSource* strips_ = nullptr;
    // Shared with the notifier, so changes made here affect the calls the screen makes afterwards.
    std::shared_ptr<core::ActionFeedBackend> backend_ = std::make_shared<core::ActionFeedBackend>();
};

} // namespace tessaly::features::social
