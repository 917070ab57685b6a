import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The sheet in which any employee creates a social page. Made with the feed
// screen as its parent, it opens itself; its messages show in the feed
// screen's snack bars, and a created page is handed to the feed screen.
FeedSheetFrame {
    id: sheet
    objectName: "createSocialPageSheet"

    readonly property var texts: labels.texts

    // The page exists; the feed screen opens its wall and refreshes its strips.
    signal pageCreated(string roomId, string name)

    share: 0.88
    minShare: 0.6
    maxShare: 0.95
    busy: controller.running
    onClosed: controller.sheetClosed()

    FeedSheetLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    CreateSocialPageController {
        id: controller
        objectName: "createSocialPageController"
        languageCode: L10n.languageCode
        context: sheet.parent
        onCloseRequested: sheet.close()
        onPageCreated: (roomId, name) => sheet.pageCreated(roomId, name)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 8
            spacing: 12
            VeskaIcon {
                width: 28
                height: 28
                name: "article"
                color: Theme.primary
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "pageTitle"
                    Layout.fillWidth: true
                    text: sheet.texts.pageTitle
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    font.bold: true
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: sheet.texts.pageSubtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.textSecondary
                }
            }
            ToolButton {
                objectName: "pageClose"
                onClicked: sheet.close()
                contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary }
            }
        }

        ScrollView {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            CreateSocialPageForm {
                width: scroller.availableWidth
                controller: controller
                texts: sheet.texts
            }
        }

        AppButton {
            objectName: "pageCreate"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 12
            highlighted: true
            enabled: !controller.creating
            text: controller.creating ? sheet.texts.pageCreating : sheet.texts.pageCreate
            icon.source: controller.creating ? "" : "qrc:/qt/qml/Tessaly/Widgets/icons/rocket.svg"
            onClicked: controller.create()
            BusyIndicator {
                visible: controller.creating
                running: visible
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 12
            }
        }
    }
}
