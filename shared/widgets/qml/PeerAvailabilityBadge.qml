import QtQuick
import Tessaly.Widgets
import Tessaly.App

// The pill of a peer whose account is unavailable or deactivated; nothing for an active one.
Rectangle {
    id: badge

    property int status: Availability.Active
    readonly property string label: IndicatorRules.availabilityLabel(status)
    readonly property color foreground: Theme.isDark ? "#FECACA" : "#B91C1C"

    visible: status !== Availability.Active
    // From the label's own width, so cutting the label never shrinks the pill.
    implicitWidth: visible ? labelText.implicitWidth + 16 + 18 : 0
    implicitHeight: visible ? content.implicitHeight + 6 : 0
    radius: height / 2
    color: Theme.isDark ? "#450A0A" : "#FEF2F2"
    border.width: 1
    border.color: Theme.isDark ? "#991B1B" : "#FCA5A5"
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4
        VeskaIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            name: "pause_circle_outline"
            color: badge.foreground
        }
        Text {
            id: labelText
            anchors.verticalCenter: parent.verticalCenter
            // Cut when the pill is given less than it needs: 16 of padding, 18 for the icon.
            width: Math.max(0, Math.min(implicitWidth, badge.width - 16 - 18))
            text: badge.label
            textFormat: Text.PlainText
            color: badge.foreground
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.ignored: true
        }
    }
}
