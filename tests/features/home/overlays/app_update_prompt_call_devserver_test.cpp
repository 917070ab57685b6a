/*
 * Checks that a call in progress keeps the update card and the update modal hidden, and that both
 * appear once the call state is idle. The test swaps in an update service that reads its manifest
 * from a local server, then drives two inputs: the manifest entry and the call state. The overlay
 * is judged by which items are visible.
 */
#include "core/providers/app_update_provider.h"
#include "core/providers/call_providers.h"
#include "core/services/app_update_service.h"
#include "platform/http/http_client.h"
#include "tests/features/home/overlays/signed_in_overlay_fixture.h"
#include "tests/platform/http/stub_http_server.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using namespace std::chrono_literals;

// The prompt of a signed-in session, whose call state holds it back.
class AppUpdatePromptCallTest : public testing::SignedInOverlayTest {
protected:
    void SetUp() override
    {
        // A fatal failure in a called function ends that function only, so the macro is needed to
        // stop here when the sign-in has failed.
        ASSERT_NO_FATAL_FAILURE(SignedInOverlayTest::SetUp());
        auto service = std::make_unique<core::AppUpdateService>(
            std::make_shared<platform::http::HttpClient>(), server.url().toString(),
            [] { return QDateTime::currentDateTime(); }, [](QUrl) -> QCoro::Task<bool> { co_return true; },
            core::AppUpdateSchedule{10ms, 900s});
        // The pointer is taken before the service moves into the notifier, which owns it from then
        // on; service_ merely looks at it.
        service_ = service.get();
        providers_.override(core::appUpdateProvider, std::make_unique<core::AppUpdateNotifier>(std::move(service)));
    }
    bool shown(const char* name)
    {
        QQuickItem* item = testing::findOverlayItem(view_, QString::fromLatin1(name));
        return item && item->isVisible();
    }
    void check(const QByteArray& entry)
    {
        // The server's handler reads the entry when a request comes, so it has to be set before
        // the check starts.
        manifest = entry;
        testing::awaitTask(service_->checkForUpdate());
        QTest::qWait(50);
        view_.window().grabWindow();
    }
    void setCallState(core::VeskaCallState state)
    {
        // The wait lets the event loop carry the change to the overlay, and the grab draws it
        // before visibility is read.
        providers_.read(core::callStateProvider).set(state);
        QTest::qWait(50);
        view_.window().grabWindow();
    }

    // Declared before the server, whose handler reads it, so it is there for as long as requests
    // can come.
    QByteArray manifest = testing::releaseEntry(130, 1);
    testing::StubHttpServer server{[this](const testing::StubRequest&) -> std::optional<testing::StubResponse> {
        return testing::StubResponse{200, R"({"windows":)" + manifest + "}"};
    }};
    core::AppUpdateService* service_ = nullptr;
};

TEST_F(AppUpdatePromptCallTest, ACallHoldsBackTheCardAndTheModalUntilItEnds)
{
    // The call is on before the overlay exists, so the first check's answer already falls into it.
    setCallState(core::VeskaCallState::connected);
    ASSERT_NO_FATAL_FAILURE(show("AppUpdatePromptOverlay"));
    // Without this wait the card could be hidden merely because no release was known yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service_->state().lastCheckedAt.has_value(); },
                                tessaly::testing::kAwaitCeilingMs));
    view_.window().grabWindow();
    EXPECT_FALSE(shown("appUpdateCard"));
    setCallState(core::VeskaCallState::idle);
    EXPECT_TRUE(shown("appUpdateCard"));

    setCallState(core::VeskaCallState::ended);
    // Minimum 130 makes the release mandatory, yet the ended state still holds the modal back
    // until idle.
    check(testing::releaseEntry(130, 130));
    EXPECT_FALSE(shown("appUpdateModal")) << "a call that is ending still counts";
    setCallState(core::VeskaCallState::idle);
    EXPECT_TRUE(shown("appUpdateModal"));
}

} // namespace
} // namespace tessaly::features::home
