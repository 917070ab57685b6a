import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A row of the sheet's list: icon, title, subtitle, an optional count pill and a chevron.
Rectangle {
    id: row

    required property string icon
    required property string title
    property string subtitle
    property string pill
    property bool danger: false

    signal activated()

    implicitHeight: Math.max(52, content.implicitHeight + 16)
    color: tap.pressed ? (Theme.isDark ? "#1E293B" : "#F1F5F9") : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: title

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 14
        VeskaIcon {
            width: 22
            height: 22
            name: row.icon
            color: row.danger ? Theme.error : Theme.primary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: row.objectName + "Title"
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: row.danger ? Theme.error : Theme.textPrimary
                font: Theme.bodyLarge
            }
            Text {
                visible: row.subtitle !== ""
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textSecondary
                font: Theme.bodySmall
            }
        }
        Rectangle {
            objectName: row.objectName + "Pill"
            visible: row.pill !== ""
            implicitWidth: pillText.implicitWidth + 14
            implicitHeight: 20
            radius: 10
            color: Theme.primary
            Text {
                id: pillText
                anchors.centerIn: parent
                text: row.pill
                textFormat: Text.PlainText
                color: Theme.onPrimary
                font: Theme.labelSmall
            }
        }
        VeskaIcon {
            visible: !row.danger
            width: 18
            height: 18
            name: "chevron_right"
            color: Theme.textSecondary
        }
    }
    TapHandler {
        id: tap
        onTapped: row.activated()
    }
}
