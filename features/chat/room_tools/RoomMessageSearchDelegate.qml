import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// The full-window search of one room's messages. A chosen hit closes the
// page first and then goes to its owner with the query as typed.
Popup {
    id: page
    objectName: "roomMessageSearch"

    property string roomId

    signal hitChosen(string eventId, string threadRootId, string query)

    function show() {
        field.text = ""
        open()
        field.forceActiveFocus()
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    padding: 0
    background: Rectangle { color: Theme.background }

    contentItem: ColumnLayout {
        spacing: 0
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 56
            color: Theme.appBarBackground
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                ToolButton {
                    objectName: "roomSearchClose"
                    ToolTip.text: "Đóng tìm kiếm"
                    ToolTip.visible: hovered
                    contentItem: VeskaIcon { implicitWidth: 24; implicitHeight: 24; name: "arrow_back"; color: Theme.textPrimary }
                    onClicked: page.close()
                }
                TextField {
                    id: field
                    objectName: "roomSearchField"
                    Layout.fillWidth: true
                    background: null
                    color: Theme.textPrimary
                }
                ToolButton {
                    objectName: "roomSearchClear"
                    visible: field.text.length > 0
                    ToolTip.text: "Xóa tìm kiếm"
                    ToolTip.visible: hovered
                    contentItem: VeskaIcon { implicitWidth: 22; implicitHeight: 22; name: "close"; color: Theme.textPrimary }
                    onClicked: field.clear()
                }
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Text {
                objectName: "roomSearchHint"
                anchors.centerIn: parent
                visible: field.text.trim() === ""
                text: "Nhập nội dung tin nhắn để tìm kiếm."
                color: Theme.textSecondary
                font: Theme.bodyMedium
            }
            Loader {
                objectName: "roomSearchMatches"
                anchors.fill: parent
                active: field.text.trim() !== ""
                sourceComponent: MessageSearchResults {
                    query: field.text
                    roomId: page.roomId
                    limit: 30
                    onResult: hit => {
                        const query = field.text
                        page.close()
                        page.hitChosen(hit.eventId, hit.threadRootId ? hit.threadRootId : "", query)
                    }
                }
            }
        }
    }
}
