/*
 * Drives the app's router by running QML script in the root view and by sending keys and clicks,
 * then checks which page the navigator ends up showing. Each test starts from the fixture's SetUp
 * with the home location alone on the stack. Results are read from two sides that have to agree:
 * the navigator item's own depth and current page, and the AppRouter object's location and depth
 * as QML sees them. The tests vary the window width, the session state and, in
 * UnloadablePageViewTest, the route table, which has to be replaced in configure() before the
 * router is first read.
 */
#include "app/router_provider.h"
#include "core/matrix/matrix_service.h"
#include "core/services/app_log_service.h"
#include "core/providers/session_providers.h"
#include "core/services/onboarding_service.h"
#include "features/home/room_tools/pending_room_shell_controller.h"
#include "platform/state/computed.h"
#include "tests/app/router_view_fixture.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"
#include "tests/core/run_until.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlProperty>
#include <QTest>
#include <gtest/gtest.h>

using tessaly::core::AppLogService;
using tessaly::core::MatrixService;
using tessaly::core::MatrixServiceState;
using tessaly::core::OnboardingService;

namespace {

using tessaly::testing::RouterViewTest;

TEST_F(RouterViewTest, TheNavigatorShowsTheCurrentLocationsPageAndNavigatesFromQml)
{
    ASSERT_EQ(depth(), 1);
    ASSERT_NE(page(), nullptr);
    // The home route shows its screen; at this width, the desktop frame.
    EXPECT_EQ(page()->objectName(), QStringLiteral("homeScreen"));
    EXPECT_NE(page()->findChild<QObject*>(QStringLiteral("desktopFrame")), nullptr);
    // The key has to resolve to the very object the fixture found by its object name, so C++ code
    // going through the key and the QML side act on one navigator.
    EXPECT_EQ(tessaly::app::rootNavigatorKey().currentState(), navigator_);
    EXPECT_EQ(tessaly::app::rootNavigatorKey().debugLabel(), QStringLiteral("root"));

    // A screen of a plug-in module beside the rail; Escape goes back.
    evaluate(QStringLiteral("AppRouter.push('/notifications/social')"));
    ASSERT_EQ(depth(), 2);
    EXPECT_EQ(page()->objectName(), QStringLiteral("railScreenPage"));
    // The rail page is current as soon as push returns, but the screen inside it may come later,
    // so its presence is waited for and not checked at once.
    EXPECT_TRUE(tessaly::testing::runUntil(
        [&] { return tessaly::testing::findItem(page(), QStringLiteral("socialNotificationsScreen")) != nullptr; }));
    // The result of this Escape is checked by the next push: were the page still stacked, the
    // depth there would be 3 and not 2.
    view_.sendKey(Qt::Key_Escape);

    // A built screen beside the rail, given the path's and the query's values.
    evaluate(QStringLiteral("AppRouter.push('/posts/p1?commentId=c2')"));
    ASSERT_EQ(depth(), 2);
    EXPECT_EQ(page()->objectName(), QStringLiteral("railScreenPage"));
    // Path and query values arrive in one map: /posts/p1?commentId=c2 gives postId "p1" and
    // commentId "c2". A value the location does not carry, such as roomId, is left out of the map,
    // so contains() tells absent from empty.
    const QVariantMap given = page()->property("screenParameters").toMap();
    EXPECT_EQ(given.value(QStringLiteral("postId")).toString(), QStringLiteral("p1"));
    EXPECT_EQ(given.value(QStringLiteral("commentId")).toString(), QStringLiteral("c2"));
    EXPECT_FALSE(given.contains(QStringLiteral("roomId")));
    EXPECT_NE(page()->findChild<QObject*>(QStringLiteral("postDetailScreen")), nullptr);
    EXPECT_EQ(evaluate(QStringLiteral("AppRouter.location")).toString(), QStringLiteral("/posts/p1?commentId=c2"));

    // Escape pops the navigator itself; the router follows.
    view_.sendKey(Qt::Key_Escape);
    // Here the pop starts at the navigator and not at AppRouter, so both depths are compared. A
    // router that missed it would still report 2 and allow another pop.
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(evaluate(QStringLiteral("AppRouter.depth")).toInt(), 1);
    EXPECT_FALSE(evaluate(QStringLiteral("AppRouter.canPop()")).toBool());

    evaluate(QStringLiteral("AppRouter.push('/settings')"));
    evaluate(QStringLiteral("AppRouter.pop()"));
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(page()->objectName(), QStringLiteral("homeScreen"));

    // An unknown location still gives one page, and go leaves nothing beneath it. The error text
    // repeats the location with its query, not just the path.
    evaluate(QStringLiteral("AppRouter.go('/nope?x=1')"));
    ASSERT_EQ(depth(), 1);
    EXPECT_EQ(page()->objectName(), QStringLiteral("routeErrorPage"));
    EXPECT_EQ(page()->findChild<QObject*>(QStringLiteral("routeErrorText"))->property("text").toString(),
              QStringLiteral("Page not found: /nope?x=1"));
}

TEST_F(RouterViewTest, TheAssistantRouteKeepsTheRailBesideItsScreen)
{
    evaluate(QStringLiteral("AppRouter.push('/ai')"));
    ASSERT_EQ(depth(), 2);
    EXPECT_EQ(page()->objectName(), QStringLiteral("railScreenPage"));
    auto* rail = tessaly::testing::findItem(page(), QStringLiteral("webNavigationRail"));
    ASSERT_NE(rail, nullptr);
    EXPECT_TRUE(rail->isVisible());
    EXPECT_EQ(rail->property("activeSection").toString(), QStringLiteral("aiAssistant"));
    auto* screen = tessaly::testing::findItem(page(), QStringLiteral("aiAssistantScreen"));
    ASSERT_NE(screen, nullptr);
    // Scene coordinates make the two comparable although they have different parents: with the
    // rail at the window's left edge, an x of at least its width means the screen does not cover
    // it.
    EXPECT_GE(screen->mapToScene({0, 0}).x(), rail->width());

    auto* back = tessaly::testing::findItem(screen, QStringLiteral("aiBackButton"));
    ASSERT_NE(back, nullptr);
    // This emits the button's clicked signal directly, so it checks what the button does and not
    // whether a pointer can reach it.
    QMetaObject::invokeMethod(back, "clicked");
    EXPECT_TRUE(tessaly::testing::runUntil([&] { return depth() == 1; }));
}

TEST_F(RouterViewTest, TheQrCodeRoutesShowTheProfilesQrScreenBesideTheRail)
{
    // Two locations lead to the same screen, and SCOPED_TRACE names the one that failed.
    for (const char* route : {"/profile/qr-code", "/qr-code"}) {
        SCOPED_TRACE(route);
        evaluate(QStringLiteral("AppRouter.push('%1')").arg(QLatin1String(route)));
        ASSERT_EQ(depth(), 2);
        EXPECT_EQ(page()->objectName(), QStringLiteral("railScreenPage"));
        EXPECT_TRUE(tessaly::testing::runUntil(
            [&] { return tessaly::testing::findItem(page(), QStringLiteral("qrCodeProfileScreen")) != nullptr; }));
        evaluate(QStringLiteral("AppRouter.pop()"));
        // The next round expects depth 2 after its push, so this page has to be gone first;
        // otherwise the second route would be stacked at 3.
        EXPECT_TRUE(tessaly::testing::runUntil([&] { return depth() == 1; }));
    }
}

TEST_F(RouterViewTest, NamedRoomRoutesFollowTheWindowSize)
{
    EXPECT_TRUE(evaluate(QStringLiteral("AppRouter.goNamed('chat-detail', {chatId: '!r:hs'})")).toBool());
    ASSERT_EQ(depth(), 1);
    // The id is percent-encoded in the location, "!" as %21 and ":" as %3A, while the page below
    // receives it decoded as "!r:hs".
    EXPECT_EQ(evaluate(QStringLiteral("AppRouter.location")).toString(), QStringLiteral("/chats/%21r%3Ahs"));
    EXPECT_EQ(page()->objectName(), QStringLiteral("homeScreen"));
    EXPECT_EQ(pageProperty("initialRoomId"), QStringLiteral("!r:hs"));

    // Only the width changes, not the location. The same route now builds the room's own page in
    // place of the home frame, and the depth stays 1 because the page is swapped, not pushed.
    view_.window().resize(700, 900);
    QTest::qWait(0);
    ASSERT_EQ(depth(), 1);
    EXPECT_EQ(page()->objectName(), QStringLiteral("chatDetailScreen"));
    EXPECT_EQ(pageProperty("roomId"), QStringLiteral("!r:hs"));
    EXPECT_FALSE(page()->property("isEmbedded").toBool());

    // Both calls answer false and leave the stack alone: the first name is not in the table, and
    // the second route needs a chatId that is not given.
    EXPECT_FALSE(evaluate(QStringLiteral("AppRouter.pushNamed('no-such-route')")).toBool());
    EXPECT_FALSE(evaluate(QStringLiteral("AppRouter.pushNamed('chat-detail')")).toBool());
    EXPECT_EQ(depth(), 1);
}

TEST_F(RouterViewTest, TheBackArrowOfARoomLeftAloneByANarrowedWindowReturnsToTheRoomList)
{
    evaluate(QStringLiteral("AppRouter.go(AppRouter.roomPath('!r:hs'))"));
    ASSERT_EQ(page()->objectName(), QStringLiteral("homeScreen"));

    ASSERT_TRUE(view_.resizeAndWait({760, 900}));
    // The page follows the new size through the event loop, so the swap is waited for. The lambda
    // calls page() anew each time, because the current item changes while waiting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page()->objectName() == QStringLiteral("chatDetailScreen"); },
                                tessaly::testing::kAwaitCeilingMs));
    ASSERT_EQ(depth(), 1);
    auto* back = tessaly::testing::findItem(page(), QStringLiteral("headerBack"));
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->isVisible());
    // Left and right edges are both checked in scene coordinates, so the arrow lies wholly within
    // the 760 wide window before it is clicked.
    EXPECT_GE(back->mapToScene({0, 0}).x(), 0);
    EXPECT_LE(back->mapToScene({back->width(), 0}).x(), 760);
    tessaly::testing::clickQuickItem(view_.window(), back);

    // At depth 1 there is no page under the room to pop back to, so the arrow has to replace it
    // with the room list; the depth is 1 before and after.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page()->objectName() == QStringLiteral("homeScreen"); },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(depth(), 1);
    auto* narrow = tessaly::testing::findItem(page(), QStringLiteral("frameNarrowLayout"));
    ASSERT_NE(narrow, nullptr);
    EXPECT_TRUE(narrow->property("active").toBool());
    EXPECT_NE(tessaly::testing::findItem(page(), QStringLiteral("chatListHeader")), nullptr);
}

