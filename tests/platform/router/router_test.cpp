/*
 * Drives the router through its configuration: routes, an error view, an optional redirect and a
 * refresh source. Some tests call resolve, which turns a location into a RouterState without
 * navigating, and hand that state to build, which makes the Page. Others change the stack and then
 * look at page keys, the changed signal or the answer given to whoever pushed a page. A page from
 * the screen helper has its route's pattern as its view, so a built page tells which route
 * produced it.
 */
#include "platform/router/router.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

using namespace tessaly::platform;
using namespace tessaly::platform::router;

namespace {

Page pageNamed(const QString& view, const RouterState& state)
{
    return Page{view, {{QStringLiteral("location"), state.location.text}}};
}

// Makes a route that shows a page and has no redirect. The builder keeps its own copy of the path,
// because it runs long after this call has returned.
Route screen(const QString& path, const QString& name = {})
{
    return Route{
        path, name, [path](const RouterState& state, const ViewContext&) { return pageNamed(path, state); }, {}};
}

// Makes a route with a redirect and no builder, so resolving it has to move on to the target:
// there is nothing here to build a page from.
Route redirecting(const QString& path, const QString& target)
{
    return Route{path, {}, {}, [target](const RouterState&) { return std::optional<QString>(target); }};
}

RouterConfig baseConfig()
{
    // No initial location is set, and the tests rely on the router then starting at /, the route
    // named home.
    RouterConfig config;
    config.routes = {
        screen(QStringLiteral("/"), QStringLiteral("home")), screen(QStringLiteral("/login"), QStringLiteral("login")),
        screen(QStringLiteral("/chats/:chatId"), QStringLiteral("chat-detail")),
        screen(QStringLiteral("/posts/:postId")), redirecting(QStringLiteral("/old"), QStringLiteral("/login"))};
    config.errorBuilder = [](const RouterState& state) {
        return Page{QStringLiteral("Error"),
                    {{QStringLiteral("text"), QStringLiteral("Page not found: ") + state.location.text}}};
    };
    return config;
}

QString builtView(const Router& router, const RouterState& state)
{
    return router.build(state, {}).view;
}

TEST(RouterTest, StartsAtTheInitialLocationAndResolvesNamesParametersQueryAndExtra)
{
    const Router router(baseConfig());
    ASSERT_EQ(router.stack().size(), 1);
    EXPECT_EQ(router.current().name, QStringLiteral("home"));

    // The literal part differs in case from the pattern, the id is percent-encoded and tab occurs
    // twice. The checks below expect the id decoded with its case kept, and the first of the two
    // tab values.
    const RouterState state = router.resolve(QStringLiteral("/Chats/%21Abc%3Ahs?tab=2&tab=3"), QVariant(42));
    EXPECT_FALSE(state.error.has_value());
    EXPECT_EQ(state.name, QStringLiteral("chat-detail"));
    EXPECT_EQ(state.fullPath, QStringLiteral("/chats/:chatId"));
    EXPECT_EQ(state.pathParameter(QStringLiteral("chatId")), QStringLiteral("!Abc:hs"));
    // Asking for a parameter the route does not have gives an empty string and does not throw.
    EXPECT_EQ(state.pathParameter(QStringLiteral("other")), QString());
    EXPECT_EQ(state.queryParameter(QStringLiteral("tab")), QStringLiteral("2"));
    // Unlike fullPath, which is the pattern, this is the path as it was written: case and encoding
    // stay, only the query is cut off.
    EXPECT_EQ(state.matchedLocation, QStringLiteral("/Chats/%21Abc%3Ahs"));
    EXPECT_EQ(state.extra.toInt(), 42);
    EXPECT_EQ(builtView(router, state), QStringLiteral("/chats/:chatId"));
}

TEST(RouterTest, UnknownLocationsShowTheErrorViewWithTheWholeLocation)
{
    const Router router(baseConfig());
    const RouterState state = router.resolve(QStringLiteral("/nowhere?x=1"));

    ASSERT_TRUE(state.error.has_value());
    const Page page = router.build(state, {});
    EXPECT_EQ(page.view, QStringLiteral("Error"));
    // The query belongs to the text as well, since the error builder uses the location and not
    // just its path.
    EXPECT_EQ(page.properties.value(QStringLiteral("text")).toString(), QStringLiteral("Page not found: /nowhere?x=1"));
}

TEST(RouterTest, TheRouterRedirectRunsFirstAlsoForUnknownLocationsThenTheRoutesOwn)
{
    RouterConfig config = baseConfig();
    QStringList seen;
    config.redirect = [&seen](const RouterState& state) -> std::optional<QString> {
        // Records each location the router's redirect is asked about, together with its matched
        // path, so the order and number of calls can be compared at the end.
        seen << state.location.text + u' ' + state.matchedLocation;
        if (state.path() == QStringLiteral("/nowhere"))
            return QStringLiteral("/old");
        return std::nullopt;
    };
    const Router router(config);
    // Building the router already resolved the initial location and ran the redirect once, so that
    // entry has to go before the calls of interest are recorded.
    seen.clear();

    const RouterState state = router.resolve(QStringLiteral("/nowhere?a=b"));
    EXPECT_FALSE(state.error.has_value());
    EXPECT_EQ(state.name, QStringLiteral("login"));
    // Three calls: /nowhere matches no route but is still sent to /old by the router's redirect;
    // /old is asked about next and passes, after which the route's own redirect leads to /login;
    // /login is asked about last and stays.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("/nowhere?a=b /nowhere"), QStringLiteral("/old /old"),
                                 QStringLiteral("/login /login")}));
}

