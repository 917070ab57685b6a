/*
 * Runs the app's root views in a real window and checks what they do with keys, window width, the
 * badge label and a view that cannot be built. The host builds a root by its type name; the tests
 * then find items by object name and read their properties. Services of the process, such as the
 * badge, the settings and the log, are shared by all tests, so a test that changes or reads them
 * has to restore or clear them. Many effects come only after a turn of the event loop, hence the
 * short waits.
 */
#include "tests/app/root_view_fixture.h"
#include "app/app_root.h"
#include "app/root_view_host.h"
#include "core/notifications/app_badge_service.h"
#include "core/notifications/notification_settings_service.h"
#include "core/providers/session_providers.h"
#include "core/services/app_log_service.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/next_signal.h"
#include "tests/support/qml_test_window.h"

#include <QQmlComponent>
#include <QQmlProperty>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using tessaly::app::AppRoot;
using tessaly::app::RootViewHost;

namespace {

class RootViewTest : public tessaly::testing::RootViewFixture {
protected:
    QQuickItem* showRoot(const QString& type)
    {
        host_.show(type);
        return host_.current();
    }

    // Pushes a page written in QML onto the root navigator.
    void pushPage(QObject* navigator, const QByteArray& qml = "import QtQuick\nItem {}\n")
    {
        // The navigator is the parent, so the component lives as long as the pages made from it
        // may need it.
        auto* page = new QQmlComponent(&view_.engine(), navigator);
        page->setData(qml, QUrl());
        // Set before the engine wraps the object below, so JavaScript's garbage collector never
        // deletes a component that the navigator owns.
        QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
        QJSValue nav = view_.engine().newQObject(navigator);
        // `push` is reached as a JavaScript function, so the navigator has to be passed as its
        // `this`.
        nav.property(QStringLiteral("push")).callWithInstance(nav, {view_.engine().newQObject(page)});
        // Gives the event loop a turn, so work queued by the push is done before the caller looks.
        QTest::qWait(0);
    }
};

// A property that cannot be read gives 0, which none of the tests expects.
int depth(QObject* navigator) { return QQmlProperty::read(navigator, QStringLiteral("depth")).toInt(); }

} // namespace

TEST_F(RootViewTest, EscapePopsThePageOnTopAndNothingOnTheFirstPage)
{
    QQuickItem* root = showRoot(QStringLiteral("VeskaApp"));
    ASSERT_NE(root, nullptr);
    QObject* navigator = view_.find(QStringLiteral("rootNavigator"));
    ASSERT_NE(navigator, nullptr);
    // The root fills the window's content area.
    EXPECT_EQ(root->size(), view_.window().contentItem()->size());

    pushPage(navigator);
    ASSERT_EQ(depth(navigator), 2);
    view_.sendKey(Qt::Key_Escape);
    EXPECT_EQ(depth(navigator), 1);

    // The first page stays: the depth goes from 1 to 2 with the push, back to 1 with the first
    // key, and remains 1 with the second.
    view_.sendKey(Qt::Key_Escape);
    EXPECT_EQ(depth(navigator), 1);
}

TEST_F(RootViewTest, EscapeHandledByAFocusedFieldNeverReachesTheFallback)
{
    showRoot(QStringLiteral("VeskaApp"));
    QObject* navigator = view_.find(QStringLiteral("rootNavigator"));
    ASSERT_NE(navigator, nullptr);

    pushPage(navigator, "import QtQuick\nimport QtQuick.Controls\n"
                        "TextField { objectName: 'field'; text: 'draft'; focus: true\n"
                        "  Keys.onEscapePressed: (event) => { text = ''; event.accepted = true } }\n");
    auto* field = view_.find<QQuickItem>(QStringLiteral("field"));
    ASSERT_NE(field, nullptr);
    // `focus: true` only marks the field within its focus scope; this also gives it the active
    // focus, without which the key would go elsewhere.
    field->forceActiveFocus();

    view_.sendKey(Qt::Key_Escape);
    // The emptied text proves that the key reached the field. The unchanged depth alone would also
    // hold if the key had been lost.
    EXPECT_EQ(QQmlProperty::read(field, QStringLiteral("text")).toString(), QString());
    EXPECT_EQ(depth(navigator), 2);
}

TEST_F(RootViewTest, SnackBarsAre480WideFrom900Pixels)
{
    showRoot(QStringLiteral("VeskaApp"));
    QObject* snackBars = view_.find(QStringLiteral("snackBarTheme"));
    ASSERT_NE(snackBars, nullptr);
    // Both sides of the limit: at 899 the theme's width passes through, be it 0 or 344, and from
    // 900 the result is 480 even where the theme says 344.
    const struct {
        int windowWidth;
        double themeWidth;
        double expected;
    } cases[] = {{899, 0, 0}, {899, 344, 344}, {900, 0, 480}, {1280, 344, 480}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowWidth);
        QQmlProperty::write(snackBars, QStringLiteral("themeSnackBarWidth"), c.themeWidth);
        view_.window().resize(c.windowWidth, 600);
        // Lets the resize reach the bindings before the width is read.
        QTest::qWait(0);
        EXPECT_DOUBLE_EQ(QQmlProperty::read(snackBars, QStringLiteral("snackBarWidth")).toDouble(), c.expected);
    }
}