TEST_F(RouterViewTest, APendingRoomOpensTheShellOnNarrowWindowsWhichGivesWayToTheRoom)
{
    evaluate(QStringLiteral("AppRouter.openPendingRoom('!late/r:hs', false)"));
    ASSERT_EQ(depth(), 1);
    EXPECT_EQ(page()->objectName(), QStringLiteral("homeScreen")) << "the desktop frame ignores the mode";

    // The narrow case starts again from the home location, so the pending room is the only page
    // above it and the depth of 2 below is exact.
    evaluate(QStringLiteral("AppRouter.go('/')"));
    view_.window().resize(700, 900);
    QTest::qWait(0);
    evaluate(QStringLiteral("AppRouter.openPendingRoom('!late/r:hs')"));
    ASSERT_EQ(depth(), 2);
    // The pages follow the new window size once it reached the root view.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page()->objectName() == QStringLiteral("pendingRoomShell"); },
                                tessaly::testing::kAwaitCeilingMs));
    // The wait above only records a failure. This stops the test, since the rest needs the shell's
    // controller.
    ASSERT_EQ(page()->objectName(), QStringLiteral("pendingRoomShell"));
    EXPECT_EQ(pageProperty("roomId"), QStringLiteral("!late/r:hs"));
    EXPECT_EQ(page()->findChild<QObject*>(QStringLiteral("pendingRoomMessage"))->property("text").toString(),
              QStringLiteral("Đang chuẩn bị cuộc trò chuyện…"));

    // The room arrives under a session of its own: the retry follows it.
    auto* shell = page()->findChild<tessaly::features::home::PendingRoomShellController*>();
    ASSERT_NE(shell, nullptr);
    // The session's number is fixed at 77 and its two checks answer true for whatever id they are
    // given, so the retry finds the room at once.
    shell->setSession({[] { return 77; }, [](const QString&) { return true; }, [](const QString&) { return true; }});
    shell->retry();
    QTest::qWait(0);
    ASSERT_EQ(depth(), 2) << "the shell's page was replaced, not stacked";
    EXPECT_EQ(page()->objectName(), QStringLiteral("chatDetailScreen"));
    EXPECT_EQ(pageProperty("roomId"), QStringLiteral("!late/r:hs"));
    // The slash inside the id is encoded as %2F; left bare, it would split the id into two path
    // segments.
    EXPECT_EQ(evaluate(QStringLiteral("AppRouter.location")).toString(), QStringLiteral("/chats/%21late%2Fr%3Ahs"));
}

