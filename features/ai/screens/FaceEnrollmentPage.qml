import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// One to five photos of the user turned into face templates on the device.
// It hands the templates back once computed, or leaves without any; the
// photos go with the page.
Rectangle {
    id: page
    objectName: "faceEnrollmentPage"

    readonly property FaceEnrollmentController controller: enrollment
    property bool finished: false

    signal enrolled(var templates)
    signal cancelled()

    function leave() {
        if (finished)
            return
        finished = true
        cancelled()
    }

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    color: Theme.background

    FaceEnrollmentController {
        id: enrollment
        onEnrolled: templates => {
            if (page.finished)
                return
            page.finished = true
            page.enrolled(templates)
        }
    }

    StackView.onRemoved: leave()
    Shortcut {
        enabled: page.visible
        sequences: [StandardKey.Back, "Escape"]
        onActivated: page.leave()
    }

    FacePageBar {
        id: appBar
        objectName: "faceEnrollment"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        z: 1
        title: "Đăng ký khuôn mặt"
        backName: "faceEnrollmentBack"
        onBack: page.leave()
    }

    Flickable {
        id: body
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom }
        clip: true
        contentWidth: width
        contentHeight: content.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            x: 16
            y: 16
            width: body.width - 32
            spacing: 16

            Text {
                Layout.fillWidth: true
                text: "Chọn 1–5 ảnh của chính bạn: chính diện, đủ sáng, mỗi ảnh chỉ có một khuôn mặt (khuyến nghị 2–3 ảnh ở các góc mặt khác nhau để nhận diện chính xác nhất). Ảnh chỉ được xử lý trên máy để tính mẫu, không được lưu hay gửi đi."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }

            Text {
                objectName: "faceEnrollmentCount"
                visible: enrollment.count > 0
                text: "Đã chọn " + enrollment.count + "/5 ảnh:"
                textFormat: Text.PlainText
                color: Theme.accentText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
            }

            Flow {
                Layout.fillWidth: true
                visible: enrollment.count > 0
                spacing: 8
                Repeater {
                    objectName: "faceEnrollmentThumbnails"
                    model: enrollment.thumbnails
                    delegate: FaceEnrollmentThumbnail {
                        required property string modelData
                        required property int index
                        objectName: "faceEnrollmentThumbnail" + index
                        source: modelData
                        removable: !enrollment.busy
                        onRemoveRequested: enrollment.removePhoto(index)
                    }
                }
            }

            Flow {
                Layout.fillWidth: true
                spacing: 12
                VeskaButton {
                    objectName: "faceEnrollmentCamera"
                    implicitHeight: 44
                    variant: VeskaButton.Outline
                    iconName: "camera_front"
                    text: "Chụp ảnh selfie"
                    pressedAction: () => enrollment.takePhoto()
                    enabled: enrollment.canAdd
                }
                VeskaButton {
                    objectName: "faceEnrollmentGallery"
                    implicitHeight: 44
                    variant: VeskaButton.Outline
                    iconName: "image"
                    text: "Chọn ảnh từ máy"
                    pressedAction: () => enrollment.addFromGallery()
                    enabled: enrollment.canAdd
                }
            }

            Rectangle {
                objectName: "faceEnrollmentError"
                Layout.fillWidth: true
                visible: enrollment.error.length > 0
                implicitHeight: errorRow.implicitHeight + 24
                radius: 8
                color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.08)
                border.color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.4)
                RowLayout {
                    id: errorRow
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 8
                    VeskaIcon {
                        Layout.alignment: Qt.AlignTop
                        width: 20
                        height: 20
                        name: "error_outline"
                        color: Theme.error
                    }
                    Text {
                        objectName: "faceEnrollmentErrorText"
                        Layout.fillWidth: true
                        text: enrollment.error
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.error
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                }
            }

            VeskaButton {
                id: computeButton
                objectName: "faceEnrollmentCompute"
                Layout.fillWidth: true
                implicitHeight: 52
                variant: VeskaButton.Primary
                iconName: enrollment.busy || enrollment.count === 0 ? "" : "check"
                text: enrollment.busy ? "Đang tính mẫu trên máy..."
                      : (enrollment.count > 0 ? "Tính mẫu và bật (" + enrollment.count + " ảnh)"
                                              : "Vui lòng chọn ít nhất 1 ảnh")
                pressedAction: () => enrollment.compute()
                enabled: !enrollment.busy && enrollment.count > 0

                BusyIndicator {
                    objectName: "faceEnrollmentSpinner"
                    visible: enrollment.busy
                    running: visible
                    anchors { verticalCenter: parent.verticalCenter; left: parent.left; leftMargin: 20 }
                    width: 20
                    height: 20
                    padding: 0
                }
            }
        }
    }
}
