import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// The threads tab's header: over the list its title with the unread count,
// the mark-all button and the filter; over an open thread the way back.
Item {
    id: header

    // The pane's PaneThreads.
    required property var threads
    readonly property bool threadOpen: threads.activeRootId !== ""
    readonly property int unread: threads.list.unreadCount
    readonly property var filters: [
        {value: "all", label: "All threads"},
        {value: "unread", label: "Unread (đã tải)"},
        {value: "my", label: "My threads (phân trang)"}
    ]

    signal markAllReadRequested()
    signal closeRequested()

    implicitHeight: column.implicitHeight

    component CountBadge: Rectangle {
        property int count
        implicitWidth: Math.max(18, badgeText.implicitWidth + 10)
        implicitHeight: 18
        radius: 9
        color: Theme.primary
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: parent.count
            textFormat: Text.PlainText
            color: Theme.onPrimary
            font.pixelSize: 11
            font.bold: true
        }
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0
        // Positioners, not a layout: the badge and the mark-all button come
        // and go with the count, and the title gives way to them.
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Row {
                id: leading
                x: header.threadOpen ? 6 : 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                RoomListIconButton {
                    id: back
                    objectName: "threadsBack"
                    visible: header.threadOpen
                    icon: "arrow_back"
                    tooltip: "Trở lại danh sách luồng"
                    onClicked: header.threads.back()
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "rightPaneTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, trailing.x - leading.x - 8
                                    - (back.visible ? back.width + 8 : 0) - (badge.visible ? badge.width + 8 : 0))
                    text: header.threadOpen ? "Thread"
                        : header.unread < 1 ? "Threads" : "Threads · " + header.unread + " mới"
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font: Theme.titleMedium
                }
                CountBadge {
                    id: badge
                    objectName: "threadsUnreadBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !header.threadOpen && header.unread >= 1
                    count: header.unread
                }
            }
            Row {
                id: trailing
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                RoomListIconButton {
                    objectName: "threadsMarkAllRead"
                    visible: !header.threadOpen && header.unread >= 1
                    icon: "done_all"
                    tooltip: "Đánh dấu tất cả luồng đã đọc"
                    onClicked: header.markAllReadRequested()
                }
                RoomListIconButton {
                    objectName: "rightPaneClose"
                    icon: "close"
                    tooltip: "Đóng"
                    onClicked: header.closeRequested()
                }
            }
        }
        RowLayout {
            objectName: "threadsFilterRow"
            visible: !header.threadOpen
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            spacing: 6
            VeskaIcon {
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                name: "filter_list"
                color: Theme.textSecondary
            }
            Text {
                text: "Show: "
                color: Theme.textSecondary
                font: Theme.bodyMedium
            }
            ComboBox {
                id: filter
                objectName: "threadsFilter"
                Layout.fillWidth: true
                model: header.filters
                textRole: "label"
                valueRole: "value"
                currentIndex: Math.max(0, header.filters.findIndex(entry => entry.value === header.threads.list.filter))
                onActivated: index => header.threads.list.selectFilter(header.filters[index].value)
                delegate: ItemDelegate {
                    id: option
                    required property var modelData
                    required property int index
                    objectName: "threadsFilter_" + modelData.value
                    width: filter.width
                    highlighted: filter.highlightedIndex === index
                    contentItem: RowLayout {
                        spacing: 6
                        Text {
                            text: option.modelData.label
                            textFormat: Text.PlainText
                            color: Theme.textPrimary
                            font: Theme.bodyMedium
                        }
                        CountBadge {
                            visible: option.modelData.value === "unread" && header.unread >= 1
                            count: header.unread
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
            }
        }
    }
}
