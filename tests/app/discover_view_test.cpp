// The discover hub and the search filter through the app's router, with the
// office portal offered or not and a launcher that records what it is asked.
#include "core/l10n/locale_provider.h"
#include "core/providers/office_providers.h"
#include "tests/app/router_view_fixture.h"
#include "tests/core/run_until.h"
#include "tests/support/await_task.h"
#include "tests/support/environment_scope.h"
#include "tests/support/quick_items.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::testing {
namespace {

using namespace Qt::StringLiterals;

// One call of the launcher, held by value so that a test can still compare the arguments after the
// call has ended.
struct Launch {
    QUrl url;
    core::OfficeLaunchMode mode;
    std::optional<QString> windowName;
};

// The provider overrides capture the fixture and read its flags when they run, so a test steers
// the app by setting a field and reads the outcome from `launches`. `officeOffered` has to be
// right before the app first asks for it; `launcherOpens` may change between two taps.
class DiscoverViewTest : public RouterViewTest {
protected:
    // Whether the portal is offered to the signed-in account, and what the launcher answers.
    bool officeOffered = false;
    bool launcherOpens = true;
    std::vector<Launch> launches;
    // The address has both a path and a query on purpose: the tests expect the portal's root,
    // where /app is dropped and x=1 stays.
    EnvironmentScope portal{"TESSALY_OFFICE_PORTAL_URL", "https://desk.orvex.example/app?x=1"};

    void configure() override
    {
        providers_.override(core::officeAvailableProvider,
                            std::make_unique<platform::Computed<bool>>([this](platform::Ref&) { return officeOffered; }));
        providers_.override(core::officeLaunchFnProvider,
                            std::make_unique<platform::Computed<std::shared_ptr<const core::OfficeLaunchFn>>>(
                                [this](platform::Ref&) {
                                    return std::make_shared<const core::OfficeLaunchFn>(
                                        [this](const QUrl& url, core::OfficeLaunchMode mode,
                                               const std::optional<QString>& windowName) -> QCoro::Task<bool> {
                                            // Recorded before the answer is given, so a launch
                                            // that fails counts as well. The arguments are
                                            // references and are copied here, and as a QCoro task
                                            // starts at once, the entry is there as soon as the
                                            // call returns.
                                            launches.push_back({url, mode, windowName});
                                            // Read at each call, which lets one test see a launch
                                            // succeed and the next one fail.
                                            co_return launcherOpens;
                                        });
                                }));
    }

