import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// A verdict with its measurements, the optional attendance location and the
// payload an attendance system would receive. Sending it is only simulated.
Dialog {
    id: dialog

    required property FaceLivenessController controller
    property var verdict: ({})
    readonly property color outcome: verdict.color || "orange"

    function present(shown) {
        dialog.verdict = shown
        open()
    }

    objectName: "livenessResultDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose
    width: Math.min(560, parent ? parent.width - 24 : 560)
    height: Math.min(implicitHeight, parent ? parent.height - 24 : implicitHeight)
    padding: 20
    background: Rectangle { radius: 16; color: Theme.isDark ? "#111827" : "white" }

    header: RowLayout {
        spacing: 12
        Item { implicitWidth: 8 }
        Rectangle {
            Layout.topMargin: 20
            implicitWidth: 40
            implicitHeight: 40
            radius: 20
            color: dialog.outcome
            VeskaIcon {
                anchors.centerIn: parent
                name: dialog.verdict.icon === "shield" ? "verified_user"
                      : dialog.verdict.icon === "crossedShield" ? "gpp_bad" : "warning"
                color: "white"
                implicitWidth: 22
                implicitHeight: 22
            }
        }
        ColumnLayout {
            Layout.topMargin: 20
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "livenessResultTitle"
                Layout.fillWidth: true
                text: dialog.verdict.title || ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: dialog.outcome
                font.family: Theme.titleMedium.family
                font.pixelSize: Theme.titleMedium.pixelSize
                font.bold: true
            }
            Text {
                objectName: "livenessResultSubtitle"
                Layout.fillWidth: true
                text: dialog.verdict.subtitle || ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.textSecondary
                font.pixelSize: 12
            }
        }
        Rectangle {
            objectName: "livenessGpsChip"
            Layout.topMargin: 20
            implicitWidth: gpsRow.implicitWidth + 16
            implicitHeight: 28
            radius: 14
            color: Qt.rgba(0.5, 0.5, 0.5, 0.15)
            Row {
                id: gpsRow
                anchors.centerIn: parent
                spacing: 4
                BusyIndicator {
                    visible: dialog.controller.fetchingLocation
                    running: visible
                    implicitWidth: 16
                    implicitHeight: 16
                }
                VeskaIcon {
                    visible: !dialog.controller.fetchingLocation
                    anchors.verticalCenter: parent.verticalCenter
                    name: "location_on"
                    color: Theme.primary
                    implicitWidth: 14
                    implicitHeight: 14
                }
                Text {
                    objectName: "livenessGpsChipText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: dialog.controller.gpsChipText
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.pixelSize: 11
                }
            }
            TapHandler {
                enabled: !dialog.controller.fetchingLocation
                onTapped: dialog.controller.fetchLocationQuick()
            }
        }
        Item { implicitWidth: 8 }
    }

    contentItem: Flickable {
        implicitWidth: 520
        implicitHeight: Math.min(content.implicitHeight, 560)
        contentHeight: content.implicitHeight
        clip: true

        ColumnLayout {
            id: content
            width: parent.width
            spacing: 12

            Rectangle {
                objectName: "livenessResultReason"
                visible: (dialog.verdict.reason || "").length > 0
                Layout.fillWidth: true
                implicitHeight: reasonRow.implicitHeight + 20
                radius: 10
                color: Qt.rgba(dialog.outcome.r, dialog.outcome.g, dialog.outcome.b, 0.12)
                border.color: dialog.outcome
                RowLayout {
                    id: reasonRow
                    anchors { fill: parent; margins: 10 }
                    spacing: 8
                    VeskaIcon { name: "info_outline"; color: dialog.outcome; implicitWidth: 18; implicitHeight: 18 }
                    Text {
                        Layout.fillWidth: true
                        text: dialog.verdict.reason || ""
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: dialog.outcome
                        font.pixelSize: 13
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: metrics.implicitHeight + 20
                radius: 10
                color: Theme.isDark ? "#1F2937" : "#F3F4F6"
                ColumnLayout {
                    id: metrics
                    anchors { fill: parent; margins: 10 }
                    spacing: 8
                    Repeater {
                        model: dialog.verdict.metrics || []
                        LivenessMetricRow {
                            required property var modelData
                            required property int index
                            objectName: "livenessMetric_" + index
                            Layout.fillWidth: true
                            label: modelData.label
                            value: modelData.value
                            valueColor: modelData.color
                        }
                    }
                }
            }
            Text {
                text: "Vị trí chấm công (Tùy chọn):"
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.labelMedium.family
                font.pixelSize: Theme.labelMedium.pixelSize
                font.bold: true
            }
            AttendanceLocationPanel {
                objectName: "livenessLocationPanel"
                Layout.fillWidth: true
                resetToken: dialog.controller.locationResetToken
                onLocationChanged: snapshot => dialog.controller.setLocation(snapshot)
            }
            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: "Gói dữ liệu API HRMS (Sandbox):"
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font.family: Theme.labelMedium.family
                    font.pixelSize: Theme.labelMedium.pixelSize
                    font.bold: true
                }
                Row {
                    objectName: "livenessCopyPayload"
                    spacing: 4
                    VeskaIcon { name: "copy"; color: Theme.primary; implicitWidth: 16; implicitHeight: 16 }
                    Text { text: "Sao chép"; textFormat: Text.PlainText; color: Theme.primary; font.bold: true }
                    TapHandler { onTapped: dialog.controller.copyPayload(payload.text) }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: payload.implicitHeight + 20
                radius: 8
                color: "#0F172A"
                TextEdit {
                    id: payload
                    objectName: "livenessPayload"
                    anchors { fill: parent; margins: 10 }
                    text: dialog.controller.payloadJson
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    color: "#A7F3D0"
                    font.family: "monospace"
                    font.pixelSize: 12
                }
            }
        }
    }

    footer: RowLayout {
        spacing: 12
        Item { Layout.fillWidth: true }
        Button {
            objectName: "livenessRetrySession"
            Layout.bottomMargin: 16
            flat: true
            text: "Thử lại lượt mới"
            onClicked: {
                dialog.close()
                dialog.controller.restartSession(dialog.controller.mode)
            }
        }
        LivenessIconButton {
            objectName: "livenessSend"
            Layout.bottomMargin: 16
            Layout.rightMargin: 16
            readonly property bool passed: dialog.verdict.passed === true
            text: passed ? "Giả lập gửi tới API HRMS" : "HRMS từ chối (Không đạt)"
            iconName: passed ? "send" : "block"
            tint: passed ? Theme.primary : "#374151"
            onClicked: {
                dialog.close()
                dialog.controller.simulateSend(passed)
            }
        }
    }
}
