import QtQuick
import Tessaly.App
import Tessaly.Widgets

// A table of a message in a rounded frame that scrolls sideways when it is
// wider than the message.
Item {
    id: root
    objectName: "richTable"

    // columns, cells (content, header, alignment, background), frameBorder, gridLine
    required property var table
    required property real maximumWidth

    signal userActivated(string userId)
    signal permalinkActivated(string url)

    implicitWidth: Math.min(grid.implicitWidth + 2, maximumWidth)
    implicitHeight: grid.implicitHeight + 2 + 16

    Rectangle {
        id: frame
        y: 8
        width: root.implicitWidth
        height: grid.implicitHeight + 2
        radius: 8
        color: "transparent"
        clip: true

        Flickable {
            id: scroller
            anchors.fill: parent
            anchors.margins: 1
            contentWidth: grid.implicitWidth
            contentHeight: grid.implicitHeight
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            RichTableGrid {
                id: grid
                objectName: "richTableGrid"
                columns: root.table.columns
                lineWidth: 0.8

                Repeater {
                    model: root.table.cells
                    delegate: Rectangle {
                        id: cell
                        objectName: "richTableCell"
                        required property var modelData
                        readonly property real paddingX: modelData.header ? 10 : 8
                        readonly property real paddingY: modelData.header ? 8 : 6

                        color: modelData.background
                        implicitWidth: cellText.implicitWidth + 2 * paddingX
                        implicitHeight: cellText.implicitHeight + 2 * paddingY

                        RichTextView {
                            id: cellText
                            x: cell.paddingX
                            width: cell.width - 2 * cell.paddingX
                            anchors.verticalCenter: parent.verticalCenter
                            content: cell.modelData.content
                            horizontalAlignment: cell.modelData.alignment
                            onUserActivated: userId => root.userActivated(userId)
                            onPermalinkActivated: url => root.permalinkActivated(url)

                            Repeater {
                                model: cellText.embeds
                                delegate: RichTextEmbedSlot {
                                    required property int index
                                    required property point position
                                    required property bool shown
                                    required property var pill
                                    view: cellText
                                    embedIndex: index
                                    x: position.x
                                    y: position.y
                                    visible: shown

                                    MentionPill {
                                        mention: parent.pill
                                        onActivated: userId => root.userActivated(userId)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Repeater {
                model: grid.columnLines
                delegate: Rectangle {
                    required property real modelData
                    x: modelData
                    width: grid.lineWidth
                    height: grid.implicitHeight
                    color: root.table.gridLine
                }
            }
            Repeater {
                model: grid.rowLines
                delegate: Rectangle {
                    required property real modelData
                    y: modelData
                    width: grid.implicitWidth
                    height: grid.lineWidth
                    color: root.table.gridLine
                }
            }
        }

        // The frame's line, drawn over the cells.
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: root.table.frameBorder
        }
    }
}
