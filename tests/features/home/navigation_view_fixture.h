#pragma once

#include "app/app_root.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/next_signal.h"
#include "tests/support/qml_test_window.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::home {

// A scene of the navigation views in a window of its own, over the test's
// provider container; any QML warning fails the test.
class NavigationViewTest : public ::testing::Test {
protected:
    explicit NavigationViewTest(QSize size = {900, 900}) : view_(size) {}

    void SetUp() override
    {
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        delete scene_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
    }

    void load(const char* qml)
    {
        QQmlComponent component(&view_.engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/tests/NavigationScene.qml")));
        scene_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(scene_, nullptr) << component.errorString().toStdString();
        scene_->setParentItem(view_.window().contentItem());
        scene_->setSize(view_.window().size());
    }

    QQuickItem* item(const QString& name)
    {
        QQuickItem* found = view_.findItem(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    bool shown(const QString& name)
    {
        QQuickItem* found = view_.findItem(name);
        return found && found->isVisible();
    }
    QVariant prop(const QString& name, const char* property) { return item(name)->property(property); }

    // A real click in the middle of the item, which must be shown and enabled.
    void click(const QString& name, Qt::MouseButton button = Qt::LeftButton)
    {
        view_.window().grabWindow();
        QQuickItem* target = item(name);
        ASSERT_TRUE(target);
        ASSERT_TRUE(target->isVisible()) << name.toStdString();
        ASSERT_TRUE(target->isEnabled()) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&view_.window(), button, {}, centre.toPoint());
    }

    // Runs the step and waits for the signal it is to cause.
    template <class Step>
    bool causes(QObject* sender, const char* signal, Step step)
    {
        QSignalSpy spy(sender, signal);
        step();
        return !spy.isEmpty() || spy.wait(tessaly::testing::kAwaitCeilingMs);
    }
    // Popups are found among the objects of the scene and of the other roots the test names.
    QObject* popup(const char* name)
    {
        const QString wanted = QString::fromLatin1(name);
        if (QObject* found = scene_->findChild<QObject*>(wanted))
            return found;
        for (QObject* root : popupRoots_)
            if (QObject* found = root ? root->findChild<QObject*>(wanted) : nullptr)
                return found;
        return nullptr;
    }
    // Runs the step and waits until the popup has opened; one made on its
    // first use comes with the step.
    template <class Step>
    bool opening(const char* name, Step step)
    {
        if (QObject* target = popup(name))
            return causes(target, SIGNAL(opened()), step) && target->property("opened").toBool();
        step();
        return QTest::qWaitFor(
            [&] {
                QObject* made = popup(name);
                return made && made->property("opened").toBool();
            },
            tessaly::testing::kAwaitCeilingMs);
    }

    QString snackBarMessage() { return prop(QStringLiteral("snackBarHost"), "message").toString(); }

    testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::QmlTestWindow view_;
    QQuickItem* scene_ = nullptr;
    QList<QPointer<QObject>> popupRoots_;
};

} // namespace tessaly::features::home
