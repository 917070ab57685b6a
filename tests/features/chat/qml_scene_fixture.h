#pragma once

#include "app/app_root.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"
#include "tests/support/view_shots.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QTest>
#include <QVariantMap>
#include <functional>
#include <gtest/gtest.h>

namespace tessaly::features::chat {

// A scene of the chat module's views in a shown window; any QML warning
// fails the test. Over another fixture (a devserver's) its views see that
// fixture's account.
template <class Base = ::testing::Test>
class QmlSceneFixtureOver : public Base {
protected:
    explicit QmlSceneFixtureOver(QSize size = {900, 700}) : view_(size) {}

    void SetUp() override
    {
        Base::SetUp();
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        delete scene_;
        scene_ = nullptr;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
        Base::TearDown();
    }

    // The scene's QML after the imports of the chat module.
    void show(const QString& qml, const QVariantMap& properties = {})
    {
        QQmlComponent component(&view_.engine());
        const QString scene =
            QStringLiteral("import QtQuick\nimport Tessaly.App\nimport Tessaly.Widgets\nimport Tessaly.Chat\n") + qml;
        component.setData(scene.toUtf8(), QUrl(QStringLiteral("qrc:/tests/ChatScene.qml")));
        // Creating a component that failed to load would crash.
        ASSERT_FALSE(component.isError()) << component.errorString().toStdString();
        scene_ = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
        ASSERT_NE(scene_, nullptr) << component.errorString().toStdString();
        scene_->setParentItem(view_.window().contentItem());
        scene_->setSize(view_.window().size());
        settle();
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            view_.window().grabWindow();
        }
    }
    // Whether the scene comes to hold it, settled between looks, within the ceiling.
    bool until(const std::function<bool()>& holds)
    {
        return QTest::qWaitFor(
            [&] {
                settle();
                return holds();
            },
            tessaly::testing::kAwaitCeilingMs);
    }
    // Null where nothing of the name is made.
    static QQuickItem* find(const QString& name, QQuickItem* root) { return tessaly::testing::findItem(root, name); }
    QQuickItem* item(const QString& name, QQuickItem* root = nullptr)
    {
        QQuickItem* found = tessaly::testing::findItem(root ? root : view_.window().contentItem(), name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString text(const QString& name, QQuickItem* root = nullptr)
    {
        QQuickItem* found = item(name, root);
        return found ? found->property("text").toString() : QString();
    }
    static bool shown(QQuickItem* target) { return target && target->isVisible() && target->height() > 0; }
    // A stand-in object of the scene, by its object name.
    QObject* fake(const char* name)
    {
        QObject* found = scene_->findChild<QObject*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Sets a stand-in's property and lets the views follow.
    void set(const char* object, const char* property, const QVariant& value)
    {
        fake(object)->setProperty(property, value);
        settle();
    }
    // Popups are objects of the scene; their items lie in the window's overlay.
    QObject* popup(const QString& name, QObject* under = nullptr)
    {
        QObject* found = (under ? under : scene_)->findChild<QObject*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static QQuickItem* contentOf(QObject* popup)
    {
        return popup ? popup->property("contentItem").value<QQuickItem*>() : nullptr;
    }
    // Opens the scene's popup of that name; its content, null when there is none.
    QQuickItem* openPopup(const QString& name)
    {
        QObject* opened = popup(name);
        if (!opened)
            return nullptr;
        QMetaObject::invokeMethod(opened, "open");
        settle();
        return contentOf(opened);
    }
    void click(QQuickItem* target)
    {
        ASSERT_TRUE(shown(target));
        tessaly::testing::clickQuickItem(view_.window(), target);
        settle();
    }
    void shoot(const QString& name) { tessaly::testing::saveViewShot(view_.window(), name); }

    tessaly::testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    tessaly::testing::QmlTestWindow view_;
    QQuickItem* scene_ = nullptr;
};

using QmlSceneFixture = QmlSceneFixtureOver<>;

} // namespace tessaly::features::chat
