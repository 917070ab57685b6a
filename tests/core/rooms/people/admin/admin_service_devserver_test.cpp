/*
 * Runs the admin service against a real devserver and checks both what it returns and which
 * requests it makes. The fixture starts the server with one account as administrator, hands the
 * service a transport that notes its requests, and offers helpers to change accounts and to write
 * or read server data past the service. The service is a shared instance, so the fixture resets it
 * before and after a test. Tests usually prepare data, call the service, then compare request
 * counts to tell a cached answer from a fresh one.
 */
#include "core/matrix/matrix_service_error.h"
#include "core/social/matrix_social_service.h"
#include "core/providers/admin_providers.h"
#include "core/rooms/people/admin/matrix_admin_service.h"
#include "core/rooms/people/admin/user_metadata_map.h"
#include "platform/http/http_client.h"
#include "platform/storage/preferences_store.h"
#include "tests/core/rooms/room_service_fixture.h"

#include <QJsonDocument>

namespace tessaly::core {
namespace {

using platform::http::HttpRequest;
using platform::http::HttpResponse;

// Used by switchTo to sign in an account that already exists, so it has to equal the password that
// account was registered with.
constexpr const char* kAdminPassword = "pw-room-service";

// Real requests, each one noted by method and path.
class CountingTransport : public platform::http::HttpTransport {
public:
    QCoro::Task<HttpResponse> send(HttpRequest request) override
    {
        // Noted before the request is moved away, and whether or not it succeeds. The path stays
        // percent-encoded and has no query, so tests look for %23 where an alias has a #.
        requests << QString::fromLatin1(request.method) + u' ' + request.url.path(QUrl::FullyEncoded);
        return inner_->send(std::move(request));
    }
    void close() override {}

    // Matches the part anywhere in the method and path, so a longer path containing it counts too.
    qsizetype countContaining(const QString& part) const
    {
        return std::count_if(requests.begin(), requests.end(), [&part](const QString& r) { return r.contains(part); });
    }

    QStringList requests;

private:
    std::shared_ptr<platform::http::HttpClient> inner_{new platform::http::HttpClient,
                                                       platform::http::DeferredClientDelete{}};
};

// One devserver per test on which rootLocalpart() is a server admin.
class AdminServiceDevserverTest : public RoomServiceDevserverTest {
protected:
    AdminServiceDevserverTest() : RoomServiceDevserverTest({QStringLiteral("--admin"), rootLocalpart()}) {}

    // The name is made once per process. The constructor passes it to the server as administrator
    // and the tests sign in with it later, so both must get the same one.
    static QString rootLocalpart()
    {
        static const QString name = QString::fromStdString(testing::uniqueLocalpart("root"));
        return name;
    }

    void SetUp() override
    {
        RoomServiceDevserverTest::SetUp();
        // As in the app: its reset at every sign-in also starts the social caches over.
        rooms();
        admin().resetForTesting();
        admin().setTransportForTesting(transport_);
    }
    // Undoes the changes to shared state before the base fixture ends. The social settings are
    // static, so clearing them here also covers a test that stopped before its own clean-up.
    void TearDown() override
    {
        admin().setTransportForTesting(nullptr);
        admin().resetForTesting();
        MatrixSocialService::setAdminSettings({});
        RoomServiceDevserverTest::TearDown();
    }

    static MatrixAdminService& admin() { return MatrixAdminService::instance(); }
    static QString ownId() { return session().userId().value_or(QString()); }

    // Ends a running session, then signs in as the given account. With registered set it logs in
    // by password to an existing account, which gives a new session for the same user; otherwise
    // it goes through signIn. A failed assertion in here returns from this helper alone, and the
    // calling test carries on.
    void switchTo(const QString& localpart, bool registered)
    {
        if (session().isLoggedIn())
            awaitTask(session().logout());
        if (registered) {
            // The answer says whether the new device still has to be verified; the session stands either way.
            awaitTask(session().loginWithPassword(server_.url().toString(), localpart, kAdminPassword));
            ASSERT_TRUE(session().isLoggedIn());
        } else
            signIn(localpart.toStdString());
    }

    // A request with the session's token, answered 2xx.
    void call(const QByteArray& method, const QString& path, const QJsonObject& body)
    {
        HttpRequest request;
        request.method = method;
        request.url = server_.url().resolved(QUrl(path));
        // The token is dereferenced directly, so a session must be signed in before this is
        // called.
        request.header("Authorization", "Bearer " + QByteArray::fromStdString(*client().accessToken()));
        request.header("Content-Type", "application/json");
        request.body = QJsonDocument(body).toJson();
        // A client of its own keeps these preparing requests out of the counts in transport_.
        const platform::http::OwnHttpClient http = platform::http::makeOwnHttpClient();
        awaitTask(http->send(request));
    }

