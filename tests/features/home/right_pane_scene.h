/*
 * Supplies the QML scene and the member rows with which tests can drive the detail pane without a
 * server. In the scene the pane talks to a fake controller, whose functions and signal handlers
 * mostly append a string to `asked`, such as "leave:false", so a test can read back what was
 * requested and in which order. The list is replaced through concat each time because QML sends no
 * change signal when a var array is altered in place. The fake's `rows` start as null; the
 * builders below make rows whose default counts agree with the numbers the fake reports.
 */
#pragma once

#include "features/home/right_pane/member_list_rules.h"

#include <QString>
#include <vector>

namespace tessaly::features::home {

using namespace Qt::StringLiterals;

// The pane over a stand-in controller whose sub-objects the tests set; the
// member lines are the fixture's.
inline const QString kPaneScene = uR"qml(
import Tessaly.Home
Item {
    id: scene
    property alias paneTab: pane.tab
    property var asked: []
    QtObject {
        id: fake
        objectName: "fake"
        property string roomId: "!r:hs"
        property string roomInfoTitle: "Thông tin phòng & Thành viên"
        signal tabChangeRequested(string tab)
        signal closeRequested()
        signal roomLeft()
        onTabChangeRequested: tab => scene.asked = scene.asked.concat(["tab:" + tab])
        onCloseRequested: scene.asked = scene.asked.concat(["close"])
        // The tabs' own objects, over a room the signed-out app does not know.
        property PaneThreads threads: PaneThreads { roomId: "!r:hs" }
        property PanePinnedTab pinned: PanePinnedTab { roomId: "!r:hs" }
        property PaneRoomSearch search: PaneRoomSearch { roomId: "!r:hs" }
        signal allThreadsMarkedRead(int count)
        function markAllThreadsRead() { scene.asked = scene.asked.concat(["markAll"]) }
        property QtObject roomInfo: QtObject {
            objectName: "fakeInfo"
            property bool known: true
            property string title: "Nhóm Dự án Alpha"
            property string topic: "Trao đổi công việc của dự án"
            property string avatarUrl: ""
            property bool isDirect: false
            property string peerUserId: ""
            property int ownPowerLevel: 100
            property bool isAdmin: ownPowerLevel >= 100
            property bool isModerator: ownPowerLevel >= 50
            property string roleLabel: isDirect ? "💬 Trò chuyện 1-1" : isAdmin ? "👑 Bạn là Trưởng nhóm"
                                     : isModerator ? "⭐ Bạn là Phó nhóm" : "Thành viên"
            property string roleTone: isDirect ? "green" : isAdmin ? "amber" : isModerator ? "blue" : "grey"
            property bool canEditName: !isDirect && isModerator
            property bool canEditTopic: canEditName
            property bool canEditAvatar: canEditName
            property bool canInvite: !isDirect && ownPowerLevel >= 0
            property bool canChangeRoles: !isDirect && isAdmin
            property bool showsAdministration: canEditName || canChangeRoles
            property bool isEncrypted: true
            property string joinedCountText: "45"
            property bool settingsAvailable: true
            signal linkCopied()
            signal feedback(string text, int durationMs, bool error)
            function copyLink() { scene.asked = scene.asked.concat(["copyLink"]); linkCopied() }
            function markRead() { feedback("Không thể đánh dấu đã đọc. Vui lòng thử lại.", 4000, true) }
        }
        property QtObject members: QtObject {
            objectName: "fakeMembers"
            property string searchQuery: ""
            property var rows: null
            property int invitedCount: 2
            property int bannedCount: 1
            property int hiddenJoinedCount: 25
            property bool showsSearch: true
            property string emptyText: ""
            property bool snapshotComplete: true
            function search(text) { searchQuery = text.trim().toLowerCase(); scene.asked = scene.asked.concat(["search:" + searchQuery]) }
            function showMore() { scene.asked = scene.asked.concat(["more"]) }
            function copyId(userId) {}
            function nameOf(userId) { return userId }
        }
        property QtObject admin: QtObject {
            objectName: "fakeAdmin"
            signal feedback(string text, int durationMs, bool error)
            signal roomChanged()
            signal roomLeft()
            function note(entry) { scene.asked = scene.asked.concat([entry]) }
            function leave(direct) { note("leave:" + direct) }
            function kick(userId, name) { note("kick:" + userId + ":" + name) }
            function ban(userId, name) { note("ban:" + userId + ":" + name) }
            function unban(userId, name) { note("unban:" + userId) }
            function setPowerLevel(userId, name, level, role) { note("level:" + userId + ":" + level + ":" + role) }
            function rename(name) { note("rename:" + name); return name.trim() !== "" }
            function setTopic(topic) { note("topic:" + topic) }
            function changeAvatar() { note("avatar") }
            function setNotificationLevel(level) { note("notify:" + level) }
            function startDirectChat(userId) { note("dm:" + userId) }
            function currentName() { return "Nhóm Dự án Alpha" }
            function currentTopic() { return "Trao đổi công việc của dự án" }
            function mayChangeRoomInfo() { return true }
        }
    }
    WebRightDetailPane {
        id: pane
        objectName: "pane"
        width: 380
        height: parent.height
        roomId: "!r:hs"
        tab: "roomInfo"
        controller: fake
        onCloseRequested: scene.asked = scene.asked.concat(["paneClose"])
        onTabChangeRequested: tab => scene.asked = scene.asked.concat(["paneTab:" + tab])
    }
}
)qml"_s;

