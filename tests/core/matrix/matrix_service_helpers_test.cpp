/*
 * Checks the names and addresses the Matrix service derives, then how its failures reach the
 * caller. The names tests feed fixed inputs to helpers and talk to no server, though the media
 * test goes through the shared MatrixService instance and so has to drop its client first. The
 * fixture test runs against a local homeserver, with data and keys redirected before the service
 * is used. There a failed login is seen from both sides: the notifier returns false and keeps the
 * text, while the service throws a MatrixServiceError.
 */
#include "core/matrix/matrix_auth_notifier.h"
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/stores/draft_storage.h"
#include "tests/core/temporary_preferences.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

TEST(MatrixServiceNamesTest, DatabaseNamesFollowTheUserAndHomeserver)
{
    // Both inputs are optional because a missing value and an empty one are separate cases,
    // although an absent and an empty user id lead to the same bare name.
    struct Case {
        std::optional<QString> userId;
        std::optional<QString> homeserver;
        QString expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, QStringLiteral("veska_matrix_db")},
        {QStringLiteral(""), QStringLiteral("hs1"), QStringLiteral("veska_matrix_db")},
        {QStringLiteral("@an:hs1"), std::nullopt, QStringLiteral("veska_matrix_db_an_hs1")},
        {QStringLiteral("an"), QStringLiteral("hs1"), QStringLiteral("veska_matrix_db_an_hs1")},
        {QStringLiteral("an"), QStringLiteral("https://hs1/"), QStringLiteral("veska_matrix_db_an_hs1")},
        {QStringLiteral("@@a.b:hs-1"), std::nullopt, QStringLiteral("veska_matrix_db_a_b_hs_1")},
        {QStringLiteral("an"), QStringLiteral("http://[::1"), QStringLiteral("veska_matrix_db_an")},
        {QStringLiteral("../../etc/x"), std::nullopt, QStringLiteral("veska_matrix_db_") + QStringLiteral("______etc_x")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatrixService::dbNameForUser(c.userId, c.homeserver), c.expected)
            << c.userId.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(MatrixServiceNamesTest, DeviceNamesCarryTheDeviceId)
{
    // An empty device id gives the plain name without a dangling separator.
    EXPECT_EQ(MatrixConfig::deviceDisplayNameFor(QString()), QStringLiteral("Tessaly Windows"));
    EXPECT_EQ(MatrixConfig::deviceDisplayNameFor(QStringLiteral("ABC")), QStringLiteral("Tessaly Windows · ABC"));
    // The login method key keeps the user id as it is, unlike the database name, where @ and : are
    // replaced.
    EXPECT_EQ(MatrixService::loginMethodKey(QStringLiteral("@an:hs1")), QStringLiteral("login_method_@an:hs1"));
}

TEST(MatrixServiceNamesTest, MediaUrisBecomeDownloadUrlsOnlyWhenWellFormed)
{
    auto& service = MatrixService::instance();
    // The default server makes the addresses only while no client names its own.
    awaitTask(service._disposeCurrentClient());
    // Both trailing slashes have to go before the path is joined, or the expected address below
    // would contain extra ones.
    MatrixService::setDefaultHomeserverUrl(QStringLiteral("https://hs1.example//"));
    // The host of the result is the default homeserver; the server named in the mxc address
    // appears only in the path, followed by the media id.
    EXPECT_EQ(service.mxcToHttpUrl(QStringLiteral("mxc://hs1.example/AbC_1-2")),
              QStringLiteral("https://hs1.example/_matrix/media/r0/download/hs1.example/AbC_1-2"));
    // The two variants report a refused address differently: mxcToHttpUrl with an empty string,
    // mxcToNullableHttpUrl with nullopt. Plain web addresses are refused as well, not passed
    // through.
    EXPECT_EQ(service.mxcToHttpUrl(QStringLiteral("https://cdn.example/a.png")), QString());
    EXPECT_EQ(service.mxcToNullableHttpUrl(QStringLiteral("http://127.0.0.1:9/a.png")), std::nullopt);
    EXPECT_EQ(service.mxcToHttpUrl(std::nullopt), QString());
    EXPECT_EQ(service.mxcToNullableHttpUrl(std::nullopt), std::nullopt);
    // Event content cannot steer the address: bad server names and media ids give nothing.
    for (const char* bad : {"mxc://hs1.example/../../_matrix/client/v3/logout", "mxc://evil.example/id?access_token=x",
                            "mxc://hs1.example/", "mxc:///id", "mxc://a b/id", "mxc://../logout", "mxc://./id",
                            "mxc://hs1..example/id", "mxc://hs1.example/id\n"})
        EXPECT_EQ(service.mxcToNullableHttpUrl(QString::fromLatin1(bad)), std::nullopt) << bad;
    // A bracketed IPv6 server name with a port is well formed, so its brackets and colons stay in
    // the path unchanged.
    EXPECT_EQ(service.mxcToHttpUrl(QStringLiteral("mxc://[::1]:8448/Id")),
              QStringLiteral("https://hs1.example/_matrix/media/r0/download/[::1]:8448/Id"));
}

TEST(MatrixServiceNamesTest, WellKnownDocumentsGiveTheBaseUrlOrFail)
{
    using Json = nlohmann::ordered_json;
    EXPECT_EQ(HomeserverInfo::fromWellKnown(Json::parse(R"({"m.homeserver":{"base_url":"https://m.hs1"}})")).baseUrl,
              QStringLiteral("https://m.hs1"));
    // A missing m.homeserver entry is not an error and leaves the base URL empty. An entry of the
    // wrong type throws, whether it is the entry itself (a string instead of an object) or its
    // base_url (7 instead of a string).
    EXPECT_EQ(HomeserverInfo::fromWellKnown(Json::object()).baseUrl, QString());
    EXPECT_THROW(HomeserverInfo::fromWellKnown(Json::parse(R"({"m.homeserver":"https://m.hs1"})")),
                 std::invalid_argument);
    EXPECT_THROW(HomeserverInfo::fromWellKnown(Json::parse(R"({"m.homeserver":{"base_url":7}})")),
                 std::invalid_argument);
}

// Against a homeserver that asks for a registration token the app cannot answer.
class MatrixAuthNotifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both the skip and a failed assertion here keep the test body from running, but TearDown
        // still runs.
        if (server_.skipReason())
            GTEST_SKIP() << *server_.skipReason();
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        // The data directory and both stores must be in place before a test first logs in or
        // registers through the service.
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        MatrixSecureStore::setSharedForTesting(std::make_unique<MatrixSecureStore>(storage_));
        // Drafts and receipts keep their keys in the same test store.
        setCredentialStoreForTesting(&storage_);
    }

    // The credential store is held by plain pointer, and storage_ is destroyed only after
    // TearDown, so the pointer is cleared while its target still exists.
    void TearDown() override { setCredentialStoreForTesting(nullptr); }

    testing::TestHomeserver server_{{QStringLiteral("--registration-token"), QStringLiteral("secret-token")}};
    QTemporaryDir data_;
    testing::TemporaryPreferences preferences_;
    testing::InMemorySecureStorage storage_;
};

TEST_F(MatrixAuthNotifierTest, FailuresEndWithTheirTextInsteadOfWaiting)
{
    MatrixAuthNotifier notifier(MatrixService::instance());
    const QString homeserver = server_.url().toString();

    // The notifier turns the failure into a false result, so nothing is thrown here. Loading must
    // have ended as well, and the text names the stage that could not be answered.
    EXPECT_FALSE(awaitTask(notifier.registerAccount(homeserver, QStringLiteral("an"), QStringLiteral("pw-123456"))));
    EXPECT_FALSE(notifier.value().isLoading);
    EXPECT_FALSE(notifier.value().isSuccess);
    EXPECT_TRUE(notifier.value().error.value_or(QString()).contains(QStringLiteral("m.login.registration_token")))
        << notifier.value().error.value_or(QString()).toStdString();
    EXPECT_EQ(MatrixService::instance().currentState(), MatrixServiceState::error);

    // The server's words are shown; its errcode stays the error's code.
    EXPECT_FALSE(awaitTask(notifier.loginWithPassword(homeserver, QStringLiteral("nobody"), QStringLiteral("wrong"))));
    EXPECT_EQ(notifier.value().error, QStringLiteral("Invalid username or password."));
    // The same login made directly on the service throws, which exposes the code that the
    // notifier's text leaves out. Should the call return, ADD_FAILURE records it, since otherwise
    // the test would pass without checking anything.
    try {
        awaitTask(
            MatrixService::instance().loginWithPassword(homeserver, QStringLiteral("nobody"), QStringLiteral("wrong")));
        ADD_FAILURE() << "a wrong password signed in";
    } catch (const MatrixServiceError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("M_FORBIDDEN"));
    }

    // Discovery reads the server's document, and falls back to the name itself
    // when nothing answers; plain http only for this machine.
    const QString name = QStringLiteral("127.0.0.1:") + QString::number(server_.url().port());
    const auto found = awaitTask(MatrixService::instance().discoverHomeserver(name));
    // Only the port is compared, so the document may spell the host differently from the name that
    // was looked up.
    EXPECT_EQ(QUrl(found.baseUrl).port(), server_.url().port()) << found.baseUrl.toStdString();
    EXPECT_EQ(awaitTask(MatrixService::instance().discoverHomeserver(QStringLiteral("127.0.0.1:9"))).baseUrl,
              QStringLiteral("http://127.0.0.1:9"));
}

} // namespace
} // namespace tessaly::core
