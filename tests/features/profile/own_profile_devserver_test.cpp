/*
 * Runs the own profile's controller and screen against a devserver with a signed-in user, so saved
 * fields travel through the real services and back. SetUp saves one set of contact fields, and the
 * tests then add a server profile field, a room member event or a changed saved account to see
 * which source wins. UnreadySource covers the path taken while the session is not ready. A
 * controller starts loading when it is built, so server data, saved accounts and the source
 * factory must be in place before that.
 */
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "core/rooms/people/admin/matrix_admin_service.h"
#include "features/profile/screens/own_profile_controller.h"
#include "platform/http/http_client.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"
#include "tests/core/run_until.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/features/profile/signed_in_devserver.h"
#include "tests/support/await_task.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace tessaly::features::profile {
namespace {

using tessaly::testing::awaitTask;
using tessaly::testing::runUntil;

// The Matrix source, except that the session reports itself not ready yet
// (as while it restores) and, when told, another user.
class UnreadySource : public OwnProfileSource {
public:
    // The id is fixed here and may differ from the session's user; without a value the source
    // reports no user.
    explicit UnreadySource(std::optional<QString> userId) : userId_(std::move(userId)) {}
    std::optional<QString> userId() override { return userId_; }
    // Always false, which sends the controller to the saved accounts for the avatar, even though
    // the session below is signed in.
    bool isReady() override { return false; }
    QCoro::Task<std::optional<OwnProfileRecord>> lookUpProfile(QString userId) override
    {
        // Passes the lookup on to the real source, so just the readiness and the user id are
        // altered.
        co_return co_await inner_->lookUpProfile(userId);
    }
    QString memberAvatarUrl(const QString& userId) override { return inner_->memberAvatarUrl(userId); }
    ContactMap contactInfo(const QString& userId) override { return inner_->contactInfo(userId); }
    QCoro::Task<ContactMap> extendedProfile(QString userId, QString name) override
    {
        co_return co_await inner_->extendedProfile(userId, name);
    }

private:
    std::optional<QString> userId_;
    std::unique_ptr<OwnProfileSource> inner_ = matrixOwnProfileSource();
};

// A session signed in to a devserver of its own, with the own contact
// fields saved through the social service as the editors save them.
class SignedInOwnProfile : public SignedInDevserver {
protected:
    SignedInOwnProfile() : SignedInDevserver(QStringLiteral("own-an"), QStringLiteral("pw-own-profile")) {}

    // The base must sign in first, as the save at the end goes through the session's services.
    void SetUp() override
    {
        SignedInDevserver::SetUp();
        // put() dereferences the access token and so needs a signed-in session. A fatal failure in
        // SetUp makes googletest skip the test body.
        ASSERT_TRUE(session().isLoggedIn());
        // The admin service is a process-wide instance, so it is reset before and after each test
        // to keep state from crossing over.
        core::MatrixAdminService::instance().resetForTesting();
        core::ContactProfileFields fields;
        fields.fullName = QStringLiteral("An");
        fields.employeeCode = QStringLiteral("NV7");
        fields.department = QStringLiteral("Kế toán");
        fields.companyName = QStringLiteral("Công ty Mạng");
        fields.jobTitle = QStringLiteral("Kế toán viên");
        // Waits for the save to finish; a controller built earlier could load the account without
        // these fields.
        awaitTask(core::MatrixSocialService::instance().saveMyExtendedContactProfile(fields));
    }
    void TearDown() override
    {
        // Clears the factory one test installs, or later controllers in the process would still
        // get that source.
        OwnProfileController::setSourceFactoryForTesting(nullptr);
        core::MatrixAdminService::instance().resetForTesting();
        SignedInDevserver::TearDown();
    }

    static QString ownId() { return session().userId().value_or(QString()); }

