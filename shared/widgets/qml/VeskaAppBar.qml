import QtQuick
import Tessaly.Widgets
import QtQuick.Controls
import Tessaly.App

// The plain app bar: centred title, a back button when the navigator can go back.
Rectangle {
    id: bar

    property string title
    property int titleSize: 16
    property int titleWeight: Font.DemiBold
    default property alias actions: actionRow.data
    readonly property color titleColor: Theme.isDark ? "white" : "#1E293B"

    implicitHeight: 56
    color: Theme.isDark ? "#1C2E24" : "white"

    AppBarNavigation {
        id: navigation
        item: bar
    }

    ToolButton {
        objectName: "appBarBack"
        visible: navigation.canGoBack
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        contentItem: VeskaIcon { name: "arrow_back"; color: bar.titleColor }
        onClicked: navigation.navigator.pop()
    }

    Text {
        objectName: "appBarTitle"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 2 * Math.max(56, actionRow.width + 8))
        text: bar.title
        textFormat: Text.PlainText
        color: bar.titleColor
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: bar.titleSize
        font.weight: bar.titleWeight
        font.letterSpacing: 0.05
        lineHeight: 1.4
    }

    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
    }
}
