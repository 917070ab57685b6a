/*
 * Drives UserProfileController directly, with no view, against a development homeserver with a
 * matrix-nio peer. Properties are set first, then componentComplete() starts the load, and the
 * tests wait for loading() to drop before they act. Messaging and calling are asynchronous: busy()
 * holds while a direct room is found or made, and the outcome comes as a signal that a QSignalSpy
 * counts. The second fixture holds the server's room creation, so that the account can change
 * halfway through a call start.
 */
#include "features/contacts/screens/user_profile_controller.h"
#include "tests/features/chat/nio_peer_fixture.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/support/await_ceiling.h"

#include <QSignalSpy>

namespace tessaly::features::contacts {
namespace {

using tessaly::testing::awaitTask;

// The profile's actions over the devserver, as the view calls them.
class UserProfileActionsTest : public chat::NioPeerDevserverTest {
protected:
    // The ids go in before componentComplete(), so the load starts with both known. The wait uses
    // EXPECT because ASSERT needs a function that returns void; a load that times out is recorded
    // and the controller is still returned.
    std::unique_ptr<UserProfileController> profileOf(const QString& userId, const QString& roomId = {})
    {
        auto controller = std::make_unique<UserProfileController>(providers_);
        controller->setUserId(userId);
        controller->setRoomId(roomId);
        controller->componentComplete();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !controller->loading(); }, tessaly::testing::kAwaitCeilingMs));
        return controller;
    }
    // Returns false when the ceiling passes while the controller is still busy, so callers assert
    // on it before they read their spies.
    static bool awaitIdle(const UserProfileController& controller)
    {
        return QTest::qWaitFor([&] { return !controller.busy(); }, tessaly::testing::kAwaitCeilingMs);
    }
    // Creates the room from our side and joins it as the peer, so both are members. A failed join
    // is recorded, but the id is still returned.
    QString directRoomWithPeer()
    {
        const QString roomId = awaitTask(rooms().createDM(nioUserId_));
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(nio({"join", roomId})));
        return roomId;
    }

    platform::ProviderContainer providers_;
};

TEST_F(UserProfileActionsTest, MessagingOpensTheDirectRoomWhetherOpenedFromItOrFromAGroup)
{
    const QString group = sharedRoom("Nhóm chung");
    const QString direct = directRoomWithPeer();
    // The same peer is opened from the direct room, from a group and from no room. Each has to
    // lead to the one direct room made above, not to the room the profile was opened from.
    for (const QString& from : {direct, group, QString()}) {
        auto profile = profileOf(nioUserId_, from);
        QSignalSpy chats(profile.get(), &UserProfileController::chatRequested);
        profile->openDirectChat();
        ASSERT_TRUE(awaitIdle(*profile)) << from.toStdString();
        // Asserted before the indexing below, since chats[0] on an empty spy would be out of
        // range.
        ASSERT_EQ(chats.size(), 1) << from.toStdString();
        EXPECT_EQ(chats[0][0].toString(), direct) << from.toStdString();
    }
}

TEST_F(UserProfileActionsTest, ACallStartsOnceAndNeverForAProfileThatChangedWhileItsRoomWasMade)
{
    // No direct room with the peer yet: finding one creates it, which takes a request.
    auto profile = profileOf(nioUserId_);
    QSignalSpy calls(profile.get(), &UserProfileController::callRequested);
    profile->startCall(true);
    // Read right after the call, with no event loop in between: the busy state has to be set
    // synchronously to shut out the second press.
    ASSERT_TRUE(profile->busy());
    // One start at a time: a second press while the room is made adds nothing.
    profile->startCall(false);
    ASSERT_TRUE(awaitIdle(*profile));
    ASSERT_EQ(calls.size(), 1);
    const QVariantMap call = calls[0][0].toMap();
    // Asking for the direct room again is expected to give the room the call just made, so the ids
    // can be compared.
    EXPECT_EQ(call.value("roomId").toString(), awaitTask(rooms().createDM(nioUserId_)));
    EXPECT_EQ(call.value("calleeUserId").toString(), nioUserId_);
    EXPECT_EQ(call.value("calleeName").toString(), profile->shownName());
    // The first press asked for video and the second did not, so true shows that the first one
    // won.
    EXPECT_TRUE(call.value("isVideo").toBool());

    // The view shows someone else before the other user's room is made: no call page opens.
    const QString other = tessaly::testing::registerPeerAccount(
        url(), QString::fromStdString(tessaly::testing::uniqueLocalpart("chi")), QStringLiteral("pw-profile-chi"));
    ASSERT_FALSE(other.isEmpty());
    // This account has no direct room with us either, so the next start again needs a request and
    // leaves time to change the profile.
    profile->setUserId(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !profile->loading(); }, tessaly::testing::kAwaitCeilingMs));
    profile->startCall(false);
    ASSERT_TRUE(profile->busy());
    profile->setUserId(nioUserId_);
    ASSERT_TRUE(awaitIdle(*profile));
    // The one call counted is still that of the first part; the abandoned start added none.
    EXPECT_EQ(calls.size(), 1);
}

