#pragma once

#include "core/social/feed/feed_action_rules.h"
#include "core/social/feed/feed_notifier.h"
#include "tests/core/social/feed/action_feed_backend.h"
#include "tests/core/social/feed/feed_test_records.h"
#include "tests/core/run_until.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"

#include <gtest/gtest.h>

namespace tessaly::core {

inline const QString kFeedMe = QStringLiteral("@an:example.org");
inline const QString kFeedOther = QStringLiteral("@binh:example.org");

// A feed holder whose actions go to a backend the test answers; it shows the states the test sets.
class FeedActionsTest : public ::testing::Test {
protected:
    FeedActionsTest()
    {
        setCredentialStoreForTesting(&secure);
        backend->userId = kFeedMe;
        backend->profile = MatrixProfile{kFeedMe, QStringLiteral("An Nguyễn"), QStringLiteral("mxc://example.org/an")};
        feed = std::make_unique<FeedNotifier>(backend);
        QObject::connect(feed.get(), &FeedNotifier::actionFailed,
                         [this](const QString& message) { failures << message; });
    }
    ~FeedActionsTest() override
    {
        // No write may land in the next test's folders.
        if (feed)
            testing::awaitTask(feed->whenCachesWritten());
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
    FeedRecords at{backend->clock};
    std::unique_ptr<FeedNotifier> feed;
    QStringList failures;
};

} // namespace tessaly::core