TEST(RouterTest, ARedirectToTheSameLocationIsNoRedirect)
{
    RouterConfig config = baseConfig();
    // Answers each location with itself. If that counted as a redirect, the chain would never
    // settle and would end on the error view.
    config.redirect = [](const RouterState& state) { return std::optional<QString>(state.location.text); };
    const Router router(config);

    const RouterState state = router.resolve(QStringLiteral("/login"));
    EXPECT_FALSE(state.error.has_value());
    EXPECT_EQ(state.name, QStringLiteral("login"));
}

TEST(RouterTest, FiveRedirectsInAChainAreAllowedASixthEndsOnTheErrorView)
{
    for (int redirects = 0; redirects <= 7; ++redirects) {
        SCOPED_TRACE(redirects);
        RouterConfig config = baseConfig();
        // Builds a chain of the wanted length that ends on a real screen. With redirects at 2, /r0
        // leads to /r1, /r1 to /r2, and /r2 is the screen; with 0, /r0 is the screen itself.
        for (int i = 0; i < redirects; ++i)
            config.routes << redirecting(QStringLiteral("/r%1").arg(i), QStringLiteral("/r%1").arg(i + 1));
        config.routes << screen(QStringLiteral("/r%1").arg(redirects));
        const Router router(config);

        const RouterState state = router.resolve(QStringLiteral("/r0"));
        // The limit counts redirects followed, not locations visited: with 5 the chain passes six
        // locations and still reaches /r5, with 6 it gives the error although /r6 exists.
        EXPECT_EQ(state.error.has_value(), redirects > 5);
        EXPECT_EQ(builtView(router, state),
                  redirects > 5 ? QStringLiteral("Error") : QStringLiteral("/r%1").arg(redirects));
    }
}

TEST(RouterTest, ARedirectLoopEndsOnTheErrorView)
{
    // Neither route has a page, so only the limit on redirects can end the resolving.
    RouterConfig config = baseConfig();
    config.routes << redirecting(QStringLiteral("/a"), QStringLiteral("/b"))
                  << redirecting(QStringLiteral("/b"), QStringLiteral("/a"));
    const Router router(config);

    const RouterState state = router.resolve(QStringLiteral("/a"));
    ASSERT_TRUE(state.error.has_value());
    EXPECT_EQ(router.build(state, {}).properties.value(QStringLiteral("text")).toString(),
              QStringLiteral("Page not found: /a"));
}

