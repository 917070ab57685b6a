/*
 * Runs the app's real QML in a window against a devserver process, with storage, preferences and
 * animation time under the test's control. SetUp() puts the test's stores and app root in place of
 * the shared ones, signIn() registers an account and shows the app, and TearDown() signs out and
 * takes the replacements away. The helpers then act on the navigator's current page or on the
 * whole window. They need the app to be shown first, because navigator_, router_ and animations_
 * are null until then.
 */
#pragma once

#include "app/app_root.h"
#include "app/app_router.h"
#include "app/root_view_host.h"
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/stores/draft_storage.h"
#include "core/services/onboarding_service.h"
#include "features/settings/logic/account_screen_controller.h"
#include "platform/matrix/matrix_client.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/platform/matrix/devserver_process.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/manual_animation_driver.h"
#include "tests/support/next_signal.h"
#include "tests/support/qml_test_window.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

namespace tessaly::testing {

using namespace std::chrono_literals;

// The whole app over a real devserver with a freshly registered account,
// its credentials in memory; any QML warning fails the test.
class AccountScreenTest : public ::testing::Test {
protected:
    explicit AccountScreenTest(const QStringList& devserverFlags = {}) : server_(devserverFlags) {}

    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        // Set before the session is initialized or the app shown, so that data paths looked up
        // from then on lie in the temporary directory.
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        core::MatrixSecureStore::setSharedForTesting(std::make_unique<core::MatrixSecureStore>(storage_));
        core::setCredentialStoreForTesting(&storage_);
        // The service is a process-wide singleton and would otherwise carry its state over from
        // the previous test.
        core::OnboardingService::instance().reset();
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }

    void TearDown() override
    {
        animations_.reset();
        features::settings::AccountScreenController::setUrlOpenerForTesting({});
        // GoogleTest calls TearDown() even after a fatal failure in SetUp(), so there may be no
        // session to end.
        if (service().isLoggedIn())
            awaitTask(service().logout());
        // Read after the logout, so warnings raised while the app reacts to it count too. EXPECT
        // rather than ASSERT lets the two resets below run even when this fails.
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        // root_ and storage_ are destroyed with the fixture after this method, so the global
        // pointers to them must be cleared here.
        app::AppRoot::setInstance(nullptr);
        core::setCredentialStoreForTesting(nullptr);
    }

    static core::MatrixService& service() { return core::MatrixService::instance(); }

    // Registers and signs in, then shows the app at its signed-in start.
    void signIn(const QString& name, const QString& password)
    {
        awaitTask(service().initialize());
        awaitTask(service().registerAccount(server_.url().toString(), name, password));
        showSignedInApp();
    }

    // Shows the app at its signed-in start once the session is logged in.
    void showSignedInApp()
    {
        // An ASSERT leaves only this function: after a failure the calling test goes on, possibly
        // with navigator_ or router_ still null.
        ASSERT_TRUE(service().isLoggedIn());
        // Created before the app is shown, so that its first transitions already wait for
        // settle().
        animations_ = std::make_unique<ManualAnimationDriver>();
        host_.show(QStringLiteral("VeskaApp"));
        navigator_ = view_.find(QStringLiteral("rootNavigator"));
        ASSERT_NE(navigator_, nullptr);
        // Asks the engine for its own singleton, the same router the QML uses; a separately
        // created one would not move the pages. An unregistered type ends in null and fails the
        // check below.
        router_ = view_.engine().singletonInstance<app::AppRouter*>(qmlTypeId("Tessaly.App", 1, 0, "AppRouter"));
        ASSERT_NE(router_, nullptr);
        // Kept so that a test can compare with, or return to, the place where the app started.
        start_ = router_->location();
    }

    // Page transitions run on the test's clock: this finishes them.
    void settle() { animations_->advanceBy(1000); }

    void navigate(const QString& location, bool push)
    {
        push ? router_->push(location) : router_->go(location);
        // Finishes the transition, so the helpers that follow do not meet a page still in motion.
        settle();
    }

    // Read anew on each call, because navigation replaces the current item. A pointer kept from
    // before a navigation may belong to a page that is gone.
    QQuickItem* page() const
    {
        return QQmlProperty::read(navigator_, QStringLiteral("currentItem")).value<QQuickItem*>();
    }

