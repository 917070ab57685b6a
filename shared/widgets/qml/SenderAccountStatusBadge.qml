import QtQuick
import Tessaly.Widgets
import Tessaly.App

// A sender's account status beside the name: red when locked or blocked.
Rectangle {
    id: badge

    property string label
    readonly property string shownLabel: label.trim()
    readonly property bool alarming: IndicatorRules.isAlarmingSenderStatus(label)

    visible: shownLabel.length > 0
    implicitWidth: visible ? labelText.implicitWidth + 10 : 0
    implicitHeight: visible ? labelText.implicitHeight + 4 : 0
    radius: 4
    border.width: 1
    color: alarming ? (Theme.isDark ? "#450A0A" : "#FEF2F2") : (Theme.isDark ? "#1E293B" : "#F1F5F9")
    border.color: alarming ? (Theme.isDark ? "#991B1B" : "#FCA5A5")
                           : (Theme.isDark ? Qt.rgba(1, 1, 1, 0.24) : "#CBD5E1")

    Text {
        id: labelText
        anchors.centerIn: parent
        text: badge.shownLabel
        textFormat: Text.PlainText
        color: badge.alarming ? (Theme.isDark ? "#FCA5A5" : "#DC2626")
                              : (Theme.isDark ? Qt.rgba(1, 1, 1, 0.6) : "#64748B")
        font.family: Theme.fontFamily
        font.pixelSize: 10
        font.weight: Font.DemiBold
    }
}
