/*
 * Builds the common ground of feed action tests: a real FeedNotifier signed in as one fixed user,
 * over a backend object the test also holds. A test sends an action through the feed, steers the
 * backend, and then reads the outcome from the feed's state, from the collected failure messages,
 * or from the text of the exception the action's task threw. Record times are counted from the
 * backend's clock.
 */
#pragma once

#include "core/feed/feed_action_rules.h"
#include "core/feed/feed_notifier.h"
#include "tests/core/feed/action_feed_backend.h"
#include "tests/core/run_until.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"

#include <gtest/gtest.h>

namespace tessaly::core {

// Posts, comments and stories of the actions' tests, at times counted back from the backend's clock.
struct ActionRecords {
    QDateTime now;

    // Counts backwards: ago(1000) is one second before now, and ago(0) is now itself.
    MicroDateTime ago(qint64 ms) const { return MicroDateTime(now.addMSecs(-ms)); }
    PostDto post(const QString& id, const QString& author, const QString& text, qint64 msAgo = 0) const
    {
        return PostDto({.id = id,
                        .roomId = QStringLiteral("!wall:example.org"),
                        .content = text,
                        .createdAt = ago(msAgo),
                        .updatedAt = ago(msAgo),
                        .author = PostAuthorDto({.id = author, .matrixId = author})});
    }
    PostComment comment(const QString& id, const QString& postId, const QString& author, const QString& text) const
    {
        return PostComment({.id = id, .postId = postId, .authorId = author, .authorName = author, .content = text,
                            .createdAt = now});
    }
    StoryItem story(const QString& id, const QString& author, qint64 msAgo = 0) const
    {
        return StoryItem{.id = id, .authorId = author, .authorName = author, .mediaUrl = QStringLiteral("gradient:2"),
                         .createdAt = ago(msAgo)};
    }
};

template <class List>
QStringList idsOf(const List& items)
{
    QStringList ids;
    for (const auto& item : items)
        ids << item.id();
    return ids;
}

inline const QString kFeedMe = QStringLiteral("@an:example.org");
inline const QString kFeedOther = QStringLiteral("@binh:example.org");

// A feed holder whose actions go to a backend the test answers; it shows the states the test sets.
class FeedActionsTest : public ::testing::Test {
protected:
    FeedActionsTest()
    {
        // Set before the notifier is built, so the notifier never runs against another credential
        // store. The backend's user and profile are likewise filled in first.
        setCredentialStoreForTesting(&secure);
        backend->userId = kFeedMe;
        backend->profile = MatrixProfile{kFeedMe, QStringLiteral("An Nguyễn"), QStringLiteral("mxc://example.org/an")};
        feed = std::make_unique<FeedNotifier>(backend);
        QObject::connect(feed.get(), &FeedNotifier::actionFailed,
                         [this](const QString& message) { failures << message; });
    }
    ~FeedActionsTest() override
    {
        // The feed goes first, while the credential store and the failures list its connection
        // writes to still exist; only then is the store unhooked.
        feed.reset();
        setCredentialStoreForTesting(nullptr);
    }

    const FeedState& state() const { return feed->state(); }
    PostDto post(const QString& id) const { return findPost(state().posts, id).value(); }
    QList<PostComment> comments(const QString& postId) const { return state().commentsByPost.value(postId); }

    // The text a refused action reached its caller with; none when it did not fail.
    template <class T>
    static std::optional<QString> refusal(QCoro::Task<T> task)
    {
        // The task's result is dropped, as only failure matters here. The error text has to be
        // made inside the handler, because std::current_exception() is null outside it.
        try {
            testing::awaitTask(std::move(task));
        } catch (...) {
            return feedActionErrorText(std::current_exception());
        }
        return std::nullopt;
    }

    testing::TemporaryPreferences preferences;
    testing::InMemorySecureStorage secure;
    std::shared_ptr<ActionFeedBackend> backend = std::make_shared<ActionFeedBackend>();
    // Reads the clock out of the backend, so it must stay declared after it: members are
    // initialised in declaration order.
    ActionRecords at{backend->clock};
    std::unique_ptr<FeedNotifier> feed;
    QStringList failures;
};

} // namespace tessaly::core