// The leader of the room, with every right.
inline const PaneViewer kPaneLeader{u"@me:hs"_s, true, 100, 50, 50, true};

// Makes one member line of the list. The group and the membership are given separately and nothing
// here checks that they agree, so a caller has to pair them: "joined" with "join", "invited" with
// "invite", "banned" with "ban".
inline PaneMemberRow paneRow(const QString& group, const QString& id, const QString& name, const char* membership,
                            int level = 0)
{
    // The inner braces fill the member itself, in the order id, name, membership and level, with
    // its last field left empty.
    return {PaneMemberRow::Kind::Member, group, {id, name, QString::fromUtf8(membership), level, {}}};
}
// The user, then `shown` joined members of `joined` in all, two invited and one banned.
inline std::vector<PaneMemberRow> paneGroupRows(int shown, int joined = 45)
{
    // The user's row is there whatever `shown` says, so `shown` counts it and a value of 0 or 1
    // gives the same single joined row. It holds level 100, like the viewer in kPaneLeader with
    // the same id.
    std::vector<PaneMemberRow> rows{paneRow(u"joined"_s, u"@me:hs"_s, u"Tôi"_s, "join", 100)};
    // Starts at 1 because the user already fills the first place. With `shown` 20 it adds "@m1:hs"
    // to "@m19:hs", which makes 20 joined rows; the first of them is a deputy at 50 and the others
    // stand at 0, so the list has a row of each role.
    for (int i = 1; i < shown; ++i)
        rows.push_back(paneRow(u"joined"_s, u"@m%1:hs"_s.arg(i), u"Thành viên %1"_s.arg(i), "join", i == 1 ? 50 : 0));
    // Added only while joined members are left over. With 20 shown of 45 the rest is 25, the
    // number the fake gives as hiddenJoinedCount; with `shown` equal to `joined` there is no such
    // row. The row carries an empty member, so code that reads ids has to look at the kind first.
    if (shown < joined)
        rows.push_back({PaneMemberRow::Kind::More, u"joined"_s, {}});
    // The joined group has no heading row, the other two do. For 20 shown of 45 the "more" row is
    // at index 20, this heading at 21, the invited members at 22 and 23, the banned heading at 24
    // and its member at 25.
    rows.push_back({PaneMemberRow::Kind::Heading, u"invited"_s, {}});
    rows.push_back(paneRow(u"invited"_s, u"@i1:hs"_s, u"Khách Một"_s, "invite"));
    rows.push_back(paneRow(u"invited"_s, u"@i2:hs"_s, u"Khách Hai"_s, "invite"));
    rows.push_back({PaneMemberRow::Kind::Heading, u"banned"_s, {}});
    rows.push_back(paneRow(u"banned"_s, u"@b1:hs"_s, u"Người Bị Chặn"_s, "ban"));
    return rows;
}

} // namespace tessaly::features::home
