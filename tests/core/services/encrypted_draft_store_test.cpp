/*
 * Checks how the shared EncryptedDraftStore runs registered flushes and how a purge affects an
 * owner's write epoch. Test flushes are coroutines that note their start and end around a pass
 * through the event loop, so the order of the notes shows whether they overlap.
 */
#include "core/services/encrypted_draft_store.h"

#include "tests/support/await_task.h"

#include <QCoroTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;

class EncryptedDraftStoreTest : public ::testing::Test {
protected:
    ~EncryptedDraftStoreTest() override
    {
        // The store is shared and the flushes hold a pointer to this fixture, so none may stay
        // registered once it is gone.
        for (int id : ids_)
            drafts().unregisterFlush(id);
    }

    static EncryptedDraftStore& drafts() { return EncryptedDraftStore::instance(); }

    // A flush that notes its start and its end, with the event loop in between.
    int addFlush(const QString& name, bool fails = false)
    {
        // The captures live in the lambda object and not in the coroutine frame, so the registered
        // function has to exist until its flush has ended.
        const int id = drafts().registerFlush([this, name, fails]() -> QCoro::Task<void> {
            events_ << name + QStringLiteral(" started");
            co_await QCoro::sleepFor(0ms);
            events_ << name + QStringLiteral(" ended");
            if (fails)
                throw std::runtime_error("flush failed");
        });
        ids_ << id;
        return id;
    }

    QStringList events_;

private:
    QList<int> ids_;
};

TEST_F(EncryptedDraftStoreTest, FlushAllRunsEveryFlushAtOnce)
{
    addFlush(QStringLiteral("a"));
    addFlush(QStringLiteral("b"));
    drafts().unregisterFlush(addFlush(QStringLiteral("gone")));

    awaitTask(drafts().flushAll());

    // Both start before either ends; run one after the other, "a ended" would come second. The
    // unregistered flush leaves no note.
    EXPECT_EQ(events_, (QStringList{QStringLiteral("a started"), QStringLiteral("b started"), QStringLiteral("a ended"),
                                    QStringLiteral("b ended")}));
}

TEST_F(EncryptedDraftStoreTest, FlushAllFailsWhenOneFlushFailsButWaitsForTheOthers)
{
    addFlush(QStringLiteral("a"), true);
    addFlush(QStringLiteral("b"));

    EXPECT_THROW(awaitTask(drafts().flushAll()), std::runtime_error);
    // The failure of a is thrown only after b has finished, so no flush is still running when
    // flushAll reports.
    EXPECT_TRUE(events_.contains(QStringLiteral("b ended")));
}

TEST_F(EncryptedDraftStoreTest, PurgeMovesTheOwnersWriteEpochOnAtOnce)
{
    const DraftOwner owner(QStringLiteral("https://hs1.example"), QStringLiteral("@purged:hs1"));
    const DraftOwner other(QStringLiteral("https://hs1.example"), QStringLiteral("@other:hs1"));
    const quint64 before = drafts().writeEpoch(owner);
    const quint64 otherBefore = drafts().writeEpoch(other);

    QCoro::Task<void> purge = drafts().purge(owner);
    // Read before the task is awaited: the epoch has moved by the time purge returns its task, not
    // only when the purge is complete.
    EXPECT_EQ(drafts().writeEpoch(owner), before + 1);
    awaitTask(std::move(purge));
    // Same server but another user, so the epoch is kept per owner and not per origin.
    EXPECT_EQ(drafts().writeEpoch(other), otherBefore);
}

} // namespace
} // namespace tessaly::core
