import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// Colleagues whose birthday is today or within 30 days, each leading to the
// card screen.
Item {
    id: screen
    objectName: "birthdaysScreen"

    readonly property BirthdaysController controller: birthdays

    BirthdaysController { id: birthdays }

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            spacing: 4
            ToolButton {
                objectName: "birthdaysBack"
                contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
                onClicked: AppRouter.canPop() ? AppRouter.pop() : AppRouter.go("/ai/hub")
            }
            Text {
                Layout.fillWidth: true
                text: "Sinh nhật đồng nghiệp"
                font.family: Theme.titleLarge.family
                font.pixelSize: 18
                font.bold: true
                color: Theme.textPrimary
                elide: Text.ElideRight
            }
            ToolButton {
                id: reload
                objectName: "birthdaysReload"
                HoverTip { shown: reload.hovered; text: "Tải lại" }
                contentItem: VeskaIcon { name: "refresh"; color: Theme.textPrimary }
                onClicked: birthdays.reload()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "birthdaysLoading"
                anchors.centerIn: parent
                visible: birthdays.loading
                running: visible
            }

            Text {
                objectName: "birthdaysMessage"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 760)
                visible: !birthdays.loading && (birthdays.errorText !== "" || birthdays.empty)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font: Theme.bodyMedium
                text: birthdays.errorText !== ""
                      ? "Không tải được danh sách sinh nhật.\n" + birthdays.errorText
                      : "Không có sinh nhật nào trong 30 ngày tới.\nDanh sách lấy từ trường \"Ngày sinh\" trong hồ sơ của mỗi người."
            }

            Flickable {
                id: scroller
                objectName: "birthdaysList"
                anchors.fill: parent
                visible: birthdays.sections.length > 0
                clip: true
                contentHeight: column.implicitHeight + 32
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: column
                    x: (scroller.width - width) / 2
                    y: 16
                    width: Math.min(scroller.width - 32, 760)
                    spacing: 8

                    Repeater {
                        model: birthdays.sections
                        delegate: ColumnLayout {
                            id: section
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 8
                            Text {
                                objectName: "birthdaysSection_" + section.modelData.title
                                Layout.topMargin: 8
                                text: section.modelData.title.toUpperCase()
                                textFormat: Text.PlainText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                font.bold: true
                                color: Theme.textSecondary
                            }
                            Repeater {
                                model: section.modelData.rows
                                delegate: BirthdayRow {
                                    Layout.fillWidth: true
                                }
                            }
                        }
                    }

                    Text {
                        objectName: "birthdaysNote"
                        Layout.fillWidth: true
                        Layout.topMargin: 12
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "Chỉ hiện ngày/tháng, không hiện năm sinh. Thiệp chỉ được gửi khi bạn bấm Gửi."
                        font: Theme.bodySmall
                        color: Theme.textSecondary
                    }
                }
            }
        }
    }
}