    // The hub beside the rail, as its route shows it.
    QQuickItem* openHub()
    {
        evaluate(u"AppRouter.push('/discover')"_s);
        // Taps reach the page once its push has settled.
        runUntil([&] {
            // The page can be found while its push is still under way, so finding it is not
            // enough. If the wait runs out, the lookup below decides: a null result fails the
            // caller's own check.
            return findItem(page(), u"discoverScreen"_s) != nullptr && !navigator_->property("busy").toBool();
        });
        return findItem(page(), u"discoverScreen"_s);
    }
    // Asks for discoverApp_0, discoverApp_1 and so on until an index has no item, so the titles
    // come in index order. With ten tiles the lookup of discoverApp_10 ends the walk; a gap in the
    // numbering would cut the list short and fail the comparison.
    QStringList appTitles(QQuickItem* hub) const
    {
        QStringList titles;
        for (int at = 0; QQuickItem* tile = findItem(hub, u"discoverApp_%1"_s.arg(at)); ++at)
            titles << findItem(tile, u"discoverAppTitle"_s)->property("text").toString();
        return titles;
    }
    // A missing item gives a text that names it, so the comparison fails with a readable message
    // instead of a null pointer being read.
    static QString text(QQuickItem* root, const QString& name)
    {
        QQuickItem* found = findItem(root, name);
        return found ? found->property("text").toString() : u"<missing %1>"_s.arg(name);
    }
    void tap(QQuickItem* target)
    {
        // Leaves only this helper: the failure is recorded, but the calling test goes on with its
        // next line.
        ASSERT_NE(target, nullptr);
        clickQuickItem(view_.window(), target);
    }
};

TEST_F(DiscoverViewTest, WithoutThePortalTheGridHoldsTheTenFixedEntriesAndTheirRoutesPushPages)
{
    QQuickItem* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(appTitles(hub), QStringList({u"Lịch & Task"_s, u"Sinh nhật"_s, u"Veskan Video"_s, u"Game Center"_s,
                                           u"Sticker"_s, u"Ví QR"_s, u"Nạp tiền"_s, u"Tiện ích"_s, u"Giao hàng"_s,
                                           u"Newsfeed"_s}));
    EXPECT_EQ(text(hub, u"discoverTitle"_s), u"Khám phá"_s);
    // At the desktop width the rail stands for the bottom navigation.
    QQuickItem* nav = findItem(hub, u"veskaBottomNav"_s);
    // A navigation that was never built passes as well as a hidden one.
    EXPECT_TRUE(!nav || !nav->isVisible());

    // Taken after the hub is open, so the checks count only pages pushed from it, whatever lies
    // beneath.
    const int before = depth();
    tap(findItem(hub, u"discoverApp_3"_s));
    ASSERT_TRUE(runUntil([&] { return depth() == before + 1; })) << "Game Center opens another hub";
    // The location is the same as before the tap, so it is the greater depth that shows a page was
    // pushed.
    EXPECT_EQ(evaluate(u"AppRouter.location"_s).toString(), u"/discover"_s);
    evaluate(u"AppRouter.pop()"_s);
    ASSERT_TRUE(runUntil([&] { return depth() == before; }));
    // Neither opening the hub nor a fixed entry goes through the launcher.
    EXPECT_TRUE(launches.empty());
}

// The rail reads the offer as the window comes up: it is settled before that.
class OfficeOfferedViewTest : public DiscoverViewTest {
protected:
    // Runs after the base's initializer has set the flag to false and before SetUp, which
    // GoogleTest calls on the finished object.
    OfficeOfferedViewTest() { officeOffered = true; }
};

TEST_F(OfficeOfferedViewTest, TheOfficeTileComesFirstAndOpensThePortalRootOrSaysItDidNot)
{
    QQuickItem* hub = openHub();
    ASSERT_NE(hub, nullptr);
    const QStringList titles = appTitles(hub);
    // Stops the test on a short list, as the lines below read its first two entries. The office
    // tile adds one to the ten fixed entries and moves each of them up by one index.
    ASSERT_EQ(titles.size(), 11);
    EXPECT_EQ(titles.front(), u"Deskora"_s);
    EXPECT_EQ(titles.at(1), u"Lịch & Task"_s);

    const int before = depth();
    tap(findItem(hub, u"discoverApp_0"_s));
    // Checked without waiting: the launcher has recorded the call by the time the tap returns.
    ASSERT_EQ(launches.size(), 1u);
    // The configured path /app has become the root, while the query is kept.
    EXPECT_EQ(launches.front().url, QUrl(u"https://desk.orvex.example/?x=1"_s));
    EXPECT_EQ(launches.front().mode, core::OfficeLaunchMode::externalApplication);
    EXPECT_FALSE(launches.front().windowName.has_value());
    EXPECT_EQ(depth(), before) << "this desktop never pushes the office page";

    // From here the launcher refuses. The second tap is still recorded, which makes two launches,
    // and the refusal has to show as a message.
    launcherOpens = false;
    tap(findItem(hub, u"discoverApp_0"_s));
    EXPECT_EQ(launches.size(), 2u);
    // The message is looked up in the whole window, not under the hub, and polled for because it
    // may appear some turns after the tap.
    EXPECT_TRUE(runUntil([&] {
        QQuickItem* snack = view_.findItem(u"snackBarMessage"_s);
        return snack && snack->property("text").toString() == u"Không mở được Deskora"_s;
    }));
}

TEST_F(DiscoverViewTest, InEnglishTheHubsOwnLabelsChangeAndTheEntriesStay)
{
    // Awaited before the hub is opened, so the page is built with the English labels.
    awaitTask(providers_.read(core::localeProvider).setLocale(u"en"_s));
    QQuickItem* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(text(hub, u"discoverTitle"_s), u"Discover"_s);
    EXPECT_EQ(text(hub, u"discoverAiHint"_s), u"Ask AI or search services..."_s);
    EXPECT_EQ(text(hub, u"discoverBadgeNew"_s), u"NEW"_s);
    EXPECT_EQ(text(hub, u"discoverAssistantTitle"_s), u"Sefira-AI Assistant"_s);
    // The entry's title is the same as in Vietnamese, unlike the labels above.
    EXPECT_EQ(appTitles(hub).front(), u"Lịch & Task"_s);
    awaitTask(providers_.read(core::localeProvider).setLocale(u"vi"_s));
}

TEST_F(DiscoverViewTest, TheFilterKeepsItsFixedSelectionAndEveryWayOutReturns)
{
    // Each round opens the filter anew and leaves by another button, so both start from the same
    // depth.
    for (const char* way : {"filterApply", "filterClose"}) {
        SCOPED_TRACE(way);
        const int before = depth();
        evaluate(u"AppRouter.push('/filter')"_s);
        // Waits for the page on top to be the filter itself; until then `page()` may be null or
        // still the page below.
        ASSERT_TRUE(runUntil([&] { return page() && page()->objectName() == u"filterScreen"_s; }));
        QQuickItem* filter = page();
        tap(findItem(filter, u"filterChip_Hôm nay"_s));
        // The tap on the other chip leaves the selection where it was: "Mọi lúc" stays selected
        // and "Hôm nay" does not become so.
        EXPECT_TRUE(findItem(filter, u"filterChip_Mọi lúc"_s)->property("selected").toBool());
        EXPECT_FALSE(findItem(filter, u"filterChip_Hôm nay"_s)->property("selected").toBool());
        // Emits the button's signal by name, so this step tests what the button does and not where
        // it lies.
        QMetaObject::invokeMethod(findItem(filter, QString::fromLatin1(way)), "clicked");
        ASSERT_TRUE(runUntil([&] { return depth() == before; }));
    }
}

// A platform that enters the portal through a page of its own.
class MobileOfficeViewTest : public OfficeOfferedViewTest {
protected:
    void configure() override
    {
        // The base's overrides have to stay: they offer the portal and provide the launcher that
        // this test expects to remain unused.
        OfficeOfferedViewTest::configure();
        providers_.override(core::officeEntryPlatformProvider,
                            std::make_unique<platform::Computed<core::OfficeEntryPlatform>>(
                                [](platform::Ref&) { return core::OfficeEntryPlatform::mobile; }));
    }
};

TEST_F(MobileOfficeViewTest, TheTilePushesTheOfficePageWhoseReloadGivesTheViewANewKey)
{
    QQuickItem* hub = openHub();
    ASSERT_NE(hub, nullptr);
    tap(findItem(hub, u"discoverApp_0"_s));
    QQuickItem* office = nullptr;
    // The lambda stores the item it finds, so `office` is set once the wait succeeds.
    ASSERT_TRUE(runUntil([&] { return (office = view_.findItem(u"officeScreen"_s)) != nullptr; }));
    EXPECT_TRUE(launches.empty()) << "the page, not the launcher";
    QQuickItem* fallback = nullptr;
    // A wait of its own, as the view inside may come later than the page around it.
    ASSERT_TRUE(runUntil([&] { return (fallback = findItem(office, u"officeDesktopFallbackView"_s)) != nullptr; }));
    // The number at the end counts reloads: 0 for the first view, then 1 and 2 in the loop below.
    EXPECT_EQ(fallback->property("viewKey").toString(), u"office-mobile-0"_s);
    EXPECT_EQ(text(fallback, u"officeFallbackUrl"_s), u"https://desk.orvex.example/?x=1"_s);
    EXPECT_FALSE(findItem(office, u"officeUnavailable"_s)->isVisible());
    // Two reloads, as a single one could not tell a counter from a key that switches between two
    // values.
    for (const char* key : {"office-mobile-1", "office-mobile-2"}) {
        QMetaObject::invokeMethod(findItem(office, u"officeReload"_s), "clicked");
        ASSERT_TRUE(runUntil([&] {
            // Looked up afresh at each poll and not read through `fallback`, since a new key may
            // mean a new item and leave the old pointer dangling.
            QQuickItem* shown = findItem(office, u"officeDesktopFallbackView"_s);
            return shown && shown->property("viewKey").toString() == QString::fromLatin1(key);
        })) << key;
    }
}

} // namespace
} // namespace tessaly::testing
