/*
 * Checks that markup and web addresses which a peer puts into a room name, display name, topic,
 * messages and avatar cause no web request when our views draw them. The peer acts through nio
 * commands against the devserver, the QML scene shows what arrives, and web_ records whatever gets
 * fetched. The waits on visible texts prove that the hostile strings have reached the views. A
 * probe picture loaded at the end closes the list of requests, so the comparison with that list
 * covers what came before.
 */
#include "app/app_root.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/chat/nio_peer_fixture.h"
#include "tests/platform/http/stub_http_server.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/png_bytes.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

namespace tessaly::features::home {
namespace {

using core::Json;
using tessaly::testing::awaitTask;
using tessaly::testing::findItem;
using tessaly::testing::nioPeerSucceeded;

// The room list, an open room and the in-app banners over our account on the
// devserver, with a matrix-nio peer whose name, rooms, messages and avatar
// point at a web server of the test's own.
class OutsideTextDevserverTest : public chat::NioPeerDevserverTest {
protected:
    void SetUp() override
    {
        // The base goes first and the root is published before any test builds a scene, so QML
        // created later finds the instance in place.
        chat::NioPeerDevserverTest::SetUp();
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        // The scene goes while the root and the engine still exist. The warnings are read after
        // that, so those raised by its destruction count too; the base is torn down last, in the
        // reverse order of the set-up.
        delete scene_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
        chat::NioPeerDevserverTest::TearDown();
    }

    // Each path used here begins with a slash, so resolving it keeps the host and port of web_ and
    // replaces the path: "/name" becomes that server's address followed by /name. A distinct path
    // per field tells in a failure which field was fetched.
    QString address(const char* path) const { return web_.url().resolved(QUrl(QLatin1String(path))).toString(); }
    // An image tag as rich text would load it. A view that took the string for markup would ask
    // web_ for the path.
    QString picture(const char* path) const { return QStringLiteral("<img src=\"%1\">").arg(address(path)); }
    // The targets in the order web_ lists them, repeats included, so comparing the list checks the
    // number of requests as well.
    QStringList requested() const
    {
        QStringList targets;
        for (const tessaly::testing::StubRequest& request : web_.requests())
            targets << QString::fromLatin1(request.target);
        return targets;
    }
    void peer(const QStringList& arguments) { ASSERT_TRUE(nioPeerSucceeded(nio(arguments))); }
    // The content travels as dumped JSON in one argument. With an empty stateKey the option is
    // left out of the command; member state needs it, because the key names the user the state is
    // about.
    void putState(const QString& roomId, const char* type, const Json& content, const QString& stateKey = {})
    {
        QStringList arguments{QStringLiteral("put-state"), roomId, QString::fromLatin1(type),
                              QString::fromStdString(content.dump())};
        if (!stateKey.isEmpty())
            arguments << QStringLiteral("--state-key") << stateKey;
        peer(arguments);
    }
    void peerSends(const QString& roomId, const Json& content)
    {
        peer({QStringLiteral("send"), roomId, QStringLiteral("m.room.message"), QString::fromStdString(content.dump())});
    }
    void showScene(const QString& openRoomId)
    {
        QQmlComponent component(&view_.engine());
        component.setData("import QtQuick\nimport Tessaly.Home\nimport Tessaly.Chat\n"
                          "Item {\n"
                          "  DesktopRoomListPane { objectName: 'pane'; width: 380; height: parent.height }\n"
                          "  ChatDetailScreen { objectName: 'room'; x: 380; width: parent.width - 380;"
                          " height: parent.height }\n"
                          "  InAppNotificationListener { anchors.fill: parent }\n"
                          "}\n",
                          QUrl(QStringLiteral("qrc:/tests/OutsideTextScene.qml")));
        scene_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(scene_, nullptr) << component.errorString().toStdString();
        // The parent item is what puts the scene into the window to be drawn. It does not take
        // ownership, which is why TearDown deletes scene_.
        scene_->setParentItem(view_.window().contentItem());
        scene_->setSize(view_.window().size());
        // The room is chosen after the scene has its parent and size, so the chat screen opens it
        // in its final geometry.
        findItem(scene_, QStringLiteral("room"))->setProperty("roomId", openRoomId);
    }
    // An item of the window by name, the overlay layer's (the banner's) too.
    QQuickItem* item(const QString& name)
    {
        // Climbs to the item without a parent, so that the search also reaches items lying beside
        // the content item and not below it.
        QQuickItem* root = view_.window().contentItem();
        while (root->parentItem())
            root = root->parentItem();
        return findItem(root, name);
    }
    // Whether the item of that name comes to show a text holding the part.
    bool shows(const QString& name, const QString& part)
    {
        return QTest::qWaitFor(
            [&] {
                // Each round draws a frame and looks the item up again, since it may be created,
                // or replaced, while the wait runs. The text is matched by part because the names
                // carry the tag in front of the readable words.
                view_.window().grabWindow();
                QQuickItem* item = this->item(name);
                return item && item->isVisible() && item->property("text").toString().contains(part);
            },
            tessaly::testing::kAwaitCeilingMs);
    }