TEST_F(UserProfileActionsTest, TheShownNameFallsBackToTheLocalpartOrToAnUnknownContact)
{
    struct Case {
        const char* userId;
        const char* given;
        const char* shown;
    };
    // In order: no given name, a given name that is just the user id, a name to be trimmed, and an
    // id whose localpart is not fit to show. For example "  Bình Trần " becomes "Bình Trần", while
    // "@binh.tran:localhost" is cut down to "binh.tran".
    for (const Case c : {Case{"@binh.tran:localhost", "", "binh.tran"},
                         Case{"@binh.tran:localhost", "@binh.tran:localhost", "binh.tran"},
                         Case{"@binh.tran:localhost", "  Bình Trần ", "Bình Trần"},
                         Case{"@!bad:localhost", "", "Liên hệ không xác định"}}) {
        auto controller = std::make_unique<UserProfileController>(providers_);
        controller->setUserId(QString::fromLatin1(c.userId));
        controller->setDisplayName(QString::fromUtf8(c.given));
        controller->componentComplete();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->loading(); }, tessaly::testing::kAwaitCeilingMs));
        EXPECT_EQ(controller->shownName(), QString::fromUtf8(c.shown)) << c.userId << " " << c.given;
    }
}

// The direct room's creation held by the devserver until the test lets it go.
class UserProfileHeldRoomTest : public core::RoomServiceDevserverTest {
protected:
    UserProfileHeldRoomTest() : core::RoomServiceDevserverTest({QStringLiteral("--hold-path"), QStringLiteral("/createRoom")}) {}

    platform::ProviderContainer providers_;
};

TEST_F(UserProfileHeldRoomTest, ARoomMadeForThePreviousAccountOpensNoCallAndTellsNothing)
{
    const auto peer = tessaly::testing::registerDevserverAccount(
        server_.url(), tessaly::testing::uniqueLocalpart("binh"), "pw-profile-held");
    ASSERT_TRUE(peer);
    UserProfileController profile(providers_);
    profile.setUserId(QString::fromStdString(*peer));
    profile.componentComplete();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !profile.loading(); }, tessaly::testing::kAwaitCeilingMs));
    QSignalSpy calls(&profile, &UserProfileController::callRequested);
    QSignalSpy told(&profile, &UserProfileController::feedback);

    profile.startCall(true);
    ASSERT_TRUE(profile.busy());
    // One held answer proves that the creation request has reached the server. Logging out sooner
    // could end the session before there was a room in the making.
    ASSERT_EQ(tessaly::testing::awaitHeldAnswers(server_.url()), 1);
    // Another account signs in while the room is being made.
    awaitTask(session().logout());
    // The new account signs in before the answer is released, so the old request ends under a
    // different session.
    signIn(tessaly::testing::uniqueLocalpart("chi"));
    tessaly::testing::releaseHeldAnswers(server_.url());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !profile.busy(); }, tessaly::testing::kAwaitCeilingMs));
    // Checked once busy has dropped, when the late answer has been dealt with; neither a call nor
    // a message may reach the new account.
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(told.isEmpty()) << told.value(0).value(0).toString().toStdString();
}

} // namespace
} // namespace tessaly::features::contacts
