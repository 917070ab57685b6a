// The assistant's shared holders belong to the signed-in user and start
// afresh when the account changes.
#include "features/ai/providers/ai_session_providers.h"

#include "core/providers/session_providers.h"
#include "core/stores/draft_storage.h"
#include "features/ai/models/ai_session_service.h"
#include "platform/state/computed.h"
#include "tests/core/run_until.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/features/ai/unwritable_preferences.h"

#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using namespace Qt::StringLiterals;
using testing::awaitTask;

const QString kAn = u"@an:veska.test"_s;
const QString kBinh = u"@binh:veska.test"_s;

// The providers run in a container of this fixture's own, with two of them overridden: the user id
// follows a value the test sets, and the AI client is fixed. The container is declared last, so it
// is destroyed first, while the user id provider its override refers to still exists.
class AiSessionProvidersTest : public ::testing::Test {
protected:
    AiSessionProvidersTest()
    {
        core::setCredentialStoreForTesting(&secure);
        // Because this computed value watches userId, setting userId is all a test does to sign
        // in, switch account or sign out; what depends on the current user follows from there.
        container.override(core::currentUserIdProvider,
                           std::make_unique<platform::Computed<std::optional<QString>>>(
                               [this](platform::Ref& ref) { return ref.watch(userId).value(); }));
        container.override(directAiClientProvider,
                           std::make_unique<platform::ObservableValue<core::DirectAIClient*>>(nullptr));
    }
    ~AiSessionProvidersTest() override { core::setCredentialStoreForTesting(nullptr); }

    // Saves through the shared service instance, past the providers. The assertion ends only this
    // helper, not the test that called it.
    void store(const QString& user, const QString& id)
    {
        AIChatSession session = AISessionService::instance().createSession();
        session.id = id;
        ASSERT_TRUE(awaitTask(AISessionService::instance().saveSessions({session}, user)));
    }
    QStringList ids()
    {
        QStringList ids;
        for (const AIChatSession& session : container.read(aiSessionsProvider).value())
            ids.append(session.id);
        return ids;
    }

    testing::TemporaryPreferences preferences;
    testing::InMemorySecureStorage secure;
    const platform::Provider<platform::ObservableValue<std::optional<QString>>> userId{
        u"testUserId"_s, [](platform::ProviderContainer&) {
            return std::make_unique<platform::ObservableValue<std::optional<QString>>>();
        }};
    platform::ProviderContainer container;
};

TEST_F(AiSessionProvidersTest, AnAccountChangeLoadsItsListAndEmptiesTheOpenSessionAndTheSaveError)
{
    store(kAn, u"của-an"_s);
    store(kBinh, u"của-bình"_s);
    container.read(userId).set(kAn);
    // The two holders are read once and kept across the account changes, while notifier() is asked
    // again each time: after a change it returns a different object.
    AISessionsState& sessions = container.read(aiSessionsProvider);
    ChatMessagesState& chat = container.read(chatMessagesProvider);
    ASSERT_TRUE(testing::runUntil([&] { return sessions.notifier().isMerged(); }));
    EXPECT_EQ(ids(), QStringList{u"của-an"_s});

    awaitTask(sessions.notifier().createSession(u"m"_s, u"openai"_s, u"Mới"_s));
    EXPECT_EQ(ids().size(), 2) << "the holder mirrors its notifier";
    // Each holder gets a value from the first account, so an empty one after the switch proves a
    // reset and not merely a holder that was never filled.
    container.read(currentSessionIdProvider).set(u"của-an"_s);
    container.read(aiHistorySaveErrorProvider).set(u"lỗi"_s);
    chat.notifier().switchSession(u"của-an"_s);
    // Kept for its address alone; the object behind it is not used again after the switch.
    const ChatMessagesNotifier* ofAn = &chat.notifier();

    container.read(userId).set(kBinh);
    ASSERT_TRUE(testing::runUntil([&] { return sessions.notifier().isMerged(); }));
    EXPECT_EQ(sessions.notifier().userId(), kBinh);
    EXPECT_EQ(ids(), QStringList{u"của-bình"_s});
    EXPECT_EQ(container.read(currentSessionIdProvider).value(), std::nullopt);
    EXPECT_EQ(container.read(aiHistorySaveErrorProvider).value(), std::nullopt);
    EXPECT_NE(&chat.notifier(), ofAn);
    EXPECT_TRUE(chat.value().isEmpty());

    // Without a user the list works on the anonymous entry, and clearing it writes an empty array
    // there.
    container.read(userId).set(std::nullopt);
    ASSERT_TRUE(testing::runUntil([&] { return sessions.notifier().isMerged(); }));
    EXPECT_EQ(sessions.notifier().userId(), std::nullopt);
    awaitTask(sessions.notifier().clearAllSessions());
    EXPECT_EQ(preferences.store().getString(u"veska_ai_sessions_v2_anonymous"_s), u"[]"_s);
}

TEST_F(AiSessionProvidersTest, ARefusedSaveReachesTheSaveErrorHolder)
{
    container.read(userId).set(kAn);
    AISessionsState& sessions = container.read(aiSessionsProvider);
    {
        // The block ends before the holder is read, so the error has to outlast the condition that
        // caused it.
        const UnwritablePreferences unwritable(preferences.path());
        awaitTask(sessions.notifier().createSession(u"m"_s, u"openai"_s, u"Mới"_s));
    }
    EXPECT_EQ(container.read(aiHistorySaveErrorProvider).value(), kHistorySaveError.toString());
}

} // namespace
} // namespace tessaly::features::ai
