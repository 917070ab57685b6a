#pragma once

#include "app/router_provider.h"
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/stores/draft_storage.h"
#include "platform/router/router.h"
#include "tests/app/root_view_fixture.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/next_signal.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <chrono>
#include <functional>

namespace tessaly::testing {

// The whole root view over a signed-out session core with its own data
// folder and credential store; helpers to type, press and wait.
class RegistrationViewFixture : public RootViewFixture {
protected:
    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        core::MatrixSecureStore::setSharedForTesting(std::make_unique<core::MatrixSecureStore>(storage_));
        core::setCredentialStoreForTesting(&storage_);
        service()._setState(core::MatrixServiceState::loggedOut);
        RootViewFixture::SetUp();
        // Tall enough that every control of a form is on screen.
        view_.window().resize(1280, 1600);
        host_.show(QStringLiteral("VeskaApp"));
    }

    void TearDown() override
    {
        if (service().isLoggedIn())
            awaitTask(service().logout());
        // The next test starts without this test's client and data folder.
        if (service().clientOrNull())
            awaitTask(service()._disposeCurrentClient());
        RootViewFixture::TearDown();
        service()._setState(core::MatrixServiceState::uninitialized);
        core::setCredentialStoreForTesting(nullptr);
    }

    static core::MatrixService& service() { return core::MatrixService::instance(); }
    platform::router::Router& router() { return providers_.read(app::routerProvider); }
    QString location() { return router().current().location.text; }

    void go(const QString& location)
    {
        router().go(location);
        settle();
    }

    // Waits for the navigator's page transition to end, so pages are in place.
    void settle()
    {
        QObject* navigator = view_.find(QStringLiteral("rootNavigator"));
        if (navigator)
            waitUntil(navigator, SIGNAL(busyChanged()), [navigator] { return !navigator->property("busy").toBool(); });
    }

    QQuickItem* page() const
    {
        auto* navigator = view_.find(QStringLiteral("rootNavigator"));
        return navigator ? QQmlProperty::read(navigator, QStringLiteral("currentItem")).value<QQuickItem*>() : nullptr;
    }

    template <class T = QObject>
    T* item(const QString& name) const
    {
        QQuickItem* current = page();
        return current ? current->findChild<T*>(name) : nullptr;
    }

    QString text(const QString& name) const
    {
        QObject* found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }

    bool shown(const QString& name) const
    {
        auto* found = item<QQuickItem>(name);
        return found && found->isVisible();
    }

    // Replaces a field's text by typing it (ASCII only).
    void type(const QString& inputName, const QString& value)
    {
        auto* input = item<QQuickItem>(inputName);
        ASSERT_NE(input, nullptr) << inputName.toStdString();
        QQmlProperty::write(input, QStringLiteral("text"), QString());
        input->forceActiveFocus();
        for (const QChar character : value)
            QTest::keyClick(&view_.window(), character.toLatin1());
    }

    void press(const QString& name)
    {
        auto* control = item<QQuickItem>(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        settle();
        ASSERT_TRUE(control->isVisible() && control->isEnabled()) << name.toStdString();
        // Layouts place their children when the window polishes them, before
        // its next frame; polishing them one by one from here can loop.
        ASSERT_TRUE(QQuickTest::qWaitForPolish(&view_.window()));
        const QPointF centre = control->mapToScene(QPointF(control->width() / 2, control->height() / 2));
        QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centre.toPoint());
    }

    bool waitForLocation(const QString& expected)
    {
        return waitUntil(&router(), &platform::Observable::changed, [&] { return location() == expected; });
    }

    QTemporaryDir data_;
    InMemorySecureStorage storage_;
};

} // namespace tessaly::testing
