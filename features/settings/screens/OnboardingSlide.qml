import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One slide: the visual card above, the kicker, title, description and chips below.
Item {
    id: page

    property var slide: ({})
    property string domain: ""
    readonly property color accent: slide.accent
    signal websiteRequested()

    OnboardingVisualCard {
        id: card
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: upper.verticalCenter
        slide: page.slide
        domain: page.domain
        onWebsiteRequested: page.websiteRequested()
    }
    Item {
        id: upper
        width: parent.width
        height: parent.height * 5 / 9
    }

    Flickable {
        anchors.top: upper.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: texts.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: texts
            width: parent.width
            spacing: 10

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: kicker.implicitWidth + 20
                implicitHeight: kicker.implicitHeight + 8
                radius: height / 2
                color: card.tinted(page.accent, 0.18)
                Text {
                    id: kicker
                    objectName: "onboardingKicker"
                    anchors.centerIn: parent
                    text: page.slide.kicker
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.bold: true
                    font.letterSpacing: 1
                    color: page.accent
                }
            }
            Text {
                objectName: "onboardingTitle"
                Layout.fillWidth: true
                textFormat: Text.StyledText // sanitised: the slide title is escaped
                text: page.slide.titleMarkup
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 26
                font.bold: true
                color: "white"
            }
            Text {
                objectName: "onboardingDescription"
                Layout.fillWidth: true
                text: page.slide.description
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 15
                color: Qt.rgba(1, 1, 1, 0.72)
            }
            Flow {
                Layout.fillWidth: true
                Layout.preferredHeight: childrenRect.height
                spacing: 8
                Repeater {
                    model: page.slide.chips
                    Rectangle {
                        required property string modelData
                        implicitWidth: chipText.implicitWidth + 20
                        implicitHeight: 30
                        width: implicitWidth
                        height: implicitHeight
                        radius: 15
                        color: Qt.rgba(1, 1, 1, 0.08)
                        border.color: Qt.rgba(1, 1, 1, 0.14)
                        Text {
                            id: chipText
                            objectName: "onboardingChip"
                            anchors.centerIn: parent
                            text: parent.modelData
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: "white"
                        }
                    }
                }
            }
        }
    }
}
