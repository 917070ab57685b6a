import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// Who may see a post. "Xong" answers the route with the choice; back answers nothing.
Rectangle {
    id: screen
    objectName: "postPrivacyScreen"

    readonly property alias controller: controller

    color: Theme.background

    PostPrivacyController {
        id: controller
        languageCode: L10n.languageCode
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 56
            color: Theme.surface
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 8
                spacing: 4
                ToolButton {
                    objectName: "privacyBack"
                    contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
                    onClicked: AppRouter.pop()
                }
                Text {
                    Layout.fillWidth: true
                    text: controller.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.weight: Font.Bold
                }
                ToolButton {
                    objectName: "privacyDone"
                    contentItem: Text {
                        text: controller.done
                        textFormat: Text.PlainText
                        color: Theme.primary
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.Bold
                    }
                    onClicked: AppRouter.popWithAnswer(controller.selected)
                }
            }
        }

        Repeater {
            model: controller.choices
            delegate: ColumnLayout {
                id: choice
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0

                Rectangle { visible: choice.index > 0; Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
                Rectangle {
                    id: entry
                    objectName: "privacy_" + choice.modelData.value
                    readonly property bool checked: controller.selected === choice.modelData.value
                    Layout.fillWidth: true
                    implicitHeight: row.implicitHeight + 24
                    color: Theme.surface
                    RowLayout {
                        id: row
                        anchors.verticalCenter: parent.verticalCenter
                        x: 16
                        width: parent.width - 32
                        spacing: 14
                        VeskaIcon {
                            name: choice.modelData.icon
                            color: choice.modelData.tint !== "" ? choice.modelData.tint : Theme.primary
                            width: 26
                            height: 26
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                Layout.fillWidth: true
                                text: choice.modelData.title
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Theme.textPrimary
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.weight: Font.Bold
                            }
                            Text {
                                Layout.fillWidth: true
                                text: choice.modelData.description
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                        }
                        // The radio mark, in the primary colour when chosen.
                        Rectangle {
                            objectName: "privacyMark"
                            readonly property bool checked: entry.checked
                            implicitWidth: 22
                            implicitHeight: 22
                            radius: 11
                            color: "transparent"
                            border.width: 2
                            border.color: checked ? Theme.primary : Theme.textSecondary
                            Rectangle {
                                visible: parent.checked
                                anchors.centerIn: parent
                                width: 12
                                height: 12
                                radius: 6
                                color: Theme.primary
                            }
                        }
                    }
                    TapHandler { onTapped: controller.choose(choice.modelData.value) }
                }
            }
        }
        Item { Layout.fillHeight: true }
    }
}