TEST(RouterTest, GoReplacesTheStackPushAddsPopAndTruncateRemove)
{
    Router router(baseConfig());
    QSignalSpy changes(&router, &Observable::changed);

    router.push(QStringLiteral("/posts/p1"), QStringLiteral("extra"));
    router.push(QStringLiteral("/posts/p1"));
    ASSERT_EQ(router.stack().size(), 3);
    // Two pushes of one location are two separate pages, so the key cannot be derived from the
    // location alone.
    EXPECT_NE(router.stack()[1].pageKey, router.stack()[2].pageKey);
    EXPECT_EQ(router.stack()[1].extra.toString(), QStringLiteral("extra"));
    EXPECT_TRUE(router.canPop());

    router.pop();
    EXPECT_EQ(router.stack().size(), 2);
    // The first page is kept even when asked to cut down to none, so the stack never becomes empty
    // here.
    router.truncate(0);
    EXPECT_EQ(router.stack().size(), 1);
    EXPECT_FALSE(router.canPop());
    router.pop();
    EXPECT_EQ(router.stack().size(), 1);
    // Two pushes, one pop and one truncate make four. The last pop found a single page, changed
    // nothing and must not announce anything.
    EXPECT_EQ(changes.count(), 4);

    const QString homeKey = router.current().pageKey;
    router.push(QStringLiteral("/login"));
    router.go(QStringLiteral("/?again=1"));
    ASSERT_EQ(router.stack().size(), 1);
    // The stack was home and login; go leaves one page. As it is the home route again, it keeps
    // the key it had, while its state carries the new query.
    EXPECT_EQ(router.current().pageKey, homeKey);
    EXPECT_EQ(router.current().queryParameter(QStringLiteral("again")), QStringLiteral("1"));
}

TEST(RouterTest, ReplaceSwapsOnlyTheTopPageForANewOneWithoutTheOldExtra)
{
    Router router(baseConfig());
    router.push(QStringLiteral("/posts/p1"));
    router.push(QStringLiteral("/chats/%21a%3Ahs"), QStringLiteral("pending"));
    const QString belowKey = router.stack()[1].pageKey;
    const QString oldKey = router.current().pageKey;
    QSignalSpy changes(&router, &Observable::changed);

    // The location is the same as that of the top page, which shows that the new key comes from
    // the replacing and not from a different path. The extra given to the old page must not carry
    // over.
    router.replace(QStringLiteral("/chats/%21a%3Ahs"));

    ASSERT_EQ(router.stack().size(), 3);
    EXPECT_EQ(changes.count(), 1);
    // The page below has to keep its key, or it would count as a different page when the top one
    // is popped.
    EXPECT_EQ(router.stack()[1].pageKey, belowKey);
    EXPECT_NE(router.current().pageKey, oldKey) << "the new page is built anew";
    EXPECT_FALSE(router.current().extra.isValid());
    EXPECT_EQ(router.current().pathParameter(QStringLiteral("chatId")), QStringLiteral("!a:hs"));

    router.pop();
    EXPECT_EQ(router.current().pageKey, belowKey);
}

