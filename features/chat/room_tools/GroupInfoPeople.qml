import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One list of the group info screen: a heading when given and one row per
// user id, each with its role text. Nothing shows for an empty list.
ColumnLayout {
    id: list

    property string heading
    property var people: []
    property string role
    property string icon

    Layout.fillWidth: true
    visible: people.length > 0
    spacing: 4

    Text {
        visible: list.heading !== ""
        text: list.heading
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font: Theme.titleSmall
    }
    Repeater {
        model: list.people
        delegate: RowLayout {
            required property string modelData
            required property int index
            objectName: list.objectName + "_" + index
            Layout.fillWidth: true
            spacing: 12
            VeskaIcon { implicitWidth: 24; implicitHeight: 24; name: list.icon; color: Theme.textSecondary }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    objectName: "groupInfoPersonId"
                    Layout.fillWidth: true
                    text: modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font: Theme.bodyMedium
                }
                Text {
                    objectName: "groupInfoPersonRole"
                    text: list.role
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font: Theme.bodySmall
                }
            }
        }
    }
}
