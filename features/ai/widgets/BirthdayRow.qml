import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One colleague of the birthdays list; the whole row opens the card screen.
Rectangle {
    id: row
    required property var modelData
    objectName: "birthday-" + modelData.userId

    implicitHeight: 68
    radius: 12
    color: Theme.surface
    border.color: Theme.border

    function openCard() { AppRouter.push(row.modelData.cardRoute) }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.openCard()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 20
            color: row.modelData.today ? "#FF7EB3" : Theme.primary
            Text {
                objectName: "birthdayAvatar"
                anchors.centerIn: parent
                text: row.modelData.today ? "🎂" : row.modelData.initial
                textFormat: Text.PlainText
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.bold: true
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "birthdayName"
                Layout.fillWidth: true
                text: row.modelData.name
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: Theme.titleSmall
                color: Theme.textPrimary
            }
            Text {
                objectName: "birthdaySubtitle"
                Layout.fillWidth: true
                text: row.modelData.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.bodySmall
                color: Theme.textSecondary
            }
        }

        Rectangle {
            objectName: "birthdaySent"
            visible: row.modelData.sent
            implicitWidth: sentRow.implicitWidth + 16
            implicitHeight: 28
            radius: 14
            color: Qt.rgba(Theme.success.r, Theme.success.g, Theme.success.b, 0.15)
            Row {
                id: sentRow
                anchors.centerIn: parent
                spacing: 4
                VeskaIcon { name: "check"; width: 16; height: 16; color: Theme.success; anchors.verticalCenter: parent.verticalCenter }
                Text { text: "Đã gửi"; font: Theme.labelMedium; color: Theme.success; anchors.verticalCenter: parent.verticalCenter }
            }
        }

        Button {
            objectName: "birthdayMakeCard"
            visible: !row.modelData.sent
            text: "Tạo thiệp"
            onClicked: row.openCard()
        }
    }
}
