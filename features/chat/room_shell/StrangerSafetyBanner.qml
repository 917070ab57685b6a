import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The invitation card above the timeline: a group invitation, or a direct
// conversation someone started, with its safety warning.
Rectangle {
    id: banner
    objectName: "strangerSafetyBanner"
    property bool isGroup: false
    // heading, title, body, declineLabel, acceptLabel of the controller.
    property var texts: ({})
    signal acceptRequested()
    signal declineRequested()

    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: Theme.isDark ? "#1E293B" : "#FFFFFF"
    border.color: banner.isGroup ? "#3B82F6" : "#F59E0B"

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        Row {
            width: parent.width
            spacing: 8
            Item {
                width: 28
                height: 28
                VeskaIcon {
                    anchors.fill: parent
                    visible: banner.isGroup
                    name: "group_add"
                    color: "#3B82F6"
                }
                Text {
                    anchors.centerIn: parent
                    visible: !banner.isGroup
                    text: "👋"
                    color: "#F59E0B"
                    font.pixelSize: 20
                }
            }
            Text {
                objectName: "bannerHeading"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 36
                text: banner.texts.heading || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: banner.isGroup ? "#3B82F6" : "#F59E0B"
                font: Theme.labelMedium
            }
        }
        Text {
            objectName: "bannerTitle"
            width: parent.width
            text: banner.texts.title || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.textPrimary
            font: Theme.titleSmall
        }
        Text {
            objectName: "bannerBody"
            width: parent.width
            text: banner.texts.body || ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.textSecondary
            font: Theme.bodySmall
        }
        Row {
            width: parent.width
            spacing: 8
            AppButton {
                id: decline
                objectName: "bannerDecline"
                width: (parent.width - parent.spacing) / 3
                text: banner.texts.declineLabel || ""
                icon.source: banner.isGroup ? "qrc:/qt/qml/Tessaly/Widgets/icons/close.svg"
                                            : "qrc:/qt/qml/Tessaly/Widgets/icons/delete.svg"
                icon.color: Theme.error
                palette.buttonText: Theme.error
                flat: true
                onClicked: banner.declineRequested()
            }
            AppButton {
                objectName: "bannerAccept"
                width: (parent.width - parent.spacing) * 2 / 3
                text: banner.texts.acceptLabel || ""
                icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/check.svg"
                highlighted: true
                onClicked: banner.acceptRequested()
            }
        }
    }
}
