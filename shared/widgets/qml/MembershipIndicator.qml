import QtQuick
import Tessaly.Widgets

// The membership of a member who is banned, left or only invited.
Text {
    property int membership: Membership.Left
    property string label: IndicatorRules.membershipLabel(membership)

    text: label
    textFormat: Text.PlainText
    color: IndicatorRules.membershipColor(membership)
    font.weight: Font.DemiBold
    elide: Text.ElideRight
    maximumLineCount: 1
    Accessible.role: Accessible.StaticText
    Accessible.name: label
}
