#pragma once

#include "app/app_root.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"
#include "tests/support/view_shots.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace tessaly::features::chat {

// A scene of the chat module's views in a shown window; any QML warning
// fails the test.
class QmlSceneFixture : public ::testing::Test {
protected:
    explicit QmlSceneFixture(QSize size = {900, 700}) : view_(size) {}

    void SetUp() override
    {
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        delete scene_;
        scene_ = nullptr;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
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

} // namespace tessaly::features::chat
