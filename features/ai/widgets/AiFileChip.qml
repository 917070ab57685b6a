import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A pending file or document by its name, with the × that takes it away.
Rectangle {
    id: chip

    required property string icon
    required property string name
    signal removed()

    objectName: "aiPendingChip"
    implicitWidth: row.implicitWidth + 16
    implicitHeight: 30
    radius: 15
    color: Theme.accentSurface

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 4
        VeskaIcon { objectName: "aiPendingChipIcon"; width: 16; height: 16; name: chip.icon; color: Theme.primary }
        Text {
            objectName: "aiPendingChipName"
            Layout.maximumWidth: 160
            text: chip.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.textPrimary
            font: Theme.labelMedium
        }
        Rectangle {
            objectName: "aiPendingChipRemove"
            implicitWidth: 16
            implicitHeight: 16
            radius: 8
            color: Theme.border
            VeskaIcon { anchors.centerIn: parent; width: 12; height: 12; name: "close"; color: Theme.textSecondary }
            TapHandler { onTapped: chip.removed() }
        }
    }
}
