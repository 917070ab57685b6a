import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// The account's technical rows, the Matrix id one with a copy button.
ColumnLayout {
    id: list

    required property MatrixAccountFacts facts

    spacing: 0

    Repeater {
        model: list.facts.rows
        delegate: MatrixAccountInfoRow {
            id: infoRow
            required property var modelData
            objectName: "matrixAccountRow_" + modelData.key
            Layout.fillWidth: true
            iconName: modelData.icon
            label: modelData.label
            value: modelData.value
            ToolButton {
                objectName: "matrixAccountCopy"
                visible: infoRow.modelData.copyable
                contentItem: VeskaIcon {
                    implicitWidth: 18
                    implicitHeight: 18
                    name: "copy"
                    color: Theme.textSecondary
                }
                onClicked: list.facts.copyUserId(infoRow)
                PlainToolTip {
                    visible: parent.hovered
                    text: list.facts.texts.copyTip
                }
            }
        }
    }
}
