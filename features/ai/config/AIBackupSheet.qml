import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// The add and edit sheet of one backup; open while the controller holds a sheet.
Item {
    id: host

    property AIBackupSheetController sheet: null
    property var providers: []
    anchors.fill: parent

    Popup {
        id: popup
        objectName: "aiBackupSheet"
        parent: host
        modal: true
        visible: host.sheet !== null
        width: host.width
        height: Math.min(host.height, content.implicitHeight + 40 + Qt.inputMethod.keyboardRectangle.height)
        y: host.height - height
        padding: 20
        bottomPadding: 20 + Qt.inputMethod.keyboardRectangle.height
        background: Rectangle { color: Theme.surface; radius: 16 }
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onClosed: if (host.sheet) host.sheet.close()

        contentItem: Flickable {
            contentHeight: content.implicitHeight
            clip: true
            ColumnLayout {
                id: content
                objectName: "aiBackupSheetContent"
                width: parent.width
                spacing: 10
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        objectName: "aiBackupSheetTitle"
                        Layout.fillWidth: true
                        text: host.sheet && host.sheet.editing ? "Sửa API dự phòng" : "Thêm API dự phòng"
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 17
                        font.bold: true
                    }
                    ToolButton {
                        objectName: "aiBackupSheetClose"
                        contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary }
                        onClicked: host.sheet.close()
                    }
                }
                Text {
                    text: "Chọn nhà cung cấp AI dự phòng:"
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                }
                ComboBox {
                    id: kindBox
                    objectName: "aiBackupSheetProvider"
                    Layout.fillWidth: true
                    model: host.providers
                    textRole: "displayName"
                    valueRole: "name"
                    currentIndex: host.sheet ? indexOfValue(host.sheet.provider) : -1
                    onActivated: host.sheet.provider = currentValue
                }
                Label { text: "Tên gợi nhớ"; color: Theme.textSecondary }
                TextField {
                    objectName: "aiBackupSheetName"
                    Layout.fillWidth: true
                    text: host.sheet ? host.sheet.name : ""
                    onTextEdited: host.sheet.name = text
                }
                Label { objectName: "aiBackupSheetKeyLabel"; textFormat: Text.PlainText; color: Theme.textSecondary; text: host.sheet ? host.sheet.keyLabel : "" }
                TextField {
                    id: backupKeyField
                    objectName: "aiBackupSheetKey"
                    Layout.fillWidth: true
                    echoMode: TextInput.Password
                    passwordCharacter: "•"
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    placeholderText: host.sheet ? host.sheet.keyHint : ""
                    PlainPlaceholder { field: backupKeyField }
                    text: host.sheet ? host.sheet.apiKey : ""
                    onTextEdited: host.sheet.apiKey = text
                }
                Label { text: "API Endpoint (Base URL)"; color: Theme.textSecondary }
                TextField {
                    objectName: "aiBackupSheetBaseUrl"
                    Layout.fillWidth: true
                    text: host.sheet ? host.sheet.baseUrl : ""
                    onTextEdited: host.sheet.baseUrl = text
                }
                Label { text: "Tên Model"; color: Theme.textSecondary }
                TextField {
                    objectName: "aiBackupSheetModel"
                    Layout.fillWidth: true
                    text: host.sheet ? host.sheet.model : ""
                    onTextEdited: host.sheet.model = text
                }
                Button {
                    objectName: "aiBackupSheetConfirm"
                    Layout.fillWidth: true
                    text: host.sheet && host.sheet.editing ? "Cập nhật" : "Thêm vào danh sách dự phòng"
                    onClicked: host.sheet.confirm()
                }
            }
        }
    }
}
