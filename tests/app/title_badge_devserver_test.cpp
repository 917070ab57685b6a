/*
 * Runs the badge synchroniser against a development homeserver and checks the labels it hands to
 * the app badge service. The fixture replaces the service's label sink with one that records each
 * label and opens a gate when the awaited one arrives. Tests wait on that gate through
 * titleBecomes, while a second client signed in as a peer produces the unread messages. The
 * session and the services are process-wide singletons, so setup and teardown must leave them
 * without pointers into the fixture.
 */
#include "app/app_badge_synchronizer.h"
#include "app/app_root.h"
#include "core/matrix/matrix_service.h"
#include "core/notifications/app_badge_service.h"
#include "core/notifications/notification_settings_service.h"
#include "core/rooms/room_sessions.h"
#include "platform/matrix/matrix_api.h"
#include "platform/state/provider_container.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::app {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;
using Json = nlohmann::ordered_json;

const QString kTitle = QStringLiteral("Tessaly@Orvex");

// The window title that the root's badge synchroniser keeps for a session
// signed in to the development homeserver.
class TitleBadgeDevserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        AppRoot::setInstance(&root_);
        // Set before a test creates its synchroniser, so the first label is recorded too. The
        // lambda captures this and must be removed before the fixture goes.
        core::AppBadgeService::instance().setLabelSink([this](const QString& label, const QColor&) {
            labels_ << label;
            if (label == awaited_)
                shown_->open();
            return true;
        });
        core::RoomSessions::install(session());
        awaitTask(session().initialize());
        awaitTask(session().registerAccount(server_.url().toString(),
                                            QString::fromStdString(testing::uniqueLocalpart("an")),
                                            QStringLiteral("pw-title-badge")));
        ASSERT_TRUE(session().isLoggedIn());
    }
    void TearDown() override
    {
        // A test may have signed out itself, and a failed assertion in SetUp still leads here
        // without a signed-in session.
        if (session().isLoggedIn())
            awaitTask(session().logout());
        core::AppBadgeService::instance().setLabelSink({});
        AppRoot::setInstance(nullptr);
    }

    static core::MatrixService& session() { return core::MatrixService::instance(); }

    // Whether the title is, or within 30 s becomes, the label.
    bool titleBecomes(const QString& label)
    {
        // Only the newest label counts: the plain title is recorded early in the test, so
        // searching the whole list would accept it again after the sign-out.
        if (!labels_.isEmpty() && labels_.last() == label)
            return true;
        awaited_ = label;
        // A fresh gate for each wait, since one opened for an earlier label would end this wait at
        // once.
        shown_ = std::make_shared<testing::OnceGate>();
        return awaitTask(testing::gateOpens(shown_));
    }

    void setBadge(bool enabled)
    {
        auto& settings = core::NotificationSettingsService::instance();
        // Changes a copy of the current settings, so the other settings keep their values.
        core::NotificationSettings changed = settings.current();
        changed.enableAppBadge = enabled;
        awaitTask(settings.updateSettings(changed));
    }

    testing::TestHomeserver server_;
    testing::SessionSandbox sandbox_;
    // Declared before root_, which is built from it and destroyed first.
    platform::ProviderContainer providers_;
    AppRoot root_{providers_};
    QStringList labels_;
    QString awaited_;
    std::shared_ptr<testing::OnceGate> shown_ = std::make_shared<testing::OnceGate>();
};

TEST_F(TitleBadgeDevserverTest, APeersUnreadMessagesCountBeforeTheTitleWhileTheBadgeIsOn)
{
    AppBadgeSynchronizer synchronizer;
    // Called by hand, as no QML engine creates the object here.
    synchronizer.componentComplete();
    EXPECT_TRUE(titleBecomes(kTitle));

    const std::string roomId = awaitTask(
        session().client().api()->createRoom(Json{{"name", "Phòng đếm"}, {"preset", "public_chat"}}));
    const std::string peerUser = testing::uniqueLocalpart("binh");
    ASSERT_TRUE(testing::registerDevserverAccount(server_.url(), peerUser, "pw-binh-badge"));
    QTemporaryDir peerStore;
    const auto peer = testing::loggedInClient(server_.url(), peerStore, peerUser, "pw-binh-badge", "peer");
    awaitTask(peer->api()->join(roomId));
    // Distinct transaction ids make these two events; a homeserver treats a repeated id from the
    // same device as a retry, and the count would stay at 1.
    for (const std::string txn : {"t1", "t2"})
        awaitTask(peer->api()->sendMessageEvent(roomId, "m.room.message", txn, Json{{"msgtype", "m.text"}, {"body", "tin " + txn}}));
    EXPECT_TRUE(titleBecomes(QStringLiteral("(2) ") + kTitle)) << labels_.join(u'\n').toStdString();

    setBadge(false);
    // Read without waiting: the new label must have reached the sink by the time the settings
    // update finishes.
    EXPECT_EQ(labels_.last(), kTitle) << "the user's badge setting is off";
    setBadge(true);
    EXPECT_EQ(labels_.last(), QStringLiteral("(2) ") + kTitle);

    awaitTask(session().logout());
    EXPECT_TRUE(titleBecomes(kTitle)) << "signed out, no count";
}

} // namespace
} // namespace tessaly::app
