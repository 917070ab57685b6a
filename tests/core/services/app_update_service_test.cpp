/*
 * Runs the update service against a local stub server, with a clock, a preferences store and a
 * link opener that the tests control. ToStub redirects requests for the https update host to the
 * stub, so the service sees production-like addresses while the stub records what was asked. The
 * fixture members are read at the time of each request or clock call, so a test sets the manifest,
 * status or time first and then starts a check. The tests then compare the check result, the
 * service state, the stored snooze, the opened links and the number of requests.
 */
#include "core/services/app_update_service.h"
#include "platform/http/http_client.h"
#include "platform/http/http_transport.h"
#include "platform/ui/app_lifecycle.h"
#include "tests/core/temporary_preferences.h"
#include "tests/platform/http/stub_http_server.h"
#include "tests/support/await_task.h"
#include "tests/support/file_mode.h"
#include "tests/support/next_signal.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Result = AppUpdateCheckResult;
const QDateTime kNow(QDate(2024, 5, 6), QTime(9, 0));
const QString kSecureHost = QStringLiteral("updates.example");

// Sends requests for the https update host to the plain-http stub instead.
class ToStub : public platform::http::HttpTransport {
public:
    explicit ToStub(QUrl stub) : stub_(std::move(stub)) {}
    // Only the host decides the redirect, so a plain http address for the update host would reach
    // the stub too. That lets a test tell a refused address from one that was merely unreachable.
    // Path and query are kept, and requests for other hosts go out unchanged.
    QCoro::Task<platform::http::HttpResponse> send(platform::http::HttpRequest request) override
    {
        if (request.url.host() == kSecureHost) {
            request.url.setScheme(stub_.scheme());
            request.url.setHost(stub_.host());
            request.url.setPort(stub_.port());
        }
        return client_.send(std::move(request));
    }
    void close() override { client_.close(); }

private:
    QUrl stub_;
    platform::http::HttpClient client_;
};

class AppUpdateServiceTest : public ::testing::Test {
protected:
    testing::TemporaryPreferences prefs;
    // The service reads this through a callback on each use, so assigning to it moves time for a
    // service that already exists.
    QDateTime now = kNow;
    // The JSON value placed under the "windows" key of the manifest. It is inserted as raw text,
    // so a test can also give something that is not an object.
    QByteArray windows;
    int status = 200;
    testing::StubHttpServer server{[this](const testing::StubRequest& request)
                                              -> std::optional<testing::StubResponse> {
        // While target is empty, every path gets the manifest. Once it is set, paths other than
        // the manifest get the installer bytes with status 200. Only whether target is empty
        // counts here, not its text.
        if (target.isEmpty() || request.target.startsWith("/app_release.json"))
            return testing::StubResponse{status, R"({"windows":)" + windows + "}"};
        return testing::StubResponse{200, installer, "application/octet-stream"};
    }};
    QByteArray target;
    QByteArray installer = "installer bytes";
    QList<QUrl> openedUrls;

    // Each call gives a service with fresh state, but all of them share the fixture's server,
    // preferences and openedUrls. Tests that loop over cases therefore clear the list or compare
    // counts before and after.
    std::unique_ptr<AppUpdateService> makeService(AppUpdateService::Schedule schedule = {},
                                                  qint64 maxCheckedInstallerBytes =
                                                      AppUpdateService::kMaxCheckedInstallerBytes,
                                                  QString base = QStringLiteral("https://") + kSecureHost)
    {
        return std::make_unique<AppUpdateService>(std::make_shared<ToStub>(server.url()), base,
                                                  [this] { return now; },
                                                  [this](QUrl url) -> QCoro::Task<bool> {
                                                      openedUrls.push_back(url);
                                                      co_return true;
                                                  },
                                                  schedule, maxCheckedInstallerBytes);
    }
    // Leaves installer downloads out, so a test can count checks alone. The prefix match allows
    // for the time in the query.
    qsizetype manifestRequests() const
    {
        return std::count_if(server.requests().begin(), server.requests().end(), [](const auto& request) {
            return request.target.startsWith("/app_release.json");
        });
    }
};

