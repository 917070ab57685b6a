import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// Asks whether a post is to be deleted for good and hands the answer, true or
// false, to whoever opened the page; it deletes nothing itself.
Rectangle {
    id: screen
    objectName: "deletePostScreen"

    readonly property var texts: labels.texts

    color: Qt.rgba(0, 0, 0, 0.54)

    PostPagesLabels {
        id: labels
        languageCode: L10n.languageCode
    }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 400)
        height: content.implicitHeight + 48
        radius: 20
        color: Theme.surface

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 24
            spacing: 12
            VeskaIcon {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 64
                Layout.preferredHeight: 64
                name: "delete_forever"
                color: "#F87171"
            }
            Text {
                objectName: "deletePostTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: screen.texts.deleteTitle
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.weight: Font.Bold
            }
            Text {
                objectName: "deletePostExplanation"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.texts.deleteExplanation
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 12
                Button {
                    objectName: "deletePostCancel"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 44
                    contentItem: Text {
                        horizontalAlignment: Text.AlignHCenter
                        text: screen.texts.cancel
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                    }
                    background: Rectangle { radius: 10; color: "transparent"; border.color: Theme.border }
                    onClicked: AppRouter.popWithAnswer(false)
                }
                Button {
                    objectName: "deletePostConfirm"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 44
                    contentItem: Text {
                        horizontalAlignment: Text.AlignHCenter
                        text: screen.texts.confirmDelete
                        textFormat: Text.PlainText
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.Bold
                    }
                    background: Rectangle { radius: 10; color: "#EF4444" }
                    onClicked: AppRouter.popWithAnswer(true)
                }
            }
        }
    }
}
