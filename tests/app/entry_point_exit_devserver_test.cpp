#include "app/app_root.h"
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/stores/draft_storage.h"
#include "core/providers/call_providers.h"
#include "platform/plugins/app_embedding.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

extern "C" void tessaly_app_main(tessaly::plugins::AppEmbedding* embedding);

namespace tessaly::app {
namespace {

[[noreturn]] void runTheAppAndExit()
{
    // The process's own data, credentials in memory.
    auto* data = new QTemporaryDir;
    qputenv("XDG_DATA_HOME", data->path().toUtf8());
    auto* storage = new testing::InMemorySecureStorage;
    core::MatrixSecureStore::setSharedForTesting(std::make_unique<core::MatrixSecureStore>(*storage));
    core::setCredentialStoreForTesting(storage);
    auto& session = core::MatrixService::instance();
    {
        // Ended before the exit, as its process would outlive the test's.
        const testing::TestHomeserver server;
        if (server.url().isEmpty())
            std::exit(2);
        testing::awaitTask(session.initialize());
        testing::awaitTask(session.registerAccount(server.url().toString(),
                                                   QString::fromStdString(testing::uniqueLocalpart("leaver")),
                                                   QStringLiteral("pw-leaver-123")));
    }
    // The host's objects outlive the app's start and end with the process.
    auto* embedding = new plugins::AppEmbedding{new QQmlEngine, new QQuickWindow};
    tessaly_app_main(embedding);
    // Signed in, its call manager signals over the session.
    (void)AppRoot::instance()->providers().read(core::callManagerProvider);
    std::exit(0);
}

// A process that ran the app ends cleanly, as the host's does once its window
// closed: the signed-in call manager, made after the app's start, reaches
// services of the process that end at exit. A process of its own, so that
// the services are first made in the order the app makes them.
TEST(AppEntryPointTest, AProcessThatRanTheAppAndMadeItsCallManagerExitsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runTheAppAndExit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace tessaly::app
