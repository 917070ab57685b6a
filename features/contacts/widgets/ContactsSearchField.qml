import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Contacts

// The one search field of the three tabs: what is typed becomes the query
// of the tab shown, and switching tabs brings back that tab's query.
Item {
    id: search

    required property ContactsScreenController controller
    readonly property alias field: field

    implicitHeight: 60

    // The tab's own query, the cursor at its end.
    function showQuery() {
        if (field.text !== controller.searchText) {
            field.text = controller.searchText
            field.cursorPosition = field.text.length
        }
    }
    Connections {
        target: search.controller
        function onCurrentTabChanged() { search.showQuery() }
    }

    TextField {
        id: field
        objectName: "contactsSearchField"
        anchors.fill: parent
        anchors.margins: 10
        leftPadding: 40
        rightPadding: clear.visible ? 40 : 12
        placeholderText: "Tìm kiếm bạn bè, đồng nghiệp, Matrix ID..."
        color: Theme.textPrimary
        font: Theme.bodyMedium
        onTextChanged: search.controller.setSearchText(text)
        background: Rectangle {
            radius: 12
            color: Theme.surface
            border.color: field.activeFocus ? Theme.primary : Theme.border
        }
        VeskaIcon {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            name: "search"
            color: Theme.textSecondary
        }
        ToolButton {
            id: clear
            objectName: "contactsSearchClear"
            visible: field.text.length > 0
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary }
            onClicked: {
                field.clear()
                search.controller.clearUserSearch()
            }
        }
    }
}
