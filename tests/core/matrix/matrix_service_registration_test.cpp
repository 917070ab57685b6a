/*
 * Drives account registration through its staged authentication, mostly against a scripted stub
 * and once against a development server process. RegistrationStub answers 401 with the open stages
 * until each has been seen, and records what the client sent so that a test can inspect it
 * afterwards. The tests go through the shared MatrixService instance, so each first redirects
 * storage in SetUp and builds its own server. They cover the order of the answers, the switch of
 * notification settings to the new account, and the ways registration ends in an error.
 */
#include "core/matrix/matrix_auth_notifier.h"
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/notifications/notification_settings_service.h"
#include "core/stores/draft_storage.h"
#include "stub_http_server.h"
#include "tests/core/temporary_preferences.h"
#include "tests/platform/matrix/devserver_process.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using testing::StubRequest;
using testing::StubResponse;
using testing::awaitTask;
using testing::DevserverProcess;

// Serialises the body so that each stub answer can be written as a JSON literal beside its status.
StubResponse json(int status, const Json& body)
{
    return StubResponse{status, QByteArray::fromStdString(body.dump())};
}

// A homeserver whose registration asks for the given stages one after the other.
class RegistrationStub {
public:
    // With neverDone set, the stub keeps answering 401 even when the completed list already holds
    // every stage.
    explicit RegistrationStub(std::vector<std::string> stages, bool neverDone = false)
        : stages_(std::move(stages)), neverDone_(neverDone)
    {
    }

    // For the stages dummy and password, the first request carries no auth and gets 401 with
    // nothing completed, the dummy answer gets 401 with one completed, and the password answer
    // gets 200. The stub checks neither the order of the stages nor the session or password; the
    // tests do that through auths.
    std::optional<StubResponse> answer(const StubRequest& request)
    {
        // The query is cut off first, so that parameters after the path do not defeat the suffix
        // checks.
        const QByteArray path = request.target.split('?').front();
        if (path.endsWith("/versions"))
            return json(200, {{"versions", {"v1.11"}}});
        if (!path.endsWith("/register"))
            return json(404, {{"errcode", "M_UNRECOGNIZED"}, {"error", "Unrecognized"}});
        const Json body = Json::parse(request.body.toStdString());
        if (body.contains("auth")) {
            auths.push_back(body["auth"]);
            const std::string type = body["auth"].value("type", "");
            // A stage counts once however often it is sent, so repeating dummy cannot stand in for
            // password when the sizes are compared.
            if (std::find(completed_.begin(), completed_.end(), type) == completed_.end())
                completed_.push_back(type);
        }
        // The nested braces make flows an array with a single flow object, whose stages are the
        // complete list. The session value is fixed, and the client has to send it back with each
        // stage.
        if (neverDone_ || completed_.size() < stages_.size())
            return json(401, {{"session", "uia-1"}, {"flows", {{{"stages", stages_}}}}, {"completed", completed_}});
        return json(200, {{"user_id", "@an:stub"}, {"access_token", "tok-an"}, {"device_id", "DEV1"}});
    }

    // Holds the auth objects in order of arrival, repeats included; requests without auth are not
    // recorded.
    std::vector<Json> auths;

private:
    std::vector<std::string> stages_;
    std::vector<std::string> completed_;
    bool neverDone_;
};

class MatrixServiceRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        MatrixSecureStore::setSharedForTesting(std::make_unique<MatrixSecureStore>(storage_));
        // Drafts and receipts keep their keys in the same test store.
        setCredentialStoreForTesting(&storage_);
    }

    // Clears the plain pointer before storage_, which it refers to, is destroyed with the fixture.
    void TearDown() override { setCredentialStoreForTesting(nullptr); }

    QTemporaryDir data_;
    testing::TemporaryPreferences preferences_;
    testing::InMemorySecureStorage storage_;
};

TEST_F(MatrixServiceRegistrationTest, DummyAndPasswordStagesAreAnsweredInTurn)
{
    RegistrationStub stub({"m.login.dummy", "m.login.password"});
    // The handler refers to stub, so stub is declared first and outlives the server.
    testing::StubHttpServer server([&stub](const StubRequest& r) { return stub.answer(r); });
    auto& service = MatrixService::instance();
    awaitTask(service.registerAccount(server.url().toString(), QStringLiteral("an"), QStringLiteral("pw-123456")));

    // The flow's stages in its own order.
    ASSERT_EQ(stub.auths.size(), 2u);
    // Json is ordered_json, whose objects compare equal only with their keys in the same order, so
    // this also fixes type before session.
    EXPECT_EQ(stub.auths[0], Json::parse(R"({"type":"m.login.dummy","session":"uia-1"})"));
    EXPECT_EQ(stub.auths[1]["type"], "m.login.password");
    EXPECT_EQ(stub.auths[1]["identifier"], Json::parse(R"({"type":"m.id.user","user":"an"})"));
    EXPECT_EQ(stub.auths[1]["password"], "pw-123456");
    EXPECT_EQ(stub.auths[1]["session"], "uia-1");
    EXPECT_EQ(service.userId(), QStringLiteral("@an:stub"));
    EXPECT_TRUE(service.isLoggedIn());
}

