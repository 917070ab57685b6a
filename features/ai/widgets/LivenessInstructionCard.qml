import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.Widgets
import Tessaly.Ai

// The step badge, the instruction, the hold progress, the quality chips of
// the last frame and the fill-light choice.
Rectangle {
    id: card

    required property FaceLivenessController controller
    readonly property color accent: controller.instructionColor

    objectName: "livenessCard"
    implicitHeight: column.implicitHeight + 28
    radius: 16
    color: Qt.rgba(0.07, 0.09, 0.15, 0.82)
    border.width: 1
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.4)

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 14 }
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Rectangle {
                implicitWidth: badgeText.implicitWidth + 16
                implicitHeight: badgeText.implicitHeight + 6
                radius: 6
                color: Qt.rgba(1, 1, 1, 0.12)
                Text {
                    id: badgeText
                    objectName: "livenessBadge"
                    anchors.centerIn: parent
                    text: card.controller.badge
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 11
                    font.bold: true
                }
            }
            Text {
                Layout.fillWidth: true
                text: card.controller.modeLabel
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 12
            }
        }
        Text {
            objectName: "livenessInstruction"
            Layout.fillWidth: true
            text: card.controller.instruction
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: "white"
            font.pixelSize: 16
            font.bold: true
        }
        Rectangle {
            objectName: "livenessProgress"
            readonly property real value: card.controller.stepProgress > 0 ? card.controller.stepProgress
                                                                           : card.controller.overallProgress
            Layout.fillWidth: true
            implicitHeight: 5
            radius: 2.5
            color: Qt.rgba(1, 1, 1, 0.15)
            Rectangle {
                width: parent.width * Math.max(0, Math.min(1, parent.value))
                height: parent.height
                radius: 2.5
                color: card.controller.instructionDim ? "#448AFF" : card.accent
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 12
            LivenessQualityChip { objectName: "livenessChipFace"; label: "Khuôn mặt"; ok: card.controller.quality.face }
            LivenessQualityChip { objectName: "livenessChipCentered"; label: "Đúng tâm"; ok: card.controller.quality.centered }
            LivenessQualityChip { objectName: "livenessChipSize"; label: "Khoảng cách"; ok: card.controller.quality.size }
            LivenessQualityChip { objectName: "livenessChipLighting"; label: "Ánh sáng"; ok: card.controller.quality.lighting }
        }
        RowLayout {
            spacing: 6
            VeskaIcon { name: "flash_on"; color: "#FBBF24"; implicitWidth: 16; implicitHeight: 16 }
            Text { text: "Trợ sáng: "; textFormat: Text.PlainText; color: "white"; font.pixelSize: 12 }
            Repeater {
                model: ["Tắt", "Vừa", "Cao"]
                Rectangle {
                    id: choice
                    required property string modelData
                    required property int index
                    readonly property bool selected: card.controller.fillLight === index
                    objectName: "livenessFill_" + index
                    implicitWidth: choiceText.implicitWidth + 20
                    implicitHeight: 26
                    radius: 13
                    color: selected ? "#F59E0B" : Qt.rgba(1, 1, 1, 0.12)
                    Text {
                        id: choiceText
                        anchors.centerIn: parent
                        text: choice.modelData
                        textFormat: Text.PlainText
                        color: choice.selected ? "black" : "white"
                        font.pixelSize: 12
                    }
                    TapHandler { onTapped: card.controller.fillLight = choice.index }
                }
            }
        }
    }
}
