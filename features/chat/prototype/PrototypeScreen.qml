import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A screen of fixed sample content, reached by its route or shown over
// another screen. It is tied to no room, file or position: it only tells
// the choice that closed it through finished.
Rectangle {
    id: screen

    property string title
    property bool showBar: true
    // A routed screen goes back by itself; a host that shows one closes it.
    property bool popOnFinish: true
    default property alias content: body.data
    property alias barActions: actionRow.data

    // The choice, or undefined when the user only went back.
    signal finished(var result)

    function finish(result) {
        finished(result)
        if (popOnFinish && AppRouter.canPop())
            AppRouter.pop()
    }

    color: Theme.background

    Rectangle {
        id: bar
        objectName: "prototypeScreenBar"
        visible: screen.showBar
        width: parent.width
        height: screen.showBar ? 56 : 0
        color: Theme.surface
        ToolButton {
            objectName: "prototypeScreenBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: "Quay lại"
            contentItem: VeskaIcon { implicitWidth: 24; implicitHeight: 24; name: "arrow_back"; color: Theme.textPrimary }
            onClicked: screen.finish(undefined)
        }
        Text {
            objectName: "prototypeScreenTitle"
            anchors.left: parent.left
            anchors.leftMargin: 60
            anchors.right: actionRow.left
            anchors.verticalCenter: parent.verticalCenter
            text: screen.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
            color: Theme.textPrimary
        }
        Row {
            id: actionRow
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
    }
    Item {
        id: body
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
