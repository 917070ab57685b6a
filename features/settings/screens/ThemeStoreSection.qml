import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One category of the theme store: title, subtitle and a row of preset cards.
ColumnLayout {
    id: section

    property string title
    property string subtitle
    property var presets: []
    property string currentId
    // The current preset, whose colours the store is drawn in.
    property var storePreset: ({})
    signal chose(string id)

    Layout.fillWidth: true
    spacing: 4

    Text {
        text: section.title
        textFormat: Text.PlainText
        color: section.storePreset.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 17
        font.bold: true
    }
    Text {
        text: section.subtitle
        textFormat: Text.PlainText
        color: section.storePreset.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }
    ListView {
        objectName: "presetRow"
        Layout.fillWidth: true
        Layout.preferredHeight: 200
        Layout.topMargin: 10
        orientation: ListView.Horizontal
        spacing: 12
        clip: true
        model: section.presets
        delegate: Item {
            id: card
            required property var modelData
            readonly property bool current: modelData.id === section.currentId
            objectName: "themeCard_" + modelData.id
            width: 140
            height: 200

            SoftShadow {
                anchors.fill: frame
                radius: frame.radius
                color: card.current ? Qt.rgba(card.modelData.primary.r, card.modelData.primary.g,
                                              card.modelData.primary.b, 0.45)
                                    : Qt.rgba(0, 0, 0, 0.10)
                blur: card.current ? 14 : 8
                Behavior on blur { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
            }
            Rectangle {
                id: frame
                anchors.fill: parent
                anchors.margins: 6
                radius: 20
                clip: true
                border.width: 3
                border.color: card.current ? card.modelData.primary : "transparent"
                Behavior on border.color { ColorAnimation { duration: 300; easing.type: Easing.InOutQuad } }
                gradient: Gradient {
                    GradientStop { position: 0; color: card.modelData.background }
                    GradientStop { position: 1; color: card.modelData.surface }
                }

                AppearanceBand {
                    x: frame.border.width
                    y: frame.border.width
                    width: parent.width - 2 * frame.border.width
                    height: 32
                    radius: frame.radius - frame.border.width
                    from: card.modelData.gradientFrom
                    to: card.modelData.gradientTo
                    Rectangle { x: 10; y: 12; width: 8; height: 8; radius: 4; color: "white"; opacity: 0.8 }
                    Rectangle { x: 24; y: 13; width: 40; height: 6; radius: 3; color: "white"; opacity: 0.6 }
                }
                // The current card's mark sits on the top band, so that the name keeps the footer's width.
                Rectangle {
                    objectName: "themeCardCheck"
                    visible: card.current
                    x: parent.width - width - 10
                    y: 7
                    width: 18
                    height: 18
                    radius: 9
                    color: card.modelData.primary
                    border.width: 1.5
                    border.color: "white"
                    VeskaIcon { anchors.centerIn: parent; width: 12; height: 12; name: "check"; color: "white" }
                }
                Rectangle { x: 10; y: 44; width: 60; height: 14; radius: 7; color: card.modelData.tint }
                Rectangle { x: parent.width - 60; y: 66; width: 50; height: 14; radius: 7; color: card.modelData.primary }
                Rectangle { x: 10; y: 88; width: 55; height: 14; radius: 7; color: card.modelData.tint }

                AppearanceBand {
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: frame.border.width
                    x: frame.border.width
                    width: parent.width - 2 * frame.border.width
                    height: 44
                    radius: frame.radius - frame.border.width
                    atTop: false
                    from: Qt.rgba(card.modelData.surface.r, card.modelData.surface.g, card.modelData.surface.b, 0.9)
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 6
                        anchors.rightMargin: 6
                        spacing: 4
                        Text {
                            text: card.modelData.emoji
                            textFormat: Text.PlainText
                            font.pixelSize: 16
                        }
                        Text {
                            objectName: "themeCardName"
                            Layout.fillWidth: true
                            text: card.modelData.nameVi
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            // A long name takes a smaller size before it is cut.
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 10
                            color: card.modelData.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            font.bold: true
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: section.chose(card.modelData.id)
                }
            }
        }
    }
}