TEST_F(RootViewTest, BadgeFollowsUnreadCountAndSettingsAndShowsPlainTitleWhenLoggedOut)
{
    QStringList labels;
    auto& badge = tessaly::core::AppBadgeService::instance();
    // The sink keeps each label in order and reports success. It refers to the local list, so it
    // must be removed before the list goes.
    badge.setLabelSink([&](const QString& label, const QColor&) {
        labels << label;
        return true;
    });
    auto& settings = tessaly::core::NotificationSettingsService::instance();
    // Kept to be put back at the end, and as the base of the changed settings below.
    const auto before = settings.current();
    // The process's services outlive the test, which may end at any assertion.
    const auto restore = qScopeGuard([&] {
        // The guard is declared after `labels` and so runs before the list is destroyed, on an
        // early return too.
        badge.setLabelSink({});
        settings.setCurrent(before);
    });
    showRoot(QStringLiteral("VeskaApp"));
    // The first sync runs after the first frame's turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !labels.isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(labels.last(), QStringLiteral("Tessaly@Orvex"));

    // Nobody is signed in: unread rooms of no account show no count.
    providers_.read(tessaly::core::totalUnreadCountProvider).set(7);
    EXPECT_EQ(labels.last(), QStringLiteral("Tessaly@Orvex"));

    // A settings change forces the label to be applied again.
    const auto applied = labels.size();
    // Flips the flag instead of setting it, so the new settings differ from the current ones
    // whatever those are.
    auto changed = before;
    changed.enableAppBadge = !changed.enableAppBadge;
    settings.setCurrent(changed);
    // Exactly one more label, although its text is the same as the last: the change forces it
    // through once.
    EXPECT_EQ(labels.size(), applied + 1);
    EXPECT_EQ(labels.last(), QStringLiteral("Tessaly@Orvex"));
}

TEST_F(RootViewTest, WaitingAppShowsItsTextsAndIsReplacedByTheRootView)
{
    showRoot(QStringLiteral("MatrixSessionWaitingApp"));
    auto* title = view_.find(QStringLiteral("waitingTitle"));
    auto* body = view_.find(QStringLiteral("waitingBody"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(QQmlProperty::read(title, QStringLiteral("text")).toString(),
              QStringLiteral("Tessaly đang mở ở một cửa sổ khác"));
    EXPECT_EQ(QQmlProperty::read(body, QStringLiteral("text")).toString(),
              QStringLiteral("Đóng cửa sổ kia để tiếp tục tại đây. Phiên và khoá mã hoá được giữ nguyên."));

    // Shown over the waiting view with no step in between: the host itself has to remove the old
    // root.
    showRoot(QStringLiteral("VeskaApp"));
    QTest::qWait(0); // the old root is deleted later
    EXPECT_EQ(view_.find(QStringLiteral("waitingTitle")), nullptr);
    EXPECT_NE(view_.find(QStringLiteral("veskaApp")), nullptr);
}

TEST_F(RootViewTest, ARootThatFailsToBuildLeavesAnEmptyItemAndIsLogged)
{
    // Two ways to fail: a type that does not exist, and one that exists but cannot be shown
    // because it is no Item.
    const struct {
        const char* type;
        const char* reason;
    } cases[] = {{"NoSuchView", "NoSuchView is not a type"}, {"AppBadgeSynchronizer", "not an Item"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Cleared for each case, so the last entry read below comes from this one.
        tessaly::core::AppLogService::clear();
        // Keep the expected engine error out of the warning check.
        QQuickItem* root = nullptr;
        {
            QtMessageHandler previous =
                qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            root = showRoot(QString::fromLatin1(c.type));
            // Put back before the first assertion, as an early return would otherwise leave the
            // process without its messages.
            qInstallMessageHandler(previous);
        }
        // A failed build still gives an item, so callers need not handle null; having no children
        // is what shows that nothing was built.
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->childItems().isEmpty());
        const auto logs = tessaly::core::AppLogService::logs();
        ASSERT_FALSE(logs.isEmpty());
        EXPECT_EQ(logs.last().tag(), QStringLiteral("UI"));
        EXPECT_TRUE(logs.last().message().contains(QLatin1String(c.type)));
        // The details carry the engine's or the host's reason, while the message names the type.
        EXPECT_TRUE(logs.last().details().value_or(QString()).contains(QLatin1String(c.reason)))
            << logs.last().details().value_or(QString()).toStdString();
    }
}
