import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat
import Tessaly.Home

// The threads of the pane's room, newest activity first, with older pages
// on request, a refresh, and the empty state of the filter.
Item {
    id: tab
    objectName: "paneThreadList"

    required property PaneThreads threads
    readonly property PaneThreadList list: threads.list
    readonly property var rows: list.rows

    Text {
        objectName: "paneThreadsNoRoom"
        visible: !tab.list.roomKnown
        anchors.centerIn: parent
        text: "Không tìm thấy phòng"
        font: Theme.bodyMedium
        color: Theme.textSecondary
    }
    BusyIndicator {
        objectName: "paneThreadsLoading"
        visible: tab.list.roomKnown && tab.list.loading && tab.rows.length === 0
        running: visible
        anchors.centerIn: parent
        width: 28
        height: 28
    }
    ListView {
        id: view
        objectName: "paneThreadRows"
        visible: tab.list.roomKnown && tab.rows.length > 0
        anchors.fill: parent
        clip: true
        model: tab.rows
        boundsBehavior: Flickable.DragOverBounds
        // Pulled past the top: the first page again.
        onDragEnded: if (contentY < -60) tab.list.reload()
        delegate: Column {
            required property var modelData
            required property int index
            width: view.width
            RightPaneThreadRow { width: parent.width; modelData: parent.modelData; index: parent.index; threads: tab.threads }
            Rectangle { width: parent.width; height: 1; color: Theme.border }
        }
        footer: Item {
            width: view.width
            height: tab.list.showsLoadMore ? 56 : 0
            visible: tab.list.showsLoadMore
            Row {
                objectName: "paneThreadsLoadingMore"
                visible: tab.list.loadingMore
                anchors.centerIn: parent
                spacing: 8
                BusyIndicator { width: 18; height: 18; running: parent.visible }
                Text { text: "Đang tải thêm luồng..."; font: Theme.bodySmall; color: Theme.textSecondary; anchors.verticalCenter: parent.verticalCenter }
            }
            Button {
                objectName: "paneThreadsLoadMore"
                visible: !tab.list.loadingMore
                anchors.centerIn: parent
                text: "Tải thêm luồng cũ hơn"
                icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/history.svg"
                background: Rectangle { radius: height / 2; color: "transparent"; border.color: Theme.border }
                onClicked: tab.list.loadMore()
            }
        }
    }
    ToolButton {
        objectName: "paneThreadsRefresh"
        visible: view.visible
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        contentItem: VeskaIcon { name: "refresh"; color: Theme.textSecondary }
        ToolTip.visible: hovered
        ToolTip.text: "Làm mới"
        onClicked: tab.list.reload()
    }
    ColumnLayout {
        objectName: "paneThreadsEmpty"
        visible: tab.list.roomKnown && tab.rows.length === 0 && !tab.list.loading
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 10
        VeskaIcon { Layout.alignment: Qt.AlignHCenter; name: "forum"; width: 44; height: 44; color: Theme.textTertiary }
        Text {
            objectName: "paneThreadsEmptyTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: tab.list.emptyTitle
            textFormat: Text.PlainText
            font: Theme.titleSmall
            color: Theme.textPrimary
        }
        Text {
            objectName: "paneThreadsEmptySubtitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: tab.list.emptySubtitle
            textFormat: Text.PlainText
            font: Theme.bodySmall
            color: Theme.textSecondary
        }
        BusyIndicator {
            visible: tab.list.showsLoadMore && tab.list.loadingMore
            running: visible
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 20
            implicitHeight: 20
        }
        Button {
            objectName: "paneThreadsEmptyLoadMore"
            visible: tab.list.showsLoadMore && !tab.list.loadingMore
            Layout.alignment: Qt.AlignHCenter
            text: "Tải thêm luồng cũ hơn"
            icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/history.svg"
            onClicked: tab.list.loadMore()
        }
    }
}
