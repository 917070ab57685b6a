/*
 * Shows one member row in a QML scene for each of its uses and checks the height, the parts that
 * appear and the signals it sends. The parameters of a use are pasted into the QML source as
 * property assignments. The scene's "told" list then records taps and chosen entries in the order
 * they happen.
 */
#include "tests/features/chat/qml_scene_fixture.h"

namespace tessaly::features::chat {
namespace {

// One member row for the group's member sheet and the desktop pane's room
// info; each use with its parameters.
struct MemberRowUse {
    // Also the suffix of the test's name, where GoogleTest accepts letters and digits but no
    // spaces.
    const char* name;
    const char* parameters;
    // What stands by and under the name, and at the end of the row.
    bool roleChip;
    bool roleLine;
    bool note;
    bool badge;
    const char* optionsIcon;
    double height;
};

// GoogleTest finds this overload by the argument's type and prints the name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const MemberRowUse& use, std::ostream* out) { *out << use.name; }

const MemberRowUse kRowUses[] = {
    {"groupSheet", "roleChip: \"⭐ Phó nhóm\"; roleLine: \"Phó nhóm\"; roleColor: \"#2563EB\"", true, true, false, false,
     "more_vert", 58},
    {"paneRoomInfo",
     "note: \"Đang chờ tham gia\"; badge: \"👑 Trưởng nhóm\"; badgeColor: \"#D97706\"; faded: true; tintsOwnRow: true; "
     "avatarSize: 36; optionsIcon: \"more_horiz\"; optionsTip: \"Tùy chọn thành viên\"",
     false, false, true, true, "more_horiz", 56},
};

class RoomMemberRowViewTest : public QmlSceneFixture, public ::testing::WithParamInterface<MemberRowUse> {};

TEST_P(RoomMemberRowViewTest, EachUseShowsItsRoleOrNoteAndBadgeAndHandsTheChosenEntryOn)
{
    const MemberRowUse& use = GetParam();
    // The handlers assign a new array made by concat. A push into the old one would not signal a
    // change of the property.
    show(QStringLiteral(R"(Item {
    property var told: []
    RoomMemberRow {
        objectName: "row"
        width: 400
        member: ({userId: "@an:hs", name: "An", avatarUrl: "", isMe: true, membership: "invite",
                  entries: [{value: "kick", label: "Mời ra khỏi nhóm", divided: true, tone: "red"}]})
        onTapped: parent.told = parent.told.concat(["tapped"])
        onOptionChosen: entry => parent.told = parent.told.concat([entry.value])
        %1
    }
})")
             .arg(QString::fromUtf8(use.parameters)));
    QQuickItem* row = item(QStringLiteral("row"));
    EXPECT_DOUBLE_EQ(row->height(), use.height);
    EXPECT_EQ(text(QStringLiteral("memberName")), QStringLiteral("An"));
    EXPECT_EQ(text(QStringLiteral("memberOwnMark")), QStringLiteral("(Bạn)"));
    // Parts that a use leaves out are hidden, not missing, so the lookup has to find them in both
    // uses.
    EXPECT_EQ(item(QStringLiteral("memberRoleChip"))->isVisible(), use.roleChip);
    EXPECT_EQ(item(QStringLiteral("memberRole"))->isVisible(), use.roleLine);
    EXPECT_EQ(item(QStringLiteral("memberNote"))->isVisible(), use.note);
    EXPECT_EQ(item(QStringLiteral("memberBadge"))->isVisible(), use.badge);
    EXPECT_FALSE(item(QStringLiteral("memberPresence"))->isVisible());
    QQuickItem* options = item(QStringLiteral("memberOptions"));
    EXPECT_EQ(options->property("contentItem").value<QQuickItem*>()->property("name").toString(),
              QString::fromUtf8(use.optionsIcon));

    // The row is clicked before its options button, and the final list holds "tapped" once. A
    // click on the button that also reached the row would add a second "tapped".
    click(row);
    click(options);
    QObject* menu = row->findChild<QObject*>(QStringLiteral("memberMenu"));
    ASSERT_NE(menu, nullptr);
    QQuickItem* entry = nullptr;
    for (QQuickItem* candidate : menu->findChildren<QQuickItem*>())
        if (candidate->objectName() == QStringLiteral("memberOption_kick"))
            entry = candidate;
    ASSERT_NE(entry, nullptr);
    // Invoking the signal by name chooses the entry without depending on where the menu opened.
    // settle comes before the result is read.
    QMetaObject::invokeMethod(entry, "triggered");
    settle();
    const QVariant told = scene_->property("told");
    // A JavaScript array in a var property may arrive wrapped in a QJSValue, which must be
    // unwrapped before it converts to strings.
    EXPECT_EQ((told.canConvert<QJSValue>() ? told.value<QJSValue>().toVariant() : told).toStringList(),
              (QStringList{"tapped", "kick"}));
}

INSTANTIATE_TEST_SUITE_P(Uses, RoomMemberRowViewTest, ::testing::ValuesIn(kRowUses),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaly::features::chat
