/*
 * Puts a QML scene of the home feature into the test window and feeds it from two values that a
 * test sets. The constructor overrides the session providers, computing the room list and the user
 * id from rooms_ and userId_, so that setRooms() and setUser() reach the scene through the
 * providers the app reads. show() builds the scene, and lookup() and shown() find its items.
 */
#pragma once

#include "core/providers/session_providers.h"
#include "platform/state/computed.h"
#include "tests/app/root_view_fixture.h"
#include "tests/features/home/room_list_fake_session.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

namespace tessaly::features::home {

// A scene of the home feature filling the window under the app's root, over
// a room list and a user id the test sets; any QML warning fails the test.
class FrameViewFixture : public ::tessaly::testing::RootViewFixture {
protected:
    FrameViewFixture()
    {
        providers_.override(core::roomListProvider,
                            std::make_unique<platform::Computed<std::vector<core::RoomInfo>>>(
                                [this](platform::Ref& ref) { return ref.watch(rooms_).value(); }));
        providers_.override(core::currentUserIdProvider,
                            std::make_unique<platform::Computed<std::optional<QString>>>(
                                [this](platform::Ref& ref) { return ref.watch(userId_).value(); }));
        // The room lists read a signed-in session's stream; the sort options
        // stay the test's, so that no room service comes up.
        providers_.override(core::matrixCurrentStateProvider,
                            std::make_unique<platform::Computed<core::MatrixServiceState>>(
                                [](platform::Ref&) { return core::MatrixServiceState::loggedIn; }));
        providers_.override(core::roomListStreamProvider,
                            std::make_unique<platform::StreamValue<std::vector<core::RoomInfo>>>(
                                [](platform::Ref&, platform::StreamSink<std::vector<core::RoomInfo>>) {}));
        providers_.override<core::ChatRoomSortOptionsState>(core::chatRoomSortOptionsProvider,
                                                           std::make_unique<list_fixtures::PlayedSortOptions>());
    }

    // In the window before its bindings settle; it follows the window's size.
    QQuickItem* show(const char* source)
    {
        // Creation is split in two so that the scene already has its parent and the window's size
        // when completeCreate() runs. With a plain create() the first bindings would see a scene
        // without a size and could choose a layout for it.
        QQmlComponent component(&view_.engine());
        component.setData(source, QUrl(QStringLiteral("qrc:/tests/FrameScene.qml")));
        auto* scene = qobject_cast<QQuickItem*>(component.beginCreate(view_.engine().rootContext()));
        // A gtest ASSERT needs a void function, so this records the failure with the QML errors
        // and returns null; the caller has to assert on the result.
        EXPECT_NE(scene, nullptr) << component.errorString().toStdString();
        if (!scene)
            return nullptr;
        scene->setParentItem(view_.window().contentItem());
        scene->setSize(view_.window().size());
        const auto follow = [this, scene] { scene->setSize(view_.window().size()); };
        // The scene is the context object, so both connections end with it and follow never runs
        // on a deleted item.
        QObject::connect(&view_.window(), &QWindow::widthChanged, scene, follow);
        QObject::connect(&view_.window(), &QWindow::heightChanged, scene, follow);
        component.completeCreate();
        QTest::qWait(0);
        return scene;
    }

    QQuickItem* lookup(const QString& name, QQuickItem* root = nullptr) { return view_.findItem(name, root); }
    // A shown item of that name, or null.
    QQuickItem* shown(const QString& name)
    {
        // isVisible() is the effective visibility: an item inside a hidden parent counts as not
        // shown, although lookup() finds it.
        QQuickItem* found = lookup(name);
        return found && found->isVisible() ? found : nullptr;
    }

    void setRooms(std::vector<core::RoomInfo> rooms)
    {
        // The stream gets a copy first, because the last statement moves the rooms away. Both
        // sources have to be set, or the lists and the frame would disagree.
        providers_.read(core::roomListStreamProvider)
            .deliver(platform::AsyncValue<std::vector<core::RoomInfo>>::withData(rooms));
        providers_.read(rooms_).set(std::move(rooms));
    }
    // An empty optional stands for nobody being signed in.
    void setUser(std::optional<QString> userId) { providers_.read(userId_).set(std::move(userId)); }

    static core::RoomInfo room(const QString& id, bool direct)
    {
        core::RoomInfo info;
        info.roomId = id;
        info.isDirectChat = direct;
        return info;
    }

    const platform::Provider<platform::ObservableValue<std::vector<core::RoomInfo>>> rooms_{
        QStringLiteral("testRooms"), [](platform::ProviderContainer&) {
            return std::make_unique<platform::ObservableValue<std::vector<core::RoomInfo>>>();
        }};
    const platform::Provider<platform::ObservableValue<std::optional<QString>>> userId_{
        QStringLiteral("testUserId"), [](platform::ProviderContainer&) {
            return std::make_unique<platform::ObservableValue<std::optional<QString>>>();
        }};
};

} // namespace tessaly::features::home