TEST_F(RouterViewTest, ASessionChangeMovesTheShownPageThroughTheRedirect)
{
    ASSERT_EQ(page()->objectName(), QStringLiteral("homeScreen"));
    evaluate(QStringLiteral("AppRouter.push('/settings')"));
    ASSERT_EQ(depth(), 2);

    // The checks follow with no wait, so the redirect has to be done by the time _setState
    // returns. It replaces the whole stack: the pushed settings page goes as well, leaving depth
    // 1. The fixture's loggedIn override still stands, but the router follows the service's own
    // state.
    MatrixService::instance()._setState(MatrixServiceState::loggedOut);
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(page()->objectName(), QStringLiteral("onboardingScreen"));

    // The fixture resets this flag, which is why the first redirect leads to onboarding. Once it
    // is set, and awaited so the next navigation sees it, a signed-out session asking for /feed
    // lands on /login.
    tessaly::testing::awaitTask(OnboardingService::instance().setHasSeenOnboarding());
    evaluate(QStringLiteral("AppRouter.go('/feed')"));
    EXPECT_EQ(page()->objectName(), QStringLiteral("loginScreen"));
    EXPECT_EQ(evaluate(QStringLiteral("AppRouter.location")).toString(), QStringLiteral("/login"));
}

// A route table of its own, with one route whose view does not load.
class UnloadablePageViewTest : public RouterViewTest {
  protected:
    // Runs from SetUp before the root view is built, so the view's first read of the provider
    // already gets this router.
    void configure() override
    {
        using namespace tessaly::platform::router;
        // Makes a route's page builder from a view name. The name is captured by value because the
        // builder outlives this call, and the state and context it is given are ignored.
        const auto page = [](QString view) {
            return [view](const RouterState&, const ViewContext&) {
                return Page{view, {{QStringLiteral("message"), QStringLiteral("trang")}}};
            };
        };
        // The start route uses a view that does load, so the tests have a working page to leave
        // and return to.
        RouterConfig config{
            .routes = {{QStringLiteral("/"), QStringLiteral("home"), page(QStringLiteral("RouteErrorPage")), {}},
                       {QStringLiteral("/broken"), QStringLiteral("broken"), page(QStringLiteral("NoSuchPage")), {}}}};
        providers_.override(tessaly::app::routerProvider, std::make_unique<Router>(std::move(config)));
    }

