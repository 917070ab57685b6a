import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The open-source licences of the app, with its name, version and legal notice.
Popup {
    id: page

    property string version
    property string legalNotice

    readonly property var licences: [
        { name: "Qt 6", licence: "GNU LGPL v3" },
        { name: "QCoro", licence: "MIT" },
        { name: "libolm", licence: "Apache License 2.0" },
        { name: "OpenSSL", licence: "Apache License 2.0" },
        { name: "nlohmann/json", licence: "MIT" },
        { name: "SQLite", licence: "Public Domain" },
        { name: "QtKeychain", licence: "BSD 3-Clause" },
        { name: "GStreamer", licence: "GNU LGPL v2.1" },
        { name: "libnice", licence: "GNU LGPL v2.1 / MPL 1.1" },
        { name: "libqrencode", licence: "GNU LGPL v2.1" },
        { name: "ZXing-C++", licence: "Apache License 2.0" },
        { name: "OpenCV", licence: "Apache License 2.0" },
        { name: "libzip", licence: "BSD 3-Clause" }
    ]

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 32, 640) : 0
    height: parent ? parent.height - 64 : 0
    modal: true
    padding: 0
    background: Rectangle { color: Theme.surface; radius: 16 }

    contentItem: ColumnLayout {
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: 56
            Text {
                anchors.centerIn: parent
                text: "Giấy phép mã nguồn mở"
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
            }
            ToolButton {
                objectName: "aboutLicencesClose"
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary }
                onClicked: page.close()
            }
        }

        ListView {
            objectName: "aboutLicencesList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: page.licences
            header: Column {
                width: ListView.view.width
                topPadding: 12
                bottomPadding: 16
                spacing: 4
                Text {
                    objectName: "aboutLicencesAppName"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Tessaly@Orvex"
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                    font.bold: true
                }
                Text {
                    objectName: "aboutLicencesVersion"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: page.version
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                Text {
                    objectName: "aboutLicencesNotice"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: page.legalNotice
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
            delegate: ItemDelegate {
                id: licenceRow
                required property var modelData
                width: ListView.view.width
                leftPadding: 20
                rightPadding: 20
                background: Item {}
                contentItem: ColumnLayout {
                    spacing: 2
                    Text {
                        text: licenceRow.modelData.name
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                    Text {
                        text: licenceRow.modelData.licence
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
}