    // Answers each request with a valid small picture, so a fetch by a view would succeed and be
    // recorded like any other. Being declared first, the server outlives the view and the root.
    tessaly::testing::StubHttpServer web_{[](const tessaly::testing::StubRequest&) {
        return std::optional(tessaly::testing::StubResponse{.body = tessaly::testing::pngBytes({8, 8}, Qt::red),
                                                           .contentType = "image/png"});
    }};
    tessaly::testing::TemporaryPreferences preferences_;
    // root_ is built from providers_ and so must follow it. Members are destroyed in reverse,
    // which takes the view away before the root and the container.
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    tessaly::testing::QmlTestWindow view_{QSize(1100, 760)};
    QQuickItem* scene_ = nullptr;
};

TEST_F(OutsideTextDevserverTest, APeersMarkupAndWebAvatarFetchNothingInTheViewsOrAlerts)
{
    const QString group = peersRoom(picture("/room-name") + QStringLiteral("Nhóm Sông Hồng"));
    const QString other = sharedRoom("Phòng bên cạnh");
    // The avatar is a plain web address where Matrix uses mxc URIs. Membership is state of each
    // room, so the same content is put into both: the open room's typing line and the other room's
    // banner each need the name.
    const Json member = {{"membership", "join"},
                         {"displayname", (picture("/name") + QStringLiteral("Bình")).toStdString()},
                         {"avatar_url", address("/avatar.png").toStdString()}};
    for (const QString& roomId : {group, other})
        putState(roomId, "m.room.member", member, nioUserId_);
    putState(group, "m.room.topic", {{"topic", (picture("/topic") + QStringLiteral("Kế hoạch")).toStdString()}});
    // The tag in escaped form: it turns into a real tag if some step unescapes the text and then
    // hands it on as markup.
    const std::string escaped = QStringLiteral("&lt;img src=\"%1\"&gt;").arg(address("/escaped")).toStdString();
    // The plain body holds the raw tag and the escaped one, the formatted body the escaped one, so
    // either source a view may draw from is covered.
    peerSends(group, {{"msgtype", "m.text"},
                      {"body", picture("/body").toStdString() + escaped + "Xin chào"},
                      {"format", "org.matrix.custom.html"},
                      {"formatted_body", escaped + "Xin chào"}});

    showScene(group);
    const QString row = QStringLiteral("roomRow:") + group;
    ASSERT_TRUE(shows(QStringLiteral("chatHeaderTitle"), QStringLiteral("Nhóm Sông Hồng")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(scene_, row) != nullptr; }, tessaly::testing::kAwaitCeilingMs));
    // Typing is a passing notice and not stored state, so it is sent once the room is seen to be
    // open.
    peer({QStringLiteral("typing"), group, QStringLiteral("on")});
    ASSERT_TRUE(shows(QStringLiteral("chatTypingText"), QStringLiteral("Bình")));
    // Sent to the room that is not open, whose message the banner is to announce.
    peerSends(other, {{"msgtype", "m.text"}, {"body", (picture("/banner") + QStringLiteral("Chào")).toStdString()}});
    ASSERT_TRUE(shows(QStringLiteral("inAppNotificationTitle"), QStringLiteral("Bình")));

    QQuickItem* groupRow = findItem(scene_, row);
    const QString title = findItem(groupRow, QStringLiteral("rowTitle"))->property("text").toString();
    // The row's text still begins with the tag itself, so the name was neither stripped nor turned
    // into something else on its way.
    EXPECT_TRUE(title.startsWith(picture("/room-name"))) << "drawn as the text it is: " << title.toStdString();
    QQuickItem* card = item(QStringLiteral("inAppNotificationCard"));
    ASSERT_NE(card, nullptr);
    QQuickItem* bannerAvatar = findItem(card, QStringLiteral("avatar-image"));
    ASSERT_NE(bannerAvatar, nullptr);
    // Status 0 is Image.Null: no source was set, so no load was even tried.
    EXPECT_EQ(bannerAvatar->property("status").toInt(), 0) << "the peer's web avatar gives the placeholder";

    // A picture of our own from the same server, loaded last: whatever the
    // views asked of it came before.
    QQmlComponent probe(&view_.engine());
    // An empty list alone could mean that requests were still under way. Once /probe has arrived,
    // the list must hold it and nothing else.
    probe.setData(QStringLiteral("import QtQuick\nImage { source: '%1' }").arg(address("/probe")).toUtf8(), QUrl());
    std::unique_ptr<QObject> image(probe.create());
    ASSERT_TRUE(image) << probe.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return requested().contains(QStringLiteral("/probe")); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(requested(), QStringList{QStringLiteral("/probe")});
}

} // namespace
} // namespace tessaly::features::home
