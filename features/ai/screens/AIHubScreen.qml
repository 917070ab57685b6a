import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// The entry page of the AI area: the configured provider with today's
// figures, and a tile for every AI feature.
Rectangle {
    id: screen
    objectName: "aiHubScreen"
    color: Theme.background

    AIHubController { id: hub }

    readonly property int columns: hub.columnsFor(Window.window ? Window.window.width : width)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            spacing: 4
            ToolButton {
                objectName: "aiHubBack"
                contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
                onClicked: AppRouter.canPop() ? AppRouter.pop() : AppRouter.go("/ai")
            }
            Text {
                Layout.fillWidth: true
                text: "Trung tâm AI"
                font.family: Theme.titleLarge.family
                font.pixelSize: 18
                font.bold: true
                color: Theme.textPrimary
            }
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: body.height + 32
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: body
                width: Math.min(scroller.width - 32, 1100)
                x: (scroller.width - width) / 2
                y: 16
                spacing: 16

                Rectangle {
                    objectName: "aiHubHeader"
                    width: body.width
                    height: header.implicitHeight + 32
                    radius: 16
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.primary }
                        GradientStop { position: 1; color: "#8B5CF6" }
                    }
                    ColumnLayout {
                        id: header
                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: 6
                        Text {
                            objectName: "aiHubProvider"
                            Layout.fillWidth: true
                            text: hub.providerLine
                            textFormat: Text.PlainText
                            font: Theme.titleMedium
                            color: "white"
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "aiHubModel"
                            Layout.fillWidth: true
                            text: hub.modelLine
                            textFormat: Text.PlainText
                            font: Theme.bodySmall
                            color: Qt.rgba(1, 1, 1, 0.8)
                            elide: Text.ElideRight
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8
                            Repeater {
                                model: hub.pills
                                delegate: Rectangle {
                                    required property string modelData
                                    required property int index
                                    objectName: "aiHubPill_" + index
                                    property alias text: pillText.text
                                    width: pillText.implicitWidth + 20
                                    height: pillText.implicitHeight + 8
                                    radius: height / 2
                                    color: Qt.rgba(1, 1, 1, 0.2)
                                    Text {
                                        id: pillText
                                        anchors.centerIn: parent
                                        text: modelData
                                        textFormat: Text.PlainText
                                        font: Theme.labelMedium
                                        color: "white"
                                    }
                                }
                            }
                        }
                    }
                }

                Grid {
                    id: grid
                    objectName: "aiHubGrid"
                    width: body.width
                    columns: screen.columns
                    columnSpacing: 12
                    rowSpacing: 12
                    readonly property real tileWidth: (width - columnSpacing * (columns - 1)) / columns
                    readonly property real ratio: columns === 1 ? 4.2 : 3.2

                    Repeater {
                        model: hub.tiles
                        delegate: ItemDelegate {
                            id: tile
                            required property var modelData
                            objectName: "ai-hub-" + modelData.route
                            width: grid.tileWidth
                            height: grid.tileWidth / grid.ratio
                            padding: 12
                            background: Rectangle {
                                radius: 12
                                color: tile.down ? Qt.darker(Theme.surface, 1.05) : Theme.surface
                                border.color: Theme.border
                            }
                            onClicked: AppRouter.push(modelData.route)
                            contentItem: RowLayout {
                                spacing: 12
                                Rectangle {
                                    Layout.preferredWidth: 44
                                    Layout.preferredHeight: 44
                                    radius: 10
                                    color: Qt.rgba(tile.modelData.color.r, tile.modelData.color.g,
                                                   tile.modelData.color.b, 0.14)
                                    VeskaIcon {
                                        anchors.centerIn: parent
                                        name: tile.modelData.icon
                                        width: 24
                                        height: 24
                                        color: tile.modelData.color
                                    }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: tile.modelData.title
                                        font: Theme.titleSmall
                                        color: Theme.textPrimary
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: tile.modelData.subtitle
                                        font: Theme.bodySmall
                                        color: Theme.textSecondary
                                        wrapMode: Text.WordWrap
                                        elide: Text.ElideRight
                                        maximumLineCount: 2
                                    }
                                }
                                VeskaIcon { name: "chevron_right"; width: 20; height: 20; color: Theme.textSecondary }
                            }
                        }
                    }
                }
            }
        }
    }
}