    // Searches below the current page only, by objectName and at any depth. A missing object is
    // recorded as a failure and null is returned; text() and shown() use the result at once, so
    // their name must exist on the page.
    template <class T = QObject>
    T* child(const QString& name) const
    {
        T* found = page() ? page()->findChild<T*>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    QString text(const QString& name) const { return child(name)->property("text").toString(); }
    bool shown(const QString& name) const { return child<QQuickItem>(name)->isVisible(); }

    bool waitForLocation(const QString& location)
    {
        // Waits on the router's own signal and gives false if the location is not reached. The
        // transition is finished in either case.
        const bool reached =
            waitUntil(router_, &app::AppRouter::changed, [&] { return router_->location() == location; });
        settle();
        return reached;
    }

    // A real click in the middle of the item, which must be shown and enabled.
    void click(const QString& name)
    {
        // A page still sliding would put the item somewhere else by the time the click lands.
        settle();
        // A frame lays out what the last change moved.
        view_.window().grabWindow();
        auto* item = child<QQuickItem>(name);
        ASSERT_TRUE(item->isVisible()) << name.toStdString();
        ASSERT_TRUE(item->isEnabled()) << name.toStdString();
        // Scene coordinates are what the window expects: an unscaled 120 by 40 item at (300, 500)
        // is clicked at (360, 520). The event goes through the window, so an item lying on top
        // would receive it instead.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centre.toPoint());
    }

    // Looked up in the whole view, since child() covers the current page only.
    QObject* snackBars() const { return view_.find(QStringLiteral("snackBarHost")); }
    QString snackBarMessage() const { return snackBars()->property("message").toString(); }
    // The message shown now, and the host cleared for the next one.
    QString takeSnackBarMessage()
    {
        // Read before hiding, as the host may drop the message once it is hidden.
        const QString message = snackBarMessage();
        QMetaObject::invokeMethod(snackBars(), "hideCurrent");
        return message;
    }

    // The shown snack bar that carries the message, in the pages or in a sheet's
    // overlay; none once the ceiling passed without one.
    QQuickItem* shownSnackBar(const QString& message)
    {
        QQuickItem* found = nullptr;
        // Walks the visual tree below the given item. Held in a std::function because the lambda
        // has to call itself.
        const std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
            for (QQuickItem* child : item->childItems()) {
                const QObject* text = child->findChild<QObject*>(QStringLiteral("snackBarMessage"));
                // The name check is needed because findChild() searches at any depth, so a bar's
                // ancestors find the text object as well. If several bars match, the last one
                // visited wins.
                if (child->objectName() == QStringLiteral("snackBar") && child->isVisible() && text
                    && text->property("text").toString() == message)
                    found = child;
                look(child);
            }
        };
        // Repeats the walk while events are processed, so a bar that appears late is still found.
        const bool shown = QTest::qWaitFor([&] {
            look(view_.window().contentItem());
            return found != nullptr;
        }, kAwaitCeilingMs);
        return shown ? found : nullptr;
    }

    QVariant evaluate(const QString& script)
    {
        // The page is the scope object, so a script can name the page's properties without a
        // prefix.
        QQmlExpression expression(qmlContext(page()), page(), script);
        const QVariant result = expression.evaluate();
        // Errors are known only after evaluate(), and a failing script yields an invalid value, so
        // the failure is recorded here.
        EXPECT_FALSE(expression.hasError()) << expression.error().toString().toStdString();
        return result;
    }

    // The status of a password login at the devserver, outside the app's session.
    int loginStatus(const QString& user, const QString& password)
    {
        // Parameters are taken by value so that the coroutine keeps its own copies while it is
        // suspended.
        auto login = [](QUrl base, QString u, QString p) -> QCoro::Task<int> {
            QNetworkAccessManager network;
            base.setPath(QStringLiteral("/_matrix/client/v3/login"));
            QNetworkRequest request(base);
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            const QJsonObject body{{QStringLiteral("type"), QStringLiteral("m.login.password")},
                                   {QStringLiteral("user"), u},
                                   {QStringLiteral("password"), p}};
            // Declared after the network manager and therefore destroyed before it.
            std::unique_ptr<QNetworkReply> reply(network.post(request, QJsonDocument(body).toJson()));
            co_await qCoro(reply.get()).waitForFinished();
            // Without an HTTP answer the attribute is invalid and the result is 0, which no server
            // status equals.
            co_return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        };
        return awaitTask(login(server_.url(), user, password));
    }

    // The order of these members matters, as they are destroyed from the bottom up: host_ goes
    // before the view_ whose engine and window it was given, root_ before providers_, and the
    // server last.
    DevserverProcess server_;
    QTemporaryDir data_;
    TemporaryPreferences prefs_;
    InMemorySecureStorage storage_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    QmlTestWindow view_{QSize(1280, 1600)};
    app::RootViewHost host_{&view_.engine(), &view_.window()};
    QObject* navigator_ = nullptr;
    app::AppRouter* router_ = nullptr;
    QString start_;
    std::unique_ptr<ManualAnimationDriver> animations_;
};

} // namespace tessaly::testing
