/*
 * Runs the activity status screen against a live devserver and reads the saved presence back
 * through a second account with matrix-nio, so the result is judged by an independent client and
 * not by the code that wrote it. The single test goes through saving, reopening and failure in
 * that order. Whatever needs the server has to come before stopServer(), as nothing starts it
 * again.
 */
#include "tests/features/profile/activity_status_scene.h"
#include "tests/features/profile/signed_in_devserver.h"
#include "tests/platform/matrix/nio_peer_process.h"
#include "tests/support/await_task.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace tessaly::features::profile {
namespace {

using tessaly::testing::awaitTask;

constexpr const char* kNioPassword = "nio-pw-presence";

// A session signed in to a devserver that the test can stop, and a
// matrix-nio account on the same server.
class SignedInPresence : public SignedInDevserver {
protected:
    SignedInPresence() : SignedInDevserver(QStringLiteral("presence-an"), QStringLiteral("pw-presence")) {}

    void SetUp() override
    {
        SignedInDevserver::SetUp();
        ASSERT_TRUE(session().isLoggedIn());
        // The peer account needs the server's address, so it is registered after the base set-up.
        // An empty result means that the registration failed.
        ASSERT_FALSE(tessaly::testing::registerPeerAccount(url_, QStringLiteral("presence-nio"), kNioPassword).isEmpty());
    }

    // The own presence as nio reads it.
    QJsonObject presenceSeenByNio()
    {
        // The user id can be dereferenced because SetUp has stopped the test if the session is not
        // signed in.
        const auto result = tessaly::testing::runNioPeer(
            {QStringLiteral("presence"), url_, QStringLiteral("presence-nio"), QString::fromLatin1(kNioPassword),
             *session().userId()});
        // Has to be EXPECT: the ASSERT macros return without a value, which a function returning a
        // QJsonObject can't do.
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(result));
        return QJsonDocument::fromJson(result.standardOutput).object();
    }
};

class ActivityStatusDevserverTest : public ActivityStatusSceneOver<SignedInPresence> {
protected:
    void TearDown() override
    {
        // The screen goes first, while the session and server beneath it still exist.
        closeScreen();
        ActivityStatusSceneOver::TearDown();
    }
    void pickAndAwait(const QString& kind)
    {
        pick(kind);
        // A fatal failure here leaves just this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(until([&] { return !controller()->saving(); }));
    }
};

TEST_F(ActivityStatusDevserverTest, BusyReachesTheHomeserverAsOnlineWithItsMessageAndAStoppedServerFailsBothWays)
{
    showScreen();
    ASSERT_TRUE(until([&] { return visible(QStringLiteral("activityStatusList")); }));

    ASSERT_NO_FATAL_FAILURE(pickAndAwait(QStringLiteral("busy")));
    EXPECT_FALSE(visible(QStringLiteral("activityStatusError")));
    // Matrix presence has no "busy" state, so it travels as "online" and the message "Bận" carries
    // the difference.
    QJsonObject seen = presenceSeenByNio();
    EXPECT_EQ(seen.value(QStringLiteral("presence")).toString(), QStringLiteral("online"));
    EXPECT_EQ(seen.value(QStringLiteral("status_msg")).toString(), QStringLiteral("Bận"));

    ASSERT_NO_FATAL_FAILURE(pickAndAwait(QStringLiteral("online")));
    seen = presenceSeenByNio();
    EXPECT_EQ(seen.value(QStringLiteral("presence")).toString(), QStringLiteral("online"));
    // Going online has to clear the message, or the earlier "Bận" would still mark the user as
    // busy.
    EXPECT_EQ(seen.value(QStringLiteral("status_msg")).toString(), QString());

    // A new opening reads back what the screen saved.
    closeScreen();
    showScreen();
    ASSERT_TRUE(until([&] { return visible(QStringLiteral("activityStatusList")); }));
    EXPECT_TRUE(marked(QStringLiteral("online")));

    stopServer();
    // The save ends with an error, yet the row stays marked as chosen.
    ASSERT_NO_FATAL_FAILURE(pickAndAwait(QStringLiteral("away")));
    EXPECT_EQ(text(QStringLiteral("activityStatusError")),
              QStringLiteral("Không thể cập nhật trạng thái hoạt động. Vui lòng thử lại."));
    EXPECT_TRUE(marked(QStringLiteral("away")));

    // The earlier screen still has its rows, so a new one is needed to see a load fail.
    closeScreen();
    showScreen();
    ASSERT_TRUE(until([&] { return visible(QStringLiteral("activityStatusLoadFailed")); }));
    EXPECT_EQ(text(QStringLiteral("activityStatusLoadError")),
              QStringLiteral("Không thể tải trạng thái hoạt động. Vui lòng thử lại."));
}

} // namespace
} // namespace tessaly::features::profile