    // A request of the signed-in user, answered 2xx.
    void put(const QString& path, const QJsonObject& body)
    {
        platform::http::HttpRequest request;
        request.method = "PUT";
        // The path starts with a slash, so it replaces the path of the base URL and keeps its
        // scheme, host and port.
        request.url = QUrl(url_).resolved(QUrl(path));
        request.header("Authorization", "Bearer " + QByteArray::fromStdString(*session().client().accessToken()));
        request.header("Content-Type", "application/json");
        request.body = QJsonDocument(body).toJson();
        const platform::http::OwnHttpClient http = platform::http::makeOwnHttpClient();
        const platform::http::HttpResponse answer = awaitTask(http->send(request));
        // Integer division accepts the whole 2xx range: 200 and 204 both give 2, 404 gives 4.
        ASSERT_EQ(answer.status / 100, 2) << path.toStdString();
    }

    // Pumps until loading ends. A timeout is a fatal failure, but it leaves just this helper and
    // the calling test goes on.
    static void awaitLoaded(OwnProfileController& controller)
    {
        ASSERT_TRUE(runUntil([&] { return !controller.loading(); }));
    }
    // Reduces the chips to their texts in display order, so one list comparison checks content,
    // order and count.
    static QStringList chips(const OwnProfileController& controller)
    {
        QStringList texts;
        for (const QVariant& chip : controller.chips())
            texts << chip.toMap().value(QStringLiteral("text")).toString();
        return texts;
    }
};

// The same, with the screen offscreen over that account; any QML warning fails the test.
class OwnProfileDevserverTest : public chat::QmlSceneFixtureOver<SignedInOwnProfile> {
protected:
    OwnProfileDevserverTest() : chat::QmlSceneFixtureOver<SignedInOwnProfile>(QSize(900, 1000)) {}
};

// Gives the account a company in two places and an avatar in just a room, then checks which value
// reaches the controller.
TEST_F(OwnProfileDevserverTest, TheProfileTheFirstMemberAvatarAndTheServersFieldsOverTheSocialOnesAreLoaded)
{
    // The homeserver's own profile field names another company than the social profile.
    put(QStringLiteral("/_matrix/client/v3/profile/") + QString::fromLatin1(QUrl::toPercentEncoding(ownId()))
            + QStringLiteral("/im.veska.profile"),
        QJsonObject{{QStringLiteral("im.veska.profile"),
                     QJsonObject{{QStringLiteral("company_name"), QStringLiteral("Công ty Máy chủ")}}}});
    // The profile has no avatar; a room's member event of the user has one.
    auto& client = session().client();
    // Creating the room also joins the user, so the event sent next replaces an existing member
    // state and adds the avatar to it.
    const std::string roomId = awaitTask(client.api()->createRoom({{"name", "Phòng ảnh"}}));
    awaitTask(client.api()->sendStateEvent(roomId, "m.room.member", ownId().toStdString(),
                                           {{"membership", "join"}, {"avatar_url", "mxc://hs/member-avatar"}}));
    // The server accepting the event does not mean the client has it. The wait ends once the
    // client's own room state holds the avatar; loading earlier could miss it.
    ASSERT_TRUE(runUntil([&] {
        for (const platform::matrix::Room& room : client.rooms()) {
            const auto member = room.state("m.room.member", ownId().toStdString());
            if (member && member->content.value("avatar_url", std::string()) == "mxc://hs/member-avatar")
                return true;
        }
        return false;
    }));

    OwnProfileController controller;
    // Holds because no event loop has run since construction, so the load cannot have finished.
    EXPECT_TRUE(controller.loading());
    EXPECT_EQ(controller.displayName(), QString()) << "no name while loading";
    awaitLoaded(controller);
    // Built from the saved full name, employee code and department; company and job title are not
    // part of it.
    EXPECT_EQ(controller.displayName(), QStringLiteral("An - NV7 - Kế toán"));
    EXPECT_EQ(controller.avatarUrl(), QStringLiteral("mxc://hs/member-avatar"));
    EXPECT_EQ(controller.loaded().value(QStringLiteral("companyName")).toString(), QStringLiteral("Công ty Máy chủ"));
    // Takes everything after the first colon, so a port survives: "@an:host:8448" gives
    // "host:8448".
    EXPECT_EQ(controller.loaded().value(QStringLiteral("homeserver")).toString(), ownId().section(u':', 1));
    // The company is the server's and not the "Công ty Mạng" saved in SetUp; the other account
    // fields still come from the social profile.
    EXPECT_EQ(chips(controller), (QStringList{QStringLiteral("NV7"), QStringLiteral("Công ty Máy chủ"),
                                              QStringLiteral("Kế toán"), QStringLiteral("Kế toán viên"),
                                              QStringLiteral("Trực tuyến")}));
}

TEST_F(OwnProfileDevserverTest, WhileTheSessionIsNotReadyTheSavedAccountGivesTheAvatarAndTheServiceTheFields)
{
    auto& store = core::MatrixSecureStore::shared();
    const QList<core::MatrixAccountSession> accounts = awaitTask(store.getAccounts());
    // Finds the session's own entry by user id, as the store returns a list of accounts.
    const auto own = std::find_if(accounts.begin(), accounts.end(), [](const auto& a) { return a.userId() == ownId(); });
    ASSERT_NE(own, accounts.end());
    // Copies the saved account field by field and changes just the avatar, so the value expected
    // below can come from nowhere but the store.
    core::MatrixAccountSession::Fields fields{own->userId(),      own->homeserver(), own->accessToken(),
                                              own->deviceId(),    own->displayName(), QStringLiteral("mxc://hs/vault"),
                                              own->refreshToken(), own->lastActive()};
    awaitTask(store.saveAccount(core::MatrixAccountSession(fields)));

    // The factory must be in place before the controller is built, since the controller starts
    // with the source it gets then.
    OwnProfileController::setSourceFactoryForTesting([] { return std::make_unique<UnreadySource>(ownId()); });
    OwnProfileController controller;
    awaitLoaded(controller);
    EXPECT_EQ(controller.avatarUrl(), QStringLiteral("mxc://hs/vault"));
    // SetUp saved the full name "An", yet the name falls back to "own-an", the part of the id
    // between "@" and the colon.
    EXPECT_EQ(controller.displayName(), QStringLiteral("own-an")) << "no profile record: the localpart";
    EXPECT_EQ(controller.loaded().value(QStringLiteral("companyName")).toString(), QStringLiteral("Công ty Mạng"));

    // No saved account of that user: loading just ends, without an avatar.
    OwnProfileController::setSourceFactoryForTesting(
        [] { return std::make_unique<UnreadySource>(QStringLiteral("@ghost:hs")); });
    // No account is saved for "@ghost:hs" and no contact fields are known, so the map stays empty
    // while the name still comes from the id.
    OwnProfileController ghost;
    awaitLoaded(ghost);
    EXPECT_EQ(ghost.avatarUrl(), QString());
    EXPECT_EQ(ghost.displayName(), QStringLiteral("ghost"));
    EXPECT_TRUE(ghost.loaded().isEmpty());
}

TEST_F(OwnProfileDevserverTest, TheSettingsPageShowsTheAccountsProfileCardsAndServer)
{
    show(QStringLiteral("import Tessaly.Profile\nSnackBarHost {\n ProfileScreen { objectName: \"page\"; "
                        "anchors.fill: parent; embeddedInSettings: true; standalonePage: true } }"));
    // The profile arrives from the server after the page is built, so the name is polled; once it
    // is there, the account card can be read.
    ASSERT_TRUE(until([&] { return text(QStringLiteral("profileName")) == QStringLiteral("An - NV7 - Kế toán"); }));
    settle();
    QQuickItem* homeserver = item(QStringLiteral("matrixAccountRow_homeserver"));
    ASSERT_NE(homeserver, nullptr);
    EXPECT_EQ(text(QStringLiteral("matrixAccountValue"), homeserver), ownId().section(u':', 1));
    shoot(QStringLiteral("own-profile-settings-page"));
}

} // namespace
} // namespace tessaly::features::profile
