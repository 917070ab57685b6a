#include "core/services/app_update_service.h"
#include "platform/http/http_client.h"
#include "tests/core/temporary_preferences.h"
#include "tests/platform/http/stub_http_server.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Result = AppUpdateCheckResult;
const QDateTime kNow(QDate(2024, 5, 6), QTime(9, 0));

class AppUpdateServiceTest : public ::testing::Test {
protected:
    testing::TemporaryPreferences prefs;
    QDateTime now = kNow;
    QByteArray windows;
    int status = 200;
    testing::StubHttpServer server{[this](const testing::StubRequest&)
                                              -> std::optional<testing::StubResponse> {
        return testing::StubResponse{status, R"({"windows":)" + windows + "}"};
    }};
};

TEST_F(AppUpdateServiceTest, RunningBuildAgainstManifestBuildsAndMinimums)
{
    struct Case {
        const char* entry;
        Result result;
        bool mandatory;
    };
    const Case cases[] = {
        {R"({"build_code":130,"min_supported_build":1})", Result::updateAvailable, false},
        {R"({"build_code":130,"min_supported_build":130})", Result::mandatoryUpdate, true},
        {R"({"build_code":129})", Result::upToDate, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        windows = c.entry;
        auto service = std::make_unique<AppUpdateService>(std::make_shared<platform::http::HttpClient>(),
                                                          server.url().toString(), [this] { return now; },
                                                          [](const QUrl&) { return true; });
        EXPECT_EQ(testing::awaitTask(service->checkForUpdate()), c.result);
        EXPECT_EQ(service->state().isMandatory(), c.mandatory);
        EXPECT_EQ(service->state().shouldShowPrompt(now), c.result != Result::upToDate);
        EXPECT_EQ(service->state().lastCheckedAt, now);
    }
    const auto& request = server.requests().back();
    EXPECT_EQ(request.target, "/app_release.json?t=" + QByteArray::number(kNow.toMSecsSinceEpoch()));
}

TEST_F(AppUpdateServiceTest, SnoozeLastsSixHoursForThatBuildOnlyAndNeverForAMandatoryOne)
{
    windows = R"({"build_code":130})";
    auto service = std::make_unique<AppUpdateService>(std::make_shared<platform::http::HttpClient>(),
                                                      server.url().toString(), [this] { return now; },
                                                      [](const QUrl&) { return true; });
    testing::awaitTask(service->checkForUpdate());
    service->snoozeCurrentUpdate();
    EXPECT_EQ(service->state().snoozedUntil, kNow.addSecs(21600));
    EXPECT_EQ(prefs.store().getInt(QStringLiteral("app_update_snoozed_until_ms")),
              kNow.addSecs(21600).toMSecsSinceEpoch());
    EXPECT_FALSE(service->state().shouldShowPrompt(kNow.addSecs(21599)));
    EXPECT_TRUE(service->state().shouldShowPrompt(kNow.addSecs(21600)));

    windows = R"({"build_code":131})";
    testing::awaitTask(service->checkForUpdate());
    EXPECT_TRUE(service->state().shouldShowPrompt(now)) << "the snooze names 130";
    EXPECT_TRUE(service->state().snoozedBuildCode) << "an automatic check keeps the snooze";
    testing::awaitTask(service->checkForUpdate(true));
    EXPECT_FALSE(service->state().snoozedBuildCode);
    EXPECT_FALSE(prefs.store().contains(QStringLiteral("app_update_snoozed_build_code")));

    windows = R"({"build_code":130,"min_supported_build":130})";
    prefs.store().setInt(QStringLiteral("app_update_snoozed_build_code"), 130);
    prefs.store().setInt(QStringLiteral("app_update_snoozed_until_ms"), kNow.addSecs(60).toMSecsSinceEpoch());
    service->restoreSnoozeFromPrefs();
    testing::awaitTask(service->checkForUpdate());
    service->snoozeCurrentUpdate();
    EXPECT_EQ(service->state().snoozedUntil, kNow.addSecs(60));
    EXPECT_TRUE(service->state().shouldShowPrompt(now));
}

TEST_F(AppUpdateServiceTest, UnreadableManifestsFailSilentlyUnlessTheUserAsked)
{
    status = 500;
    auto service = std::make_unique<AppUpdateService>(std::make_shared<platform::http::HttpClient>(),
                                                      server.url().toString(), [this] { return now; },
                                                      [](const QUrl&) { return true; });
    EXPECT_EQ(testing::awaitTask(service->checkForUpdate()), Result::error) << "the client raises non-2xx";
    EXPECT_FALSE(service->state().errorMessage);
    status = 200;
    windows = "[]";
    EXPECT_EQ(testing::awaitTask(service->checkForUpdate()), Result::upToDate);
    EXPECT_EQ(testing::awaitTask(service->checkForUpdate(true)), Result::error);
    EXPECT_EQ(service->state().errorMessage, QStringLiteral("Không thể đọc thông tin phiên bản từ máy chủ."));
}

TEST_F(AppUpdateServiceTest, OnlyHttpsLinksOpen)
{
    struct Case {
        QByteArray entry;
        bool opens;
    };
    const Case cases[] = {
        {R"({"build_code":130,"installer_url":"http://cdn.example/setup.exe"})", false},
        {R"j({"build_code":130,"installer_url":"javascript:alert(1)"})j", false},
        {R"({"build_code":130,"installer_url":"https://cdn.example/setup.exe"})", true},
    };
    QList<QUrl> openedUrls;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        windows = c.entry;
        AppUpdateService service(std::make_shared<platform::http::HttpClient>(), server.url().toString(),
                                 [this] { return now; }, [&](const QUrl& url) {
                                     openedUrls.push_back(url);
                                     return true;
                                 });
        testing::awaitTask(service.checkForUpdate());
        EXPECT_EQ(testing::awaitTask(service.applyUpdate()), c.opens);
    }
    EXPECT_EQ(openedUrls.size(), 1);
}

} // namespace
} // namespace tessaly::core
