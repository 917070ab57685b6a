import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// The photo part: pick a photo, see its faces and, outside the
// demonstration, choose whom to tag in a new post.
ColumnLayout {
    id: section
    objectName: demonstration ? "faceDemoSection" : "faceSuggestionSection"

    property FaceTagSuggestionsController controller
    // Before the user agreed: faces are only found, never named.
    property bool demonstration: false

    signal livenessRequested()
    signal createPostRequested()

    spacing: 10

    Text {
        Layout.fillWidth: true
        text: section.demonstration ? "Thử nghiệm nhận diện khuôn mặt" : "Tìm gợi ý trong ảnh"
        textFormat: Text.PlainText
        font.family: Theme.titleMedium.family
        font.pixelSize: 16
        font.weight: Font.DemiBold
        color: Theme.textPrimary
    }
    Text {
        Layout.fillWidth: true
        visible: section.demonstration
        text: "Chọn một bức ảnh bất kỳ để trải nghiệm khả năng phát hiện khuôn mặt chạy trực tiếp trên máy của mô hình YuNet."
        textFormat: Text.PlainText
        font: Theme.bodyMedium
        color: Theme.textSecondary
        wrapMode: Text.WordWrap
    }
    Flow {
        Layout.fillWidth: true
        spacing: 8
        VeskaButton {
            objectName: "face-pick-photo"
            implicitHeight: 40
            iconName: "image"
            text: section.controller.hasPhoto ? "Chọn ảnh khác" : "Chọn ảnh thử nghiệm"
            pressedAction: !section.controller.busy ? () => section.controller.pickPhoto() : null
        }
        VeskaButton {
            id: livenessButton
            objectName: "faceLivenessSandbox"
            variant: VeskaButton.Outline
            implicitHeight: 40
            text: "Thử nghiệm Live Camera chuẩn Ngân hàng"
            pressedAction: () => section.livenessRequested()
            background: Rectangle {
                radius: height / 2
                color: "transparent"
                border.width: 1
                border.color: Theme.isDark ? "#818CF8" : "#4F46E5"
            }
            contentItem: Row {
                spacing: 8
                VeskaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "verified_user"
                    color: Theme.isDark ? "#818CF8" : "#4F46E5"
                    implicitWidth: 20
                    implicitHeight: 20
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: livenessButton.text
                    textFormat: Text.PlainText
                    font: livenessButton.font
                    color: Theme.isDark ? "#818CF8" : "#4F46E5"
                }
            }
        }
    }

    FaceBoxesView {
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        visible: section.controller.hasPhoto
        controller: section.controller
    }
    Text {
        objectName: "faceSummary"
        Layout.fillWidth: true
        visible: section.controller.hasPhoto
        text: section.controller.summaryLine
        textFormat: Text.PlainText
        font.family: Theme.bodyMedium.family
        font.pixelSize: 14
        font.bold: section.controller.faces.length > 0
        color: Theme.textPrimary
        wrapMode: Text.WordWrap
    }
    Repeater {
        model: section.controller.hasPhoto ? section.controller.rows : []
        delegate: RowLayout {
            required property var modelData
            required property int index
            objectName: "faceRow_" + index
            Layout.fillWidth: true
            spacing: 8
            CheckBox {
                objectName: "faceRowCheck_" + index
                checked: modelData.checked
                enabled: !section.controller.busy
                onToggled: section.controller.setSelected(modelData.userId, checked)
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "faceRowTitle_" + index
                    Layout.fillWidth: true
                    text: modelData.label
                    textFormat: Text.PlainText
                    font: Theme.bodyLarge
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "faceRowSimilarity_" + index
                    text: modelData.similarity
                    textFormat: Text.PlainText
                    font: Theme.bodySmall
                    color: Theme.textSecondary
                }
            }
        }
    }
    Text {
        objectName: "faceDemoHint"
        Layout.fillWidth: true
        visible: section.demonstration && section.controller.hasPhoto && section.controller.faces.length > 0
                 && section.controller.allUnmatched
        text: "💡 Khung màu trắng thể hiện các khuôn mặt đã được mô hình YuNet phát hiện trên máy. Khi bạn và đồng nghiệp đăng ký mẫu ở trên, khung sẽ chuyển sang màu xanh lá và tự động gợi ý tên người!"
        textFormat: Text.PlainText
        font: Theme.bodySmall
        color: Theme.accentText
        wrapMode: Text.WordWrap
    }
    VeskaButton {
        objectName: "faceCreatePost"
        Layout.fillWidth: true
        visible: !section.demonstration && section.controller.hasPhoto && section.controller.faces.length > 0
        implicitHeight: 44
        iconName: "add_circle"
        text: section.controller.createPostText
        pressedAction: !section.controller.busy ? () => section.createPostRequested() : null
    }
}
