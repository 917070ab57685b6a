import QtQuick
import Tessaly.Widgets
import QtQuick.Layouts
import Tessaly.App

// The rounded box of a contact row: a tinted icon tile, then the row's content.
Rectangle {
    id: frame

    property string iconName
    property color accent
    property bool alignTop: false
    default property alias content: body.data
    // A panel drawn dark on its own tells its rows so.
    property bool isDark: Theme.isDark
    readonly property color copyColor: isDark ? Qt.rgba(1, 1, 1, 0.7) : "#616161"

    implicitHeight: layout.implicitHeight + 20
    radius: 12
    color: isDark ? Qt.rgba(1, 1, 1, 0.04) : "#FAFAFA"
    border.width: 1
    border.color: isDark ? Qt.rgba(1, 1, 1, 0.12) : "#EEEEEE"

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 10
        spacing: 10
        Rectangle {
            Layout.alignment: frame.alignTop ? Qt.AlignTop : Qt.AlignVCenter
            width: 32
            height: 32
            radius: 8
            color: Qt.rgba(frame.accent.r, frame.accent.g, frame.accent.b, 0.13)
            VeskaIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                name: frame.iconName
                color: frame.accent
            }
        }
        RowLayout {
            id: body
            Layout.fillWidth: true
            Layout.alignment: frame.alignTop ? Qt.AlignTop : Qt.AlignVCenter
            spacing: 8
        }
    }
}
