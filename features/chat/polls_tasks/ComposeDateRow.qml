import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The date row of the poll and task dialogs: the chosen moment or what a tap
// does, its clear button once set, and optionally a button that picks.
Rectangle {
    id: row
    objectName: "composeDateRow"

    property bool hasValue: false
    property string valueText
    property string emptyText
    // A "Chọn ngày" button while nothing is set, besides the tap on the row.
    property bool pickButton: false

    signal pickRequested()
    signal clearRequested()

    implicitHeight: 48
    radius: 10
    color: "transparent"
    border.color: Theme.border
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 4
        spacing: 8
        VeskaIcon { name: "schedule"; width: 20; height: 20; color: row.hasValue ? Theme.primary : Theme.textSecondary }
        Text {
            objectName: "composeDateText"
            Layout.fillWidth: true
            text: row.hasValue ? row.valueText : row.emptyText
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.bold: row.hasValue
            color: row.hasValue ? Theme.accentText : Theme.textSecondary
            elide: Text.ElideRight
        }
        MessageDialogButton {
            objectName: "composeDatePick"
            visible: row.pickButton && !row.hasValue
            flat: true
            text: "Chọn ngày"
            onClicked: row.pickRequested()
        }
        ToolButton {
            objectName: "composeDateClear"
            visible: row.hasValue
            text: "✕"
            onClicked: row.clearRequested()
        }
    }
    TapHandler { onTapped: row.pickRequested() }
}
