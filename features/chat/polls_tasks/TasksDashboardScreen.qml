import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The tasks of all the user's rooms in three tabs, searched and filtered by
// status, each with its actions and the way to its room.
SnackBarHost {
    id: screen
    objectName: "tasksDashboardScreen"

    readonly property TasksDashboardController controller: dashboard

    TasksDashboardController {
        id: dashboard
        onFeedback: (text, durationMs, tone) => SnackBar.showTone(screen, text, durationMs, tone)
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 860)
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 56
            color: Theme.appBarBackground
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 4
                spacing: 6
                ToolButton {
                    objectName: "tasksBack"
                    contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
                    onClicked: AppRouter.canPop() ? AppRouter.pop() : AppRouter.go("/chat")
                }
                VeskaIcon { name: "task_alt"; width: 20; height: 20; color: Theme.primary }
                Text {
                    objectName: "tasksTitle"
                    Layout.fillWidth: true
                    text: "Quản lý Lịch & Nhiệm vụ"
                    font: Theme.titleMedium
                    color: Theme.textPrimary
                }
            }
        }
        TabBar {
            id: tabs
            objectName: "tasksTabs"
            Layout.fillWidth: true
            currentIndex: dashboard.currentTab
            onCurrentIndexChanged: dashboard.currentTab = currentIndex
            Repeater {
                model: dashboard.tabLabels
                delegate: TabButton {
                    required property string modelData
                    required property int index
                    objectName: "tasksTab_" + index
                    text: modelData
                    palette.buttonText: tabs.currentIndex === index ? Theme.accentText : Theme.textSecondary
                }
            }
        }
        ChatTextField {
            id: search
            objectName: "tasksSearch"
            Layout.fillWidth: true
            Layout.margins: 12
            leftPadding: 34
            placeholderText: "Tìm kiếm nhiệm vụ, người làm..."
            onTextChanged: dashboard.searchQuery = text
            VeskaIcon { x: 8; anchors.verticalCenter: parent.verticalCenter; name: "search"; width: 18; height: 18; color: Theme.textSecondary }
            ToolButton {
                objectName: "tasksSearchClear"
                visible: dashboard.searchQuery.length > 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "✕"
                onClicked: search.text = ""
            }
        }
        Row {
            Layout.leftMargin: 12
            Layout.bottomMargin: 8
            spacing: 8
            Repeater {
                model: [{key: "all", label: "Tất cả", tint: Theme.accentText},
                        {key: "pending", label: "Chờ làm", tint: "#3B82F6"},
                        {key: "overdue", label: "Quá hạn", tint: "#EF4444"},
                        {key: "completed", label: "Đã xong", tint: "#10B981"}]
                delegate: Rectangle {
                    required property var modelData
                    readonly property bool selected: dashboard.statusFilter === modelData.key
                    objectName: "tasksFilter_" + modelData.key
                    implicitWidth: label.implicitWidth + 24
                    implicitHeight: 30
                    radius: 15
                    color: selected ? Qt.rgba(Qt.color(modelData.tint).r, Qt.color(modelData.tint).g, Qt.color(modelData.tint).b, 0.2) : "transparent"
                    border.color: Theme.border
                    Text {
                        id: label
                        anchors.centerIn: parent
                        text: modelData.label
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.bold: parent.selected
                        color: parent.selected ? modelData.tint : Theme.textPrimary
                    }
                    TapHandler { onTapped: dashboard.statusFilter = modelData.key }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
        SwipeView {
            id: pages
            objectName: "tasksPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            currentIndex: dashboard.currentTab
            onCurrentIndexChanged: dashboard.currentTab = currentIndex
            Repeater {
                model: 3
                delegate: Item {
                    id: page
                    required property int index
                    readonly property var rows: dashboard.currentTab === index ? dashboard.rows : []
                    ListView {
                        objectName: "tasksList_" + page.index
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 10
                        model: page.rows
                        delegate: TaskDashboardCard {
                            width: ListView.view.width
                            onStatusRequested: key => dashboard.toggleStatus(key)
                            onNoteRequested: key => { noteDialog.key = key; noteDialog.ask() }
                            onRemindRequested: key => dashboard.remind(key)
                            onRoomRequested: roomId => AppRouter.push(AppRouter.roomPath(roomId))
                        }
                    }
                    Column {
                        objectName: "tasksEmpty_" + page.index
                        visible: page.rows.length === 0
                        anchors.centerIn: parent
                        spacing: 8
                        VeskaIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "task_alt"; width: 48; height: 48; color: Theme.textTertiary }
                        Text { text: "Không có nhiệm vụ nào trong mục này"; font: Theme.bodyMedium; color: Theme.textSecondary }
                    }
                }
            }
        }
    }

    TaskNoteDialog {
        id: noteDialog
        property string key
        hint: "Nhập ghi chú tiến độ công việc..."
        save: note => dashboard.saveNote(key, note)
    }
}