TEST_F(MatrixServiceRegistrationTest, TheNewAccountsNotificationSettingsBecomeCurrent)
{
    auto& settings = NotificationSettingsService::instance();
    const QString earlier = QStringLiteral("@khac:stub");
    // Gives an earlier account a setting that differs from the default, so that a leak into the
    // new account would show.
    awaitTask(settings.loadSettingsForUser(earlier));
    NotificationSettings quiet = settings.current();
    quiet.showMessagePreview = false;
    awaitTask(settings.updateSettings(quiet, earlier));
    // Without this, the check for true after registration could pass merely because the change
    // never took effect.
    ASSERT_FALSE(settings.current().showMessagePreview);

    RegistrationStub stub({"m.login.dummy"});
    testing::StubHttpServer server([&stub](const StubRequest& r) { return stub.answer(r); });
    awaitTask(MatrixService::instance().registerAccount(server.url().toString(), QStringLiteral("an"),
                                                        QStringLiteral("pw-123456")));
    ASSERT_EQ(MatrixService::instance().userId(), QStringLiteral("@an:stub"));

    EXPECT_TRUE(settings.current().showMessagePreview) << "the earlier account's settings stay its own";
    NotificationSettings silent = settings.current();
    silent.enableSound = false;
    // No user id is passed, so the change goes to whichever account is current. The stored values
    // show the split: sound is off only for @an:stub, and the preview is off for the earlier
    // account.
    awaitTask(settings.updateSettings(silent));
    EXPECT_FALSE(NotificationSettingsService::readStoredSettings(QStringLiteral("@an:stub")).enableSound)
        << "a change goes to the new account";
    EXPECT_TRUE(NotificationSettingsService::readStoredSettings(earlier).enableSound);
    EXPECT_FALSE(NotificationSettingsService::readStoredSettings(earlier).showMessagePreview);
}

TEST_F(MatrixServiceRegistrationTest, AServerThatNeverFinishesEndsInAnError)
{
    RegistrationStub stub({"m.login.dummy"}, true);
    testing::StubHttpServer server([&stub](const StubRequest& r) { return stub.answer(r); });
    auto& service = MatrixService::instance();
    try {
        awaitTask(service.registerAccount(server.url().toString(), QStringLiteral("an"), QStringLiteral("pw-123456")));
        ADD_FAILURE() << "registration reported success";
    } catch (const MatrixServiceError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("UIA_NOT_COMPLETED"));
    }
    // An upper bound, not an exact count: the client has to give up by itself after at most eight
    // answers, although the stub would go on asking.
    EXPECT_LE(stub.auths.size(), 8u);
    EXPECT_EQ(service.currentState(), MatrixServiceState::error);
}

TEST_F(MatrixServiceRegistrationTest, AServerOfferingAnEmailFlowBesideTheDummyOneRegistersThroughTheDummyFlow)
{
    DevserverProcess server({QStringLiteral("--registration-email-flow")});
    // An empty URL means the process did not start, and its error text is then printed.
    ASSERT_FALSE(server.url().isEmpty()) << server.error().toStdString();
    auto& service = MatrixService::instance();
    awaitTask(service.initialize());
    awaitTask(service.registerAccount(server.url().toString(), QStringLiteral("lan"), QStringLiteral("pw-lan-123")));
    EXPECT_TRUE(service.isLoggedIn());
    // The server part of the id is the name the server reports, localhost, not the address used to
    // reach it.
    EXPECT_EQ(service.userId(), QStringLiteral("@lan:localhost"));
}

TEST_F(MatrixServiceRegistrationTest, AForbiddenRegistrationShowsTheRefusalWhateverTheServerSays)
{
    testing::StubHttpServer server([](const StubRequest& request) -> std::optional<StubResponse> {
        // Only registration is refused with 403; any other path, the versions request included,
        // gets 404, so the refusal has to come from the register call.
        if (request.target.split('?').front().endsWith("/register"))
            return json(403, {{"errcode", "M_FORBIDDEN"}, {"error", "Not on this server"}});
        return json(404, {{"errcode", "M_UNRECOGNIZED"}, {"error", "Unrecognized"}});
    });
    MatrixAuthNotifier notifier(MatrixService::instance());
    EXPECT_FALSE(awaitTask(notifier.registerAccount(server.url().toString(), QStringLiteral("an"),
                                                    QStringLiteral("pw-123456"))));
    // The server's own sentence, "Not on this server", must not appear; M_FORBIDDEN on
    // registration maps to this fixed text instead.
    EXPECT_EQ(notifier.value().error,
              QStringLiteral("Máy chủ này đã tắt tính năng đăng ký mật khẩu trực tiếp. Vui lòng đăng nhập bằng SSO / "
                             "Google hoặc liên hệ Quản trị viên máy chủ để được cấp tài khoản."));
}

} // namespace
} // namespace tessaly::core