TEST(RouterTest, APagePushedForAnAnswerHearsItsValueOnceOrNoneHoweverElseItLeaves)
{
    using Answers = QList<std::optional<QVariant>>;
    // Each case is one way for the page to leave the stack. Only popWithAnswer carries a value;
    // the others have to report an empty optional, so that the one waiting is not left without an
    // answer.
    const struct {
        const char* how;
        std::function<void(Router&)> leave;
        std::optional<QVariant> expected;
    } cases[] = {
        {"popped with a value", [](Router& r) { r.popWithAnswer(QStringLiteral("PRIVATE")); },
         QVariant(QStringLiteral("PRIVATE"))},
        {"popped", [](Router& r) { r.pop(); }, std::nullopt},
        {"removed by the navigator", [](Router& r) { r.truncate(1); }, std::nullopt},
        {"replaced", [](Router& r) { r.replace(QStringLiteral("/login")); }, std::nullopt},
        {"gone to another location", [](Router& r) { r.go(QStringLiteral("/login")); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Router router(baseConfig());
        Answers answers;
        // Stands at index 1, above the home page. That is why truncate(1) in the table, which
        // keeps one page, removes exactly this one.
        router.pushForAnswer(QStringLiteral("/posts/a"), {}, [&](std::optional<QVariant> answer) { answers << answer; });
        // A page pushed above it leaves without answering for it.
        router.push(QStringLiteral("/chats/b"));
        router.pop();
        EXPECT_TRUE(answers.isEmpty());
        c.leave(router);
        // Compared right after leaving, with no event loop in between: the answer is given during
        // the call itself.
        EXPECT_EQ(answers, Answers{c.expected});
        // Navigates once more after the page has gone, to show that later changes of the stack do
        // not call the callback again.
        router.go(QStringLiteral("/"));
        EXPECT_EQ(answers.size(), 1) << "answered once";
    }
}

TEST(RouterTest, AnAnswerForTheOnlyPageIsIgnored)
{
    Router router(baseConfig());
    // There is no page to go back to, so the call must do nothing, just like pop on a single page.
    router.popWithAnswer(QStringLiteral("PUBLIC"));
    EXPECT_EQ(router.stack().size(), 1);
    EXPECT_EQ(router.current().name, QStringLiteral("home"));
}

TEST(RouterTest, TheRefreshSignalReRunsTheRedirectForTheCurrentLocation)
{
    // The configuration keeps a pointer to this value and the redirect a reference, so it is
    // declared before the router and outlives it.
    ObservableValue<bool> signedIn(false);
    RouterConfig config = baseConfig();
    config.refreshListenable = &signedIn;
    // The two conditions exclude each other: signed out, only /login is allowed; signed in, only
    // /login is refused. After one redirect neither applies, so the pair cannot loop.
    config.redirect = [&signedIn](const RouterState& state) -> std::optional<QString> {
        const bool onLogin = state.path() == QStringLiteral("/login");
        if (!signedIn.value() && !onLogin)
            return QStringLiteral("/login");
        if (signedIn.value() && onLogin)
            return QStringLiteral("/");
        return std::nullopt;
    };
    Router router(config);
    // The redirect already applies to the initial location, so the router never shows home while
    // signed out.
    EXPECT_EQ(router.current().name, QStringLiteral("login"));

    signedIn.set(true);
    EXPECT_EQ(router.current().name, QStringLiteral("home"));

    // Without a new target the stack stays as it is.
    router.push(QStringLiteral("/posts/p1"));
    // Signed in and on /posts/p1, the redirect has no target. The refresh must then leave the page
    // below in place and not rebuild the stack from the current location.
    router.refresh();
    EXPECT_EQ(router.stack().size(), 2);

    signedIn.set(false);
    // A refresh that does give a new target acts like go: both pages are replaced by the login
    // page.
    ASSERT_EQ(router.stack().size(), 1);
    EXPECT_EQ(router.current().name, QStringLiteral("login"));
}

TEST(RouterTest, NamedLocationsFillParametersAndEncodeTheQuery)
{
    const Router router(baseConfig());

    const QString location =
        router.namedLocation(QStringLiteral("chat-detail"), {{QStringLiteral("chatId"), QStringLiteral("!r:hs")}},
                             {{QStringLiteral("q"), QStringLiteral("a b")}});
    // The space becomes %20 and not a plus sign, and the id is encoded so that resolving the
    // location gives it back, as the next check shows.
    EXPECT_EQ(location, QStringLiteral("/chats/%21r%3Ahs?q=a%20b"));
    EXPECT_EQ(router.resolve(location).pathParameter(QStringLiteral("chatId")), QStringLiteral("!r:hs"));
    EXPECT_EQ(router.namedLocation(QStringLiteral("login")), QStringLiteral("/login"));
    // An unknown name and a missing path parameter both throw, so no half-filled location can come
    // out.
    EXPECT_THROW(router.namedLocation(QStringLiteral("nope")), std::invalid_argument);
    EXPECT_THROW(router.namedLocation(QStringLiteral("chat-detail")), std::invalid_argument);
}

TEST(RouterTest, BuildersReceiveTheViewContext)
{
    RouterConfig config = baseConfig();
    config.routes << Route{
        QStringLiteral("/sized"),
        {},
        [](const RouterState&, const ViewContext& context) {
            // Only the width decides: 1000 by 700 is wide, while 700 by 900 stays narrow despite
            // its greater height.
            return Page{context.size.width() >= 768 ? QStringLiteral("wide") : QStringLiteral("narrow"), {}};
        },
        {}};
    const Router router(config);
    const RouterState state = router.resolve(QStringLiteral("/sized"));

    EXPECT_EQ(router.build(state, {QSizeF(1000, 700)}).view, QStringLiteral("wide"));
    EXPECT_EQ(router.build(state, {QSizeF(700, 900)}).view, QStringLiteral("narrow"));
}

} // namespace
