import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// The account and server facts as a draggable bottom sheet. open() takes
// the inputs of that moment and keeps them until the sheet closes.
Popup {
    id: sheet
    objectName: "matrixServerAccountSheet"

    property string languageCode: "vi"
    // Share of the window's height, changed by dragging the sheet.
    property real extent: initialExtent
    readonly property real initialExtent: 0.72
    readonly property real minimumExtent: 0.45
    readonly property real maximumExtent: 0.92

    function show(displayName, userId, loaded) {
        facts.displayName = displayName
        facts.userId = userId
        facts.loaded = loaded
        extent = initialExtent
        open()
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    height: parent ? parent.height * extent : 0
    padding: 20
    background: Rectangle {
        color: Theme.surface
        radius: 24
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 24; color: parent.color }
    }

    MatrixAccountFacts {
        id: facts
        languageCode: sheet.languageCode
    }

    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            width: flick.width
            spacing: 12

            // The grab handle, with a strip wide enough to take hold of.
            Item {
                objectName: "matrixServerSheetHandle"
                Layout.fillWidth: true
                implicitHeight: 16
                Rectangle {
                    anchors.centerIn: parent
                    width: 40
                    height: 4
                    radius: 2
                    color: "#D1D5DB"
                }
                DragHandler {
                    property real startExtent: sheet.extent
                    target: null
                    xAxis.enabled: false
                    onActiveChanged: if (active) startExtent = sheet.extent
                    onTranslationChanged: {
                        const height = sheet.parent ? sheet.parent.height : 0
                        if (height > 0)
                            sheet.extent = Math.max(sheet.minimumExtent, Math.min(sheet.maximumExtent,
                                                    startExtent - translation.y / height))
                    }
                }
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: facts.texts.sheetTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: facts.texts.sheetSubtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            Text {
                Layout.fillWidth: true
                text: String(facts.texts.sheetHeading).toUpperCase()
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.accentText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.bold: true
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: rows.implicitHeight
                radius: 16
                color: Theme.surface
                border.color: Theme.border
                MatrixAccountRows {
                    id: rows
                    width: parent.width
                    facts: facts
                }
            }
            VeskaButton {
                objectName: "matrixServerSheetSessions"
                Layout.fillWidth: true
                variant: VeskaButton.Outline
                iconName: "devices"
                text: facts.texts.manageSessions
                // Closed first, so going back from the sessions returns to the profile alone.
                pressedAction: () => {
                    sheet.close()
                    AppRouter.push("/security/session-management")
                }
            }
        }
    }
}