    QString ownPath(const QString& tail) const
    {
        // A user id contains @ and :, so it is percent-encoded to stand as one path segment.
        return QStringLiteral("/_matrix/client/v3/profile/") + QString::fromLatin1(QUrl::toPercentEncoding(ownId())) + tail;
    }

    // Reads the account data from the server without the admin service, so its cache cannot hide
    // what was really stored. It throws when there is no such data, which the last test relies on.
    Json storedMetadata() const
    {
        return awaitTask(client().api()->accountData(ownId().toStdString(), "im.veska.user_metadata"));
    }

    std::shared_ptr<CountingTransport> transport_ = std::make_shared<CountingTransport>();
};

TEST_F(AdminServiceDevserverTest, GathersProfileOwnAccountDataAndTheServerAnswerForAServerAdmin)
{
    switchTo(rootLocalpart(), false);
    // The display name packs three fields divided by " - "; the service is expected to split them,
    // with NV042 as the employee code.
    awaitTask(client().setDisplayName("Phương - NV042 - Kế toán"));
    call("PUT", ownPath(QStringLiteral("/im.veska.profile")),
         QJsonObject{{QStringLiteral("im.veska.profile"),
                      QJsonObject{{QStringLiteral("job_title"), QStringLiteral("Kỹ sư")},
                                  {QStringLiteral("phone"), QStringLiteral("0901234567")}}}});
    awaitTask(client().api()->setAccountData(ownId().toStdString(), "im.veska.social.profile",
                                             Json{{"company_name", "Công ty Tessa"}, {"bio", "Thích leo núi"}}));
    call("POST", QStringLiteral("/_devserver/email/v1/bind"), QJsonObject{{QStringLiteral("address"), QStringLiteral("phuong@corp.vn")}});

    // The blank in front of the id is deliberate: the lookup must work as if it were not there.
    const ExtendedProfile profile = awaitTask(admin().fetchUserExtendedProfile(QStringLiteral(" ") + ownId()));
    // The values come from several places: the split display name, the custom profile field, the
    // social account data, the bound e-mail and the server's own answer. The job title is expected
    // twice, as jobTitle and as notes.
    const ExtendedProfile expected{{"displayName", "Phương - NV042 - Kế toán"},
                                   {"fullName", "Phương"},
                                   {"employeeCode", "NV042"},
                                   {"department", "Kế toán"},
                                   {"jobTitle", "Kỹ sư"},
                                   {"notes", "Kỹ sư"},
                                   {"companyName", "Công ty Tessa"},
                                   {"bio", "Thích leo núi"},
                                   {"email", "phuong@corp.vn"},
                                   {"phone", "0901234567"},
                                   {"homeserver", "localhost"},
                                   {"serverRole", "Quản trị viên Máy chủ (Synapse Admin)"},
                                   {"accountStatus", "Đang hoạt động"}};
    // Goes through the expected keys only, so further keys in the profile do not fail the test.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(profile.value(it.key()), it.value()) << it.key().toStdString();
    // The creation time differs from run to run, so it is only required to be present.
    EXPECT_FALSE(profile.value(QStringLiteral("createdAt")).isEmpty());
    // These keys must exist even though the test gave them no value.
    for (const char* alwaysThere : {"birthday", "website", "workStatus", "timezone", "address"})
        EXPECT_TRUE(profile.contains(QLatin1String(alwaysThere))) << alwaysThere;
    // The profile answer carried the custom field, and an e-mail was found: neither follow-up is asked.
    EXPECT_EQ(transport_->countContaining(QStringLiteral("/im.veska.profile")), 0) << transport_->requests.join(u'\n').toStdString();
    EXPECT_EQ(transport_->countContaining(QStringLiteral("/directory/room/")), 0);
    EXPECT_EQ(transport_->countContaining(QStringLiteral("/_synapse/admin/v2/users/")), 1);

    const auto veska = awaitTask(admin().fetchVeskaProfile(ownId()));
    ASSERT_TRUE(veska);
    EXPECT_EQ(veska->value(QStringLiteral("job_title")).toString(), QStringLiteral("Kỹ sư"));
    // An unknown user and a malformed id both give an empty result instead of an exception.
    EXPECT_FALSE(awaitTask(admin().fetchVeskaProfile(QStringLiteral("@nobody:localhost"))));
    EXPECT_FALSE(awaitTask(admin().fetchVeskaProfile(QStringLiteral("not-an-id"))));
}

TEST_F(AdminServiceDevserverTest, TheHomeserversRecordsAreAskedForAtMostEveryFiveMinutes)
{
    qint64 nowMs = 1'000'000;
    admin().setClockForTesting([&nowMs] { return nowMs; });
    awaitTask(admin().saveUserMetadataRecord(ownId(), QJsonObject{{QStringLiteral("job_title"), QStringLiteral("Kỹ sư")}}));
    const QString metadata = QStringLiteral("GET /_matrix/client/v3/user/");
    // Looks for GET at the start of the entry, so a write to the same account data is not taken
    // for a read.
    const auto reads = [this, &metadata] {
        return std::count_if(transport_->requests.begin(), transport_->requests.end(), [&metadata](const QString& r) {
            return r.startsWith(metadata) && r.endsWith(QStringLiteral("/account_data/im.veska.user_metadata"));
        });
    };
    awaitTask(admin().loadAllUserMetadata());
    // The second load comes 299 s after the first, still inside the 300 s. The 2 s added later
    // make it 301 s, and the server is read again.
    nowMs += 299'000;
    awaitTask(admin().loadAllUserMetadata());
    EXPECT_EQ(reads(), 1) << "within 300 s the records in memory answer";
    nowMs += 2'000;
    const auto records = awaitTask(admin().loadAllUserMetadata());
    EXPECT_EQ(reads(), 2);
    EXPECT_EQ(records.value(ownId()).value(QStringLiteral("job_title")).toString(), QStringLiteral("Kỹ sư"));
    // The clock function refers to nowMs, a local of this test, so it must be removed before the
    // test returns.
    admin().setClockForTesting(nullptr);
}

TEST_F(AdminServiceDevserverTest, AnAdministrationRefusalIsRememberedForItsTokenOnly)
{
    // Cuts the local part out of the id: "@name:localhost" gives "@name" up to the colon, then
    // "name". With no display name set by the test, the profile is expected to show it.
    const QString localpart = ownId().section(u':', 0, 0).mid(1);
    for (int fetch = 0; fetch < 2; ++fetch) {
        const ExtendedProfile profile = awaitTask(admin().fetchUserExtendedProfile(ownId()));
        EXPECT_FALSE(profile.contains(QStringLiteral("serverRole")));
        EXPECT_EQ(profile.value(QStringLiteral("displayName")), localpart);
    }
    // Two fetches but one administration request: the refusal of the first answers for the second.
    // The timeline lookup below has no such memory and is made both times.
    EXPECT_EQ(transport_->countContaining(QStringLiteral("/_synapse/admin/v2/users/")), 1);
    // Without an e-mail, a phone, a job title or a company, the public timeline is looked up.
    EXPECT_EQ(transport_->countContaining(QStringLiteral("/directory/room/%23social_timeline_")), 2);

    const std::string firstToken = *client().accessToken();
    // Signs the same account in again, so the token is the only thing that changes; the assertion
    // makes sure it did. The count then goes from 1 to 2.
    switchTo(localpart, true);
    ASSERT_NE(*client().accessToken(), firstToken);
    awaitTask(admin().fetchUserExtendedProfile(ownId()));
    EXPECT_EQ(transport_->countContaining(QStringLiteral("/_synapse/admin/v2/users/")), 2) << "a new token asks again";
}

TEST_F(AdminServiceDevserverTest, TheAdminRoleComesFromTheServerFlagOrTheConfiguredAdministrators)
{
    // configured puts the account into the administrator settings for its turn; admin is the role
    // expected in the end.
    struct Case {
        QString localpart;
        bool configured;
        bool admin;
    };
    // A name that merely begins with "admin_" or "admin." must not give the role. The third
    // account has it from the settings alone, the last from the server alone.
    const Case cases[] = {
        {QString::fromStdString(testing::uniqueLocalpart("admin_")), false, false},
        {QString::fromStdString(testing::uniqueLocalpart("admin.")), false, false},
        {QString::fromStdString(testing::uniqueLocalpart("lead")), true, true},
        {rootLocalpart(), false, true},
    };
    for (const Case& c : cases) {
        switchTo(c.localpart, false);
        if (c.configured)
            MatrixSocialService::setAdminSettings({{c.localpart}, {}});
        EXPECT_EQ(awaitTask(admin().checkCurrentUserAdminStatus()).isSystemAdmin, c.admin) << c.localpart.toStdString();
        // Emptied after each turn so that the next account cannot owe its role to these settings.
        MatrixSocialService::setAdminSettings({});
    }
    awaitTask(session().logout());
    // This account would qualify by the settings and by the server flag, so the missing session is
    // all that can deny the role.
    MatrixSocialService::setAdminSettings({{rootLocalpart()}, {}});
    EXPECT_FALSE(awaitTask(admin().checkCurrentUserAdminStatus()).isSystemAdmin) << "no session, no role";
}

TEST_F(AdminServiceDevserverTest, TheRoleProviderAsksAgainWhenAnotherAccountSignsIn)
{
    platform::ProviderContainer providers;
    auto& role = providers.read(systemAdminRoleProvider);
    // Settles on the expected role, passing through loading on every session change.
    const auto settlesOn = [&role](bool admin) {
        // A value without data does not count as settled, even when no administrator is expected.
        const auto done = [&role, admin] { return role.value().hasData() && role.value().value->isSystemAdmin == admin; };
        while (!done()) {
            // If the wait ends without an emission, the state is checked one last time, so a
            // change that had already arrived is still accepted.
            if (!awaitTask(testing::nextEmission(&role, &platform::Observable::changed)))
                return done();
        }
        return true;
    };
    EXPECT_TRUE(settlesOn(false));
    switchTo(rootLocalpart(), false);
    EXPECT_TRUE(settlesOn(true));
    awaitTask(session().logout());
    EXPECT_TRUE(settlesOn(false));
}

TEST_F(AdminServiceDevserverTest, ASaveWritesOnlyTheSignedInAccountsRecordsAndNothingCrossesToTheNextAccount)
{
    const QString first = ownId();
    const QString peer = QStringLiteral("@peer:localhost");
    awaitTask(admin().saveUserMetadataRecord(first, QJsonObject{{QStringLiteral("job_title"), QStringLiteral("Kỹ sư")}}));
    awaitTask(admin().saveUserMetadataRecord(peer, QJsonObject{{QStringLiteral("phone"), QStringLiteral("0901")}}));
    // A second save for the same user with another field: it must be merged into the record, not
    // replace it. Three saves therefore leave two users, the first with both job title and
    // birthday.
    awaitTask(admin().saveUserMetadataRecord(first, QJsonObject{{QStringLiteral("birthday"), QStringLiteral("1990-02-01")}}));
    Json stored = storedMetadata();
    EXPECT_EQ(stored.value("updated_by", ""), first.toStdString());
    EXPECT_EQ(stored["users"].size(), 2u);
    EXPECT_EQ(stored["users"][first.toStdString()].value("job_title", ""), "Kỹ sư") << "the second save kept it";
    EXPECT_EQ(stored["users"][first.toStdString()].value("birthday", ""), "1990-02-01");
    EXPECT_EQ(stored["users"][peer.toStdString()].value("phone", ""), "0901");

    switchTo(QString::fromStdString(testing::uniqueLocalpart("binh")), false);
    const QString second = ownId();
    // The earlier account's records were in the service's memory a moment ago; after the change of
    // account neither of them may show up.
    const UserMetadataMap::Records known = awaitTask(admin().loadAllUserMetadata());
    EXPECT_FALSE(known.contains(first));
    EXPECT_FALSE(known.contains(peer));
    EXPECT_EQ(awaitTask(admin().fetchUserExtendedProfile(peer)).value(QStringLiteral("phone")), QString());
    // Saving is the critical moment: records left over from the first account would be written
    // into the second one's data. One stored user shows that none were.
    awaitTask(admin().saveUserMetadataRecord(second, QJsonObject{{QStringLiteral("job_title"), QStringLiteral("Kế toán")}}));
    stored = storedMetadata();
    ASSERT_EQ(stored["users"].size(), 1u) << stored.dump();
    EXPECT_TRUE(stored["users"].contains(second.toStdString()));
}

TEST_F(AdminServiceDevserverTest, AWriteTheServerRefusesFailsTheSaveAndTheRecordStaysOnTheDevice)
{
    // Over the server's 1 MiB limit for a JSON body.
    const QString huge(1'200'000, u'x');
    // The refusal has to reach the caller as an exception, although the record itself is kept, as
    // the checks below show.
    EXPECT_THROW(awaitTask(admin().saveUserMetadataRecord(ownId(), QJsonObject{{QStringLiteral("website"), huge}})),
                 MatrixServiceError);
    EXPECT_ANY_THROW(storedMetadata()) << "nothing reached the account data";
    // The stored copy lies under a key made from the account's id, so it is looked up for this
    // account.
    const auto cached = platform::PreferencesStore::instance().getString(UserMetadataMap::preferenceKeyFor(ownId()));
    ASSERT_TRUE(cached);
    EXPECT_TRUE(cached->contains(huge));
    // The server has no such record, so this value can only come from the device: a failed save
    // must not drop it from later loads.
    EXPECT_EQ(awaitTask(admin().loadAllUserMetadata()).value(ownId()).value(QStringLiteral("website")).toString(), huge);
}

} // namespace
} // namespace tessaly::core
