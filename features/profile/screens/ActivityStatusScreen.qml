import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// Shows and sets the own activity status.
Rectangle {
    id: root
    objectName: "activityStatusScreen"
    color: Theme.background

    readonly property ActivityStatusController controller: controller

    ActivityStatusController {
        id: controller
        languageCode: L10n.languageCode
    }
    Component.onCompleted: controller.load()

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: controller.texts.title
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BusyIndicator {
            objectName: "activityStatusLoading"
            anchors.centerIn: parent
            visible: controller.selection === "" && controller.errorText === ""
            running: visible
        }

        ColumnLayout {
            objectName: "activityStatusLoadFailed"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            visible: controller.selection === "" && controller.errorText !== ""
            spacing: 16

            Text {
                objectName: "activityStatusLoadError"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: controller.errorText
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
            VeskaButton {
                objectName: "activityStatusRetry"
                Layout.alignment: Qt.AlignHCenter
                variant: VeskaButton.Outline
                text: controller.texts.retry
                pressedAction: () => controller.load()
            }
        }

        Flickable {
            objectName: "activityStatusList"
            anchors.fill: parent
            visible: controller.selection !== ""
            contentHeight: list.implicitHeight
            clip: true

            ColumnLayout {
                id: list
                width: parent.width
                spacing: 0

                Text {
                    objectName: "activityStatusHeading"
                    Layout.fillWidth: true
                    Layout.margins: 16
                    text: controller.texts.heading
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: true
                }

                Repeater {
                    model: controller.options
                    delegate: RadioDelegate {
                        id: row
                        required property var modelData
                        objectName: modelData.key
                        Layout.fillWidth: true
                        checkable: false
                        checked: controller.selection === modelData.kind
                        enabled: !controller.saving
                        Accessible.name: modelData.label
                        onClicked: controller.select(modelData.kind)
                        // The style's light ground and marks would hide the theme's text in the dark theme.
                        palette.text: Theme.primary
                        palette.highlight: Theme.primary
                        background: Rectangle {
                            color: row.down ? Theme.surface : "transparent"
                        }
                        contentItem: RowLayout {
                            spacing: 10
                            Text {
                                objectName: row.modelData.key + "-label"
                                text: row.modelData.label
                                textFormat: Text.PlainText
                                color: Theme.textPrimary
                                font.family: Theme.fontFamily
                                font.pixelSize: 16
                            }
                            Rectangle {
                                objectName: row.modelData.key + "-dot"
                                implicitWidth: 10
                                implicitHeight: 10
                                radius: 5
                                color: row.modelData.colour
                                Accessible.role: Accessible.Graphic
                                Accessible.name: row.modelData.label
                            }
                            Item {
                                Layout.fillWidth: true
                            }
                        }
                    }
                }

                ProgressBar {
                    objectName: "activityStatusSaving"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    visible: controller.saving
                    indeterminate: true
                }

                Text {
                    objectName: "activityStatusError"
                    Layout.fillWidth: true
                    Layout.margins: 16
                    visible: controller.errorText !== ""
                    wrapMode: Text.Wrap
                    text: controller.errorText
                    textFormat: Text.PlainText
                    color: "#EF4444"
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }
        }
    }
}
