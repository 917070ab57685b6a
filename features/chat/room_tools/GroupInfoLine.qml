import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One line of the group info page's people: a member inside the members'
// card, the heading of the invited or the banned users, or one of them.
Item {
    id: line

    required property var modelData
    // Its place among the people of its group.
    property int at
    property bool lastMember
    property int invitedCount
    property int bannedCount

    readonly property string group: modelData.group
    readonly property bool heading: modelData.userId === ""
    readonly property string role: group === "member" ? "Thành viên"
                                 : group === "invited" ? "Đã được mời, chưa tham gia" : "Đã bị chặn khỏi nhóm"

    implicitHeight: shown.y + shown.implicitHeight + (lastMember ? 12 : 0)

    GroupInfoCardPart {
        visible: line.group === "member"
        anchors.fill: parent
        bottomEdge: line.lastMember
    }

    Loader {
        id: shown
        // The card's padding before its first member; a section's spacing before its heading.
        x: line.group === "member" ? 12 : 0
        y: line.heading ? 12 : line.group === "member" && line.at === 0 ? 8 : 4
        width: line.width - 2 * x
        sourceComponent: line.heading ? headingText : person
    }

    Component {
        id: headingText
        Text {
            objectName: line.group === "invited" ? "groupInfoInvited" : "groupInfoBanned"
            text: line.group === "invited" ? "Đã mời (" + line.invitedCount + ")" : "Đã bị chặn (" + line.bannedCount + ")"
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font: Theme.titleSmall
        }
    }
    Component {
        id: person
        RowLayout {
            objectName: (line.group === "member" ? "groupInfoMembers_" : line.group === "invited" ? "groupInfoInvited_"
                                                                                                     : "groupInfoBanned_") + line.at
            spacing: 12
            VeskaIcon {
                implicitWidth: 24
                implicitHeight: 24
                name: line.group === "member" ? "person" : line.group === "invited" ? "person_outline" : "block"
                color: Theme.textSecondary
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    objectName: "groupInfoPersonId"
                    Layout.fillWidth: true
                    text: line.modelData.userId
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font: Theme.bodyMedium
                }
                Text {
                    objectName: "groupInfoPersonRole"
                    text: line.role
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font: Theme.bodySmall
                }
            }
        }
    }
}