TEST_F(AppUpdateServiceTest, RunningBuildAgainstManifestBuildsAndMinimums)
{
    struct Case {
        const char* entry;
        Result result;
        bool mandatory;
    };
    // Build 130 counts as newer and 129 does not. A minimum of 130 makes the update mandatory,
    // while a minimum of 1 leaves it optional. 4294967425 is 2^32 + 129, so cutting it to 32 bits
    // would give 129 and hide the update. 1e300 fits no integer type and has to count as no
    // update, not as a huge build.
    const Case cases[] = {
        {R"({"build_code":130,"min_supported_build":1})", Result::updateAvailable, false},
        {R"({"build_code":130,"min_supported_build":130})", Result::mandatoryUpdate, true},
        {R"({"build_code":129})", Result::upToDate, false},
        {R"({"build_code":4294967425})", Result::updateAvailable, false},
        {R"({"build_code":1e300})", Result::upToDate, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        windows = c.entry;
        auto service = makeService();
        EXPECT_EQ(testing::awaitTask(service->checkForUpdate()), c.result);
        EXPECT_EQ(service->state().isMandatory(), c.mandatory);
        EXPECT_EQ(service->state().shouldShowPrompt(now), c.result != Result::upToDate);
        EXPECT_EQ(service->state().lastCheckedAt, now);
    }
    // The last request belongs to the last case. Its query carries the injected clock's time in
    // milliseconds, not the real time.
    const auto& request = server.requests().back();
    EXPECT_EQ(request.target, "/app_release.json?t=" + QByteArray::number(kNow.toMSecsSinceEpoch()));
}

TEST_F(AppUpdateServiceTest, SnoozeLastsSixHoursForThatBuildOnlyAndNeverForAMandatoryOne)
{
    windows = R"({"build_code":130})";
    auto service = makeService();
    testing::awaitTask(service->checkForUpdate());
    service->snoozeCurrentUpdate();
    // 21600 seconds are six hours, counted from the injected clock. The same moment is stored in
    // milliseconds so that it can be restored later.
    EXPECT_EQ(service->state().snoozedUntil, kNow.addSecs(21600));
    EXPECT_EQ(prefs.store().getInt(QStringLiteral("app_update_snoozed_until_ms")),
              kNow.addSecs(21600).toMSecsSinceEpoch());
    // The end is exclusive: one second before it the prompt is hidden, and at the exact second it
    // is back.
    EXPECT_FALSE(service->state().shouldShowPrompt(kNow.addSecs(21599)));
    EXPECT_TRUE(service->state().shouldShowPrompt(kNow.addSecs(21600)));

    // The clock has not moved, so the snooze for 130 is still running. The prompt shows because
    // the offered build is now 131.
    windows = R"({"build_code":131})";
    testing::awaitTask(service->checkForUpdate());
    EXPECT_TRUE(service->state().shouldShowPrompt(now)) << "the snooze names 130";
    EXPECT_TRUE(service->state().snoozedBuildCode) << "an automatic check keeps the snooze";
    // Passing true marks a check the user asked for. It drops the snooze from the state and from
    // the preferences, where the automatic check above kept it.
    testing::awaitTask(service->checkForUpdate(true));
    EXPECT_FALSE(service->state().snoozedBuildCode);
    EXPECT_FALSE(prefs.store().contains(QStringLiteral("app_update_snoozed_build_code")));

    // Now the snoozed build itself becomes mandatory. The snooze is written straight to the
    // preferences and read back, because the user check has just cleared the earlier one.
    windows = R"({"build_code":130,"min_supported_build":130})";
    prefs.store().setInt(QStringLiteral("app_update_snoozed_build_code"), 130);
    prefs.store().setInt(QStringLiteral("app_update_snoozed_until_ms"), kNow.addSecs(60).toMSecsSinceEpoch());
    service->restoreSnoozeFromPrefs();
    testing::awaitTask(service->checkForUpdate());
    service->snoozeCurrentUpdate();
    // Snoozing a mandatory update changes nothing: the end stays at the restored 60 seconds
    // instead of moving to 21600. The prompt shows even though that snooze is still running.
    EXPECT_EQ(service->state().snoozedUntil, kNow.addSecs(60));
    EXPECT_TRUE(service->state().shouldShowPrompt(now));
}

TEST_F(AppUpdateServiceTest, UnreadableManifestsFailSilentlyUnlessTheUserAsked)
{
    // The server answers, but with an error status. An automatic check reports this as up to date
    // and leaves no message; a user check returns an error with text to show.
    status = 500;
    auto service = makeService();
    EXPECT_EQ(testing::awaitTask(service->checkForUpdate()), Result::upToDate);
    EXPECT_FALSE(service->state().errorMessage);
    EXPECT_EQ(testing::awaitTask(service->checkForUpdate(true)), Result::error);
    EXPECT_EQ(service->state().errorMessage, QStringLiteral("Không thể đọc thông tin phiên bản từ máy chủ."));
    status = 200;
    // The whole body is now valid JSON, {"windows":[]}, but the entry is an array where an object
    // is needed. It is handled like the failed status.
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
    // The second entry uses the delimiter j because its text contains a parenthesis followed by a
    // quote, which would end a plain raw string early.
    const Case cases[] = {
        {R"({"build_code":130,"installer_url":"http://cdn.example/setup.exe"})", false},
        {R"j({"build_code":130,"installer_url":"javascript:alert(1)"})j", false},
        {R"({"build_code":130,"installer_url":"https://cdn.example/setup.exe"})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        windows = c.entry;
        auto service = makeService();
        testing::awaitTask(service->checkForUpdate());
        EXPECT_EQ(testing::awaitTask(service->applyUpdate()), c.opens);
    }
    // The list is not cleared between the cases, so this covers all three: the refused links were
    // not handed to the opener at all.
    EXPECT_EQ(openedUrls.size(), 1);
}

TEST_F(AppUpdateServiceTest, AChecksumInTheManifestMustMatchTheInstallerBeforeItsLinkOpens)
{
    // From here on the stub serves the installer for /setup.exe, so the download and the manifest
    // get different answers.
    target = "/app_release.json";
    const QByteArray digest = QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex();
    // The first round gives the true digest and the second a value of the same length, 64 hex
    // digits, that does not match. The second therefore fails on the comparison and not on the
    // form of the checksum.
    for (const QByteArray& sha : {digest, QByteArray(64, '0')}) {
        SCOPED_TRACE(sha.toStdString());
        windows = R"({"build_code":130,"installer_url":"https://updates.example/setup.exe","sha256":")" + sha
                  + R"("})";
        openedUrls.clear();
        auto service = makeService();
        testing::awaitTask(service->checkForUpdate());
        const bool matches = sha == digest;
        // Taken after the check, so the difference below counts only what applyUpdate() requests.
        const qsizetype before = server.requests().size();
        EXPECT_EQ(testing::awaitTask(service->applyUpdate()), matches);
        EXPECT_EQ(server.requests().size() - before, 1) << "the installer is downloaded once";
        EXPECT_EQ(server.requests().back().target, "/setup.exe");
        // A mismatch leaves a message for the user, and applying has ended in both cases, so the
        // state is not stuck.
        EXPECT_EQ(service->state().errorMessage.has_value(), !matches);
        EXPECT_FALSE(service->state().isApplying);
        // This has to stop the test on failure, because front() below needs an entry in the list.
        ASSERT_EQ(openedUrls.size(), matches ? 1 : 0);
        if (!matches)
            continue;
        // What the user opens is the file that was hashed, kept where only they can read it.
        ASSERT_TRUE(openedUrls.front().isLocalFile()) << openedUrls.front().toString().toStdString();
        QFile handed(openedUrls.front().toLocalFile());
        EXPECT_EQ(QFileInfo(handed).fileName(), QStringLiteral("setup.exe"));
        ASSERT_TRUE(handed.open(QIODevice::ReadOnly));
        EXPECT_EQ(handed.readAll(), installer);
        // Only the owner may read or write the file, and only the owner may enter its directory,
        // so other accounts can neither read nor replace it.
        EXPECT_EQ(testing::fileMode(handed.fileName()), 0600);
        EXPECT_EQ(testing::fileMode(QFileInfo(handed).absolutePath()), 0700);
        handed.remove();
    }
}

TEST_F(AppUpdateServiceTest, OnlyAnHttpsManifestAddressOrOneOnThisMachineIsAsked)
{
    // The manifest describes a mandatory update, so an address accepted by mistake would show up
    // in the state as well as in the request count.
    windows = R"({"build_code":130,"min_supported_build":130})";
    struct Case {
        QString base;
        bool asked;
    };
    // The first address has the right host but not https, and ToStub would have forwarded it, so a
    // count of zero means that the service itself held back. The third has no host. The fourth
    // ends in a slash, which must not lead to a doubled one in the request path. The last is the
    // stub's own address.
    const Case cases[] = {
        {QStringLiteral("http://") + kSecureHost, false},
        {QStringLiteral("ftp://") + kSecureHost, false},
        {QStringLiteral("https:///app"), false},
        {QStringLiteral("https://") + kSecureHost + QStringLiteral("/"), true},
        {server.url().toString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base.toStdString());
        const qsizetype before = manifestRequests();
        auto service = makeService({}, AppUpdateService::kMaxCheckedInstallerBytes, c.base);
        const Result result = testing::awaitTask(service->checkForUpdate(true));
        EXPECT_EQ(manifestRequests() - before, c.asked ? 1 : 0);
        EXPECT_EQ(result, c.asked ? Result::mandatoryUpdate : Result::error);
        EXPECT_EQ(service->state().isMandatory(), c.asked) << "a refused address puts up no modal";
    }
}

TEST_F(AppUpdateServiceTest, TheChecksumDownloadIsCappedAndAStoreLinkOpensWithoutOne)
{
    target = "/app_release.json";
    const QByteArray digest = QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex();
    const QByteArray installerLink = R"("installer_url":"https://updates.example/setup.exe")";
    struct Case {
        QByteArray link;
        QByteArray sha;
        qint64 cap;
        bool opens;
        qsizetype downloads;
    };
    // The installer is 15 bytes long. A cap of 15 lets it through, so the limit is inclusive; with
    // 14 the request is still made but nothing opens. The store link opens with no download,
    // although its checksum could not match and its cap is 1 byte.
    const Case cases[] = {
        {installerLink, digest, installer.size(), true, 1},
        {installerLink, digest, installer.size() - 1, false, 1},
        {R"("store_url":"https://updates.example/store")", QByteArray(64, '0'), 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString() + " under " + std::to_string(c.cap));
        windows = R"({"build_code":130,)" + c.link + R"(,"sha256":")" + c.sha + R"("})";
        openedUrls.clear();
        auto service = makeService({}, c.cap);
        testing::awaitTask(service->checkForUpdate());
        const qsizetype before = server.requests().size();
        EXPECT_EQ(testing::awaitTask(service->applyUpdate()), c.opens);
        EXPECT_EQ(openedUrls.size(), c.opens ? 1 : 0);
        EXPECT_EQ(server.requests().size() - before, c.downloads);
    }
}

TEST_F(AppUpdateServiceTest, AutomaticChecksShareTheOneInFlightAndAUserCheckStartsItsOwn)
{
    windows = R"({"build_code":130})";
    auto service = makeService();
    // The three checks start before any of them is awaited, so they overlap. The first two are
    // automatic and share one request, and the user's check sends another, which gives the two
    // requests counted below.
    auto first = service->checkForUpdate();
    auto second = service->checkForUpdate();
    auto user = service->checkForUpdate(true);
    EXPECT_TRUE(service->state().isChecking);
    // Awaiting the second task before the first shows that a sharing caller does not depend on the
    // starter being awaited.
    EXPECT_EQ(testing::awaitTask(std::move(second)), Result::updateAvailable);
    EXPECT_EQ(testing::awaitTask(std::move(first)), Result::updateAvailable);
    EXPECT_EQ(testing::awaitTask(std::move(user)), Result::updateAvailable);
    EXPECT_EQ(manifestRequests(), 2);
    EXPECT_FALSE(service->state().isChecking);
}

TEST_F(AppUpdateServiceTest, FailedConnectionsAreReportedOnlyToTheUser)
{
    // Uses the real client and a local port where no server is expected, so the connection itself
    // fails and no HTTP status arrives.
    auto service = std::make_unique<AppUpdateService>(std::make_shared<platform::http::HttpClient>(),
                                                      QStringLiteral("http://127.0.0.1:1"), [this] { return now; },
                                                      [](QUrl) -> QCoro::Task<bool> { co_return true; });
    // Unlike an unreadable manifest, a failed connection returns an error to an automatic check
    // too, but still without a message. The time of the check is recorded although it failed.
    EXPECT_EQ(testing::awaitTask(service->checkForUpdate()), Result::error);
    EXPECT_FALSE(service->state().errorMessage);
    EXPECT_EQ(service->state().lastCheckedAt, now);
    EXPECT_EQ(testing::awaitTask(service->checkForUpdate(true)), Result::error);
    EXPECT_EQ(service->state().errorMessage,
              QStringLiteral("Không thể kết nối máy chủ kiểm tra cập nhật. Vui lòng thử lại."));
}

TEST_F(AppUpdateServiceTest, MonitoringChecksSoonAndOnResumeAfterFiveMinutes)
{
    windows = R"({"build_code":130})";
    prefs.store().setInt(QStringLiteral("app_update_snoozed_build_code"), 130);
    // This snooze ended one second ago, so starting the monitoring must remove it and not restore
    // it.
    prefs.store().setInt(QStringLiteral("app_update_snoozed_until_ms"), kNow.addSecs(-1).toMSecsSinceEpoch());
    // The first check comes after 10 ms so the test stays quick. The period of an hour keeps the
    // repeating check from adding requests to the counts.
    auto service = makeService({.firstCheck = std::chrono::milliseconds(10), .period = std::chrono::hours(1)});
    // Waits on the change signal until one check has been recorded and none is running. The ASSERT
    // leaves only this lambda, not the test that calls it.
    const auto untilIdle = [&] {
        while (!service->state().lastCheckedAt || service->state().isChecking)
            ASSERT_TRUE(testing::awaitTask(testing::nextEmission(service.get(), &AppUpdateService::changed)));
    };
    service->startLifecycleMonitoring();
    EXPECT_FALSE(prefs.store().contains(QStringLiteral("app_update_snoozed_build_code"))) << "expired snooze";
    EXPECT_FALSE(service->state().snoozedBuildCode);
    untilIdle();
    EXPECT_EQ(manifestRequests(), 1);

    auto& lifecycle = platform::AppLifecycle::instance();
    // Whether returning to the foreground after the given time started a check.
    const auto resumeAfter = [&](int seconds) {
        now = kNow.addSecs(seconds);
        lifecycle.report(platform::AppLifecycleState::inactive);
        lifecycle.report(platform::AppLifecycleState::resumed);
        const bool checking = service->state().isChecking;
        untilIdle();
        return checking;
    };
    // The last check was recorded at kNow, so 299 seconds are too few and 300 are just enough.
    // Only the second resume adds a request, which brings the count to 2.
    EXPECT_FALSE(resumeAfter(299));
    EXPECT_TRUE(resumeAfter(300));
    EXPECT_EQ(manifestRequests(), 2);

    service->dispose();
    // The last check was at 300, so 700 seconds have passed and time alone would allow a new one.
    // Only dispose() explains that none starts.
    EXPECT_FALSE(resumeAfter(1000));
    EXPECT_EQ(testing::awaitTask(service->checkForUpdate(true)), Result::error);
}

TEST_F(AppUpdateServiceTest, AStoredSnoozeThatHasNotRunOutIsRestored)
{
    prefs.store().setInt(QStringLiteral("app_update_snoozed_build_code"), 130);
    // The snooze has 60 seconds left by the injected clock, so both the build and the exact end
    // time come back unchanged.
    prefs.store().setInt(QStringLiteral("app_update_snoozed_until_ms"), kNow.addSecs(60).toMSecsSinceEpoch());
    auto service = makeService();
    service->restoreSnoozeFromPrefs();
    EXPECT_EQ(service->state().snoozedBuildCode, 130);
    EXPECT_EQ(service->state().snoozedUntil, kNow.addSecs(60));
    // Clearing has to reach the preferences as well, or the next restore would bring the snooze
    // back.
    service->clearSnooze();
    EXPECT_FALSE(prefs.store().contains(QStringLiteral("app_update_snoozed_until_ms")));
}

} // namespace
} // namespace tessaly::core