    // Checks that the shown page is a visible item without children and that exactly one error was
    // logged for it. The count is over the whole log, so the log has to be empty before the
    // navigation; clearing it at the end readies it for the next call. A failed ASSERT leaves only
    // this helper, and then the clearing is skipped.
    void expectEmptyPageLogged()
    {
        ASSERT_NE(page(), nullptr);
        EXPECT_TRUE(page()->childItems().isEmpty());
        EXPECT_TRUE(page()->isVisible());
        QList<tessaly::core::LogEntry> errors;
        for (const auto& entry : AppLogService::logs()) {
            if (entry.level() == tessaly::core::LogLevel::error)
                errors << entry;
        }
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0].tag(), QStringLiteral("UI"));
        EXPECT_TRUE(errors[0].message().contains(QStringLiteral("NoSuchPage")));
        EXPECT_TRUE(errors[0].details().value_or(QString()).contains(QStringLiteral("NoSuchPage.qml")));
        AppLogService::clear();
    }
};

TEST_F(UnloadablePageViewTest, APageWhoseViewDoesNotLoadIsAnEmptyItemAndLoggedAndNavigationGoesOn)
{
    ASSERT_EQ(page()->objectName(), QStringLiteral("routeErrorPage"));
    // Drops whatever was logged while the view came up, so the count of one covers just the push.
    AppLogService::clear();

    evaluate(QStringLiteral("AppRouter.push('/broken')"));
    ASSERT_EQ(depth(), 2);
    expectEmptyPageLogged();

    // Escape still has to work with an empty page on top.
    view_.sendKey(Qt::Key_Escape);
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(page()->objectName(), QStringLiteral("routeErrorPage"));

    // The same view is asked for again, this time as the only page, and its failure has to be
    // logged a second time.
    evaluate(QStringLiteral("AppRouter.go('/broken')"));
    ASSERT_EQ(depth(), 1);
    expectEmptyPageLogged();
    evaluate(QStringLiteral("AppRouter.go('/')"));
    ASSERT_EQ(depth(), 1);
    EXPECT_EQ(page()->objectName(), QStringLiteral("routeErrorPage"));
    EXPECT_EQ(evaluate(QStringLiteral("AppRouter.location")).toString(), QStringLiteral("/"));
}

} // namespace
