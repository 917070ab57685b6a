/*
 * Opens a post's pages through the app's router, inside the real root view, and checks what the
 * navigator then shows. SetUp makes the router see a signed-in user, installs a feed over the
 * test's backend and only then builds the app, because the app reads those providers as it starts.
 * Tests push a location, look at the navigator's current item and, for a report, follow its stack
 * depth back down. Two process-wide services are reset before and after each test so that no state
 * leaks into others.
 */
#include "app/router_provider.h"
#include "core/social/feed/feed_notifier.h"
#include "core/matrix/matrix_service.h"
#include "core/providers/session_providers.h"
#include "core/services/onboarding_service.h"
#include "platform/router/router.h"
#include "platform/state/computed.h"
#include "tests/app/root_view_fixture.h"
#include "tests/features/social/post_pages_fixture.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/quick_items.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlProperty>
#include <QTest>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using core::MatrixServiceState;

// The app's root view, signed in as far as the router can tell, over a feed the test holds.
class PostPagesRoutesTest : public testing::RootViewFixture {
protected:
    void SetUp() override
    {
        core::OnboardingService::instance().reset();
        // The service itself stays uninitialized; the provider override below reports loggedIn, so
        // the router lets the pages open without a real session.
        core::MatrixService::instance()._setState(MatrixServiceState::uninitialized);
        providers_.override(core::matrixCurrentStateProvider,
                            std::make_unique<platform::Computed<MatrixServiceState>>(
                                [](platform::Ref&) { return MatrixServiceState::loggedIn; }));
        // The user id is set before the notifier is made over this backend, so the notifier never
        // sees the backend without one.
        backend_->userId = u"@me:hs"_s;
        providers_.override(core::feedProvider, std::make_unique<core::FeedNotifier>(backend_));
        RootViewFixture::SetUp();
        host_.show(u"VeskaApp"_s);
        // The navigator exists once the app component is shown, and page() and depth() both read
        // from it, so a missing one ends the setup here.
        navigator_ = view_.find(u"rootNavigator"_s);
        ASSERT_NE(navigator_, nullptr);
    }
    void TearDown() override
    {
        core::MatrixService::instance()._setState(MatrixServiceState::uninitialized);
        core::OnboardingService::instance().reset();
        RootViewFixture::TearDown();
    }
    void push(const QString& location)
    {
        // Evaluated in the QML context of the shown app. The location stands inside single quotes,
        // so it must not contain one; percent codes such as %24 survive, because arg() replaces
        // markers in the template and not in the inserted text.
        QQmlExpression expression(qmlContext(host_.current()), host_.current(),
                                  u"AppRouter.push('%1')"_s.arg(location));
        expression.evaluate();
        ASSERT_FALSE(expression.hasError()) << expression.error().toString().toStdString();
    }
    QQuickItem* page() const
    {
        // The top of the navigator's stack, or null when it holds no item, which is why callers
        // test it before searching inside.
        return QQmlProperty::read(navigator_, u"currentItem"_s).value<QQuickItem*>();
    }

    bool until(const std::function<bool()>& holds)
    {
        return QTest::qWaitFor(holds, tessaly::testing::kAwaitCeilingMs);
    }
    // Pressed through its signal, as the root view tests press the app's buttons.
    void click(const QString& name)
    {
        // A failed assertion returns from this helper alone; the test goes on and fails at its
        // next wait or check.
        QQuickItem* target = page() ? testing::findItem(page(), name) : nullptr;
        ASSERT_NE(target, nullptr) << name.toStdString();
        QMetaObject::invokeMethod(target, "clicked");
    }
    int depth() const { return QQmlProperty::read(navigator_, u"depth"_s).toInt(); }

    std::shared_ptr<PostPagesBackend> backend_ = std::make_shared<PostPagesBackend>();
    QObject* navigator_ = nullptr;
};

TEST_F(PostPagesRoutesTest, ThePostsPagesOpenBesideTheFeedRailAndTheConfirmationAlone)
{
    // The rail column is what separates the cases: the delete confirmation fills the view by
    // itself, while the other three keep the feed's rail beside them.
    const struct {
        const char* page;
        const char* screen;
        bool rail;
    } cases[] = {{"comments", "postCommentsScreen", true},
                 {"likes", "postLikesScreen", true},
                 {"report", "reportPostScreen", true},
                 {"delete", "deletePostScreen", false}};
    for (const auto& c : cases) {
        // The id is encoded in the path and must arrive decoded: '%24p1%3Ahs' becomes '$p1:hs'.
        // Each push lands on top of the one before, so page() is the page just opened.
        push(u"/post/%24p1%3Ahs/"_s + QLatin1String(c.page));
        ASSERT_NE(page(), nullptr) << c.page;
        QQuickItem* screen = testing::findItem(page(), QLatin1String(c.screen));
        ASSERT_NE(screen, nullptr) << c.page;
        QQuickItem* rail = testing::findItem(page(), u"webNavigationRail"_s);
        // A rail that exists but is hidden counts as absent. The checks inside the next block use
        // the rail pointer, which may be null in the delete case.
        EXPECT_EQ(rail != nullptr && rail->isVisible(), c.rail) << c.page;
        if (c.rail) {
            EXPECT_EQ(rail->property("activeSection").toString(), u"feed"_s) << c.page;
            EXPECT_EQ(screen->property("postId").toString(), u"$p1:hs"_s) << c.page;
        }
    }
}

TEST_F(PostPagesRoutesTest, TheLikesPageCountsThePostItsOpenerHandedOver)
{
    // Not in the feed: only the record the card hands over knows its likes.
    providers_.read(app::routerProvider)
        .push(u"/post/%24p2/likes"_s,
              QVariant::fromValue(core::PostDto({.id = u"$p2"_s, .likesCount = 3, .author = core::PostAuthorDto({})})));
    QQuickItem* screen = page() ? testing::findItem(page(), u"postLikesScreen"_s) : nullptr;
    ASSERT_NE(screen, nullptr);
    QQuickItem* title = testing::findItem(screen, u"appBarTitle"_s);
    ASSERT_NE(title, nullptr);
    // The 3 can come only from the pushed record, as the feed holds no such post. The backend has
    // no reactors for it either, so the placeholder row stands in for the names.
    EXPECT_EQ(title->property("text").toString(), u"Lượt thích (3)"_s);
    EXPECT_NE(testing::findItem(screen, u"likesPlaceholder"_s), nullptr);
}

TEST_F(PostPagesRoutesTest, AFiledReportClosesItsPageWhileItsConfirmationStaysOnTheApp)
{
    push(u"/post/%24p3/report"_s);
    // Once the page is laid out and its choices are made.
    ASSERT_TRUE(until([&] { return depth() == 2 && page() && testing::findItem(page(), u"reportReason_3"_s); }));
    // A choice has to be made before sending; the row with index 3 is the one whose text is
    // expected in the filed report below.
    click(u"reportReason_3"_s);
    click(u"reportSend"_s);

    // Depth falls from 2 to 1 when the report page closes itself. Waiting for that first means the
    // report has been handled before the backend's list is read.
    ASSERT_TRUE(until([&] { return depth() == 1; }));
    EXPECT_EQ(backend_->reports, QStringList{u"$p3|Thông tin sai lệch hoặc tin giả"_s});
    // Searched from the whole view and not from page(), because the report page is already gone
    // and the message must outlive it.
    QObject* host = view_.find(u"snackBarHost"_s);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->property("message").toString(), u"✅ Đã ghi nhận báo cáo và đồng bộ an toàn với tài khoản của bạn."_s);
}

} // namespace
} // namespace tessaly::features::social
