#include "tests/features/chat/nio_peer_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/await_ceiling.h"

#include <QTest>

namespace tessaly::features::home {
namespace {

// The room list pane beside the room screen of an invitation, as the
// desktop frame shows them, over our account on the devserver;
// matrix-nio peers invite us to direct chats.
class InvitationDevserverTest : public chat::QmlSceneFixtureOver<chat::NioPeerDevserverTest> {
protected:
    InvitationDevserverTest() : QmlSceneFixtureOver({1100, 700}) {}

    struct Invitation {
        QString roomId;
        QString inviterId;
    };
    // A peer of its own, under that display name (none when empty), invites
    // us to a new direct chat; the room list shows one chat per peer.
    Invitation invitedBy(const QString& displayName)
    {
        const QString user = QString::fromStdString(tessaly::testing::uniqueLocalpart("inviter"));
        const QString userId = tessaly::testing::registerPeerAccount(url(), user, nioPassword_);
        EXPECT_FALSE(userId.isEmpty());
        const tessaly::testing::ProcessResult created =
            tessaly::testing::runNioPeer({"invite-direct", url(), user, nioPassword_, ownId(), displayName});
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(created));
        const QString roomId = created.standardOutput.trimmed();
        EXPECT_TRUE(QTest::qWaitFor([&] { return rooms().getRoomById(roomId).has_value(); }, tessaly::testing::kAwaitCeilingMs));
        return {roomId, userId};
    }
    void showInvitation(const QString& roomId)
    {
        delete scene_;
        scene_ = nullptr;
        show(QStringLiteral(R"(
import Tessaly.Home
Item {
    id: scene
    property string roomId
    DesktopRoomListPane { id: list; width: 380; height: parent.height }
    ChatDetailScreen { x: 380; width: parent.width - 380; height: parent.height; roomId: scene.roomId }
}
)"),
             {{"roomId", roomId}});
    }
    QString rowTitle(const QString& roomId)
    {
        QQuickItem* row = find(QStringLiteral("roomRow:") + roomId, view_.window().contentItem());
        QQuickItem* title = row ? find(QStringLiteral("rowTitle"), row) : nullptr;
        return title ? title->property("text").toString() : QString();
    }
    // Card, header and row all name the inviter.
    void expectNamed(const QString& roomId, const QString& name)
    {
        const QString cardTitle = name + QStringLiteral(" muốn bắt đầu cuộc trò chuyện với bạn");
        EXPECT_TRUE(QTest::qWaitFor([&] {
            settle();
            return text(QStringLiteral("bannerTitle")) == cardTitle && text(QStringLiteral("chatHeaderTitle")) == name &&
                   rowTitle(roomId) == name;
        }, tessaly::testing::kAwaitCeilingMs)) << text(QStringLiteral("bannerTitle")).toStdString() << " | "
                   << text(QStringLiteral("chatHeaderTitle")).toStdString() << " | " << rowTitle(roomId).toStdString();
        EXPECT_EQ(text(QStringLiteral("bannerHeading")), QStringLiteral("👋 LỜI MỜI KẾT NỐI • TIN NHẮN TỪ NGƯỜI LẠ"));
        QQuickItem* row = find(QStringLiteral("roomRow:") + roomId, view_.window().contentItem());
        QQuickItem* preview = row ? find(QStringLiteral("rowPreview"), row) : nullptr;
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->property("text").toString(), QStringLiteral("Đã gửi lời mời trò chuyện"));
    }
};

TEST_F(InvitationDevserverTest, ADirectInvitationNamesItsInviterInTheCardTheHeaderAndTheRow)
{
    const Invitation named = invitedBy(QStringLiteral("Bình Nio"));
    showInvitation(named.roomId);
    expectNamed(named.roomId, QStringLiteral("Bình Nio"));
    shoot(QStringLiteral("invitation_named_inviter"));

    // An inviter without a display name is named by their id.
    const Invitation unnamed = invitedBy(QString());
    showInvitation(unnamed.roomId);
    expectNamed(unnamed.roomId, unnamed.inviterId);
    shoot(QStringLiteral("invitation_unnamed_inviter"));
}

// The contacts screen's invitation tile says what the room list's row says,
// not the creation notice of a room the user is not in yet.
TEST_F(InvitationDevserverTest, TheContactsInvitationTilePreviewsTheInvitation)
{
    const Invitation invitation = invitedBy(QStringLiteral("Bình Nio"));
    show(QStringLiteral("import Tessaly.Contacts\nContactsScreen { }\n"));
    QQuickItem* preview = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        settle();
        QQuickItem* tile = find(QStringLiteral("invite_") + invitation.roomId, view_.window().contentItem());
        preview = tile ? find(QStringLiteral("invitePreview"), tile) : nullptr;
        return preview != nullptr;
    }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(preview->property("text").toString().toStdString(), "Đã gửi lời mời trò chuyện");
    shoot(QStringLiteral("invitation_contacts_tile"));
}

} // namespace
} // namespace tessaly::features::home
