import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// A new group chat: its name, topic, picture and kind, and the colleagues
// invited into it. One press creates it and opens it.
Rectangle {
    id: screen
    objectName: "createGroupScreen"

    // CreateGroupController, or a test's own.
    property var controller: ownController
    readonly property bool busy: controller.creating

    function goBack() {
        if (AppRouter.canPop())
            AppRouter.pop()
        else
            AppRouter.go("/")
    }
    function applySuggestion() {
        nameField.text = controller.suggestedName()
        nameField.cursorPosition = nameField.text.length
    }
    function submit() { controller.create(Window.width, Window.height) }

    color: Theme.background

    CreateGroupController { id: ownController }
    Connections {
        target: screen.controller
        function onFeedback(text, durationMs) { SnackBar.show(screen, text, durationMs) }
        function onNameMissing(offerSuggestion) {
            nameField.forceActiveFocus()
            if (offerSuggestion)
                SnackBar.showWithAction(screen, "Vui lòng nhập tên nhóm trò chuyện", "Gợi ý tên", () => screen.applySuggestion(), 4000)
            else
                SnackBar.show(screen, "Vui lòng nhập tên nhóm trò chuyện", 4000)
        }
        function onCreated(roomId, name, desktopLayout) {
            SnackBar.show(screen, "✓ Đã tạo nhóm \"" + name + "\" thành công", 2000)
            if (desktopLayout)
                AppRouter.go(AppRouter.roomPath(roomId))
            else
                AppRouter.replace(AppRouter.roomPath(roomId))
        }
    }

    ColumnLayout {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 680)
        spacing: 12

        // 1. Header
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 8
            ToolButton {
                objectName: "createGroupBack"
                enabled: !screen.busy
                ToolTip.text: "Quay lại"
                ToolTip.visible: hovered
                contentItem: VeskaIcon { implicitWidth: 24; implicitHeight: 24; name: "arrow_back"; color: Theme.textPrimary }
                onClicked: screen.goBack()
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: "Tạo nhóm trò chuyện mới"
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font: Theme.titleLarge
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "createGroupSubtitle"
                    Layout.fillWidth: true
                    text: screen.controller.selectedCount === 0 ? "Đặt tên nhóm và chọn đồng nghiệp tham gia"
                                                                : "Đã chọn " + screen.controller.selectedCount + " thành viên"
                    elide: Text.ElideRight
                    color: Theme.textSecondary
                    font: Theme.bodySmall
                }
            }
            MessageDialogButton {
                objectName: "createGroupHeaderButton"
                enabled: !screen.busy
                highlighted: true
                text: screen.busy ? "Đang tạo..." : "✓ Tạo nhóm"
                onClicked: screen.submit()
                BusyIndicator {
                    visible: screen.busy
                    running: visible
                    width: 16
                    height: 16
                    anchors.left: parent.left
                    anchors.leftMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        // 2. Details card
        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            implicitHeight: details.implicitHeight + 24
            radius: 12
            color: Theme.surface
            border.color: Theme.border

            ColumnLayout {
                id: details
                anchors.fill: parent
                anchors.margins: 12
                spacing: 10

                RowLayout {
                    spacing: 12
                    Layout.fillWidth: true
                    Item {
                        objectName: "createGroupAvatar"
                        implicitWidth: 60
                        implicitHeight: 60
                        enabled: !screen.busy
                        ToolTip.text: "Nhấn để chọn ảnh đại diện nhóm"
                        ToolTip.visible: avatarHover.hovered
                        Rectangle {
                            anchors.fill: parent
                            radius: 30
                            color: Theme.accentSurface
                            clip: true
                            Image {
                                objectName: "createGroupAvatarImage"
                                anchors.fill: parent
                                visible: screen.controller.avatarSource !== ""
                                source: screen.controller.avatarSource
                                fillMode: Image.PreserveAspectCrop
                            }
                            VeskaIcon {
                                anchors.centerIn: parent
                                visible: screen.controller.avatarSource === ""
                                implicitWidth: 26
                                implicitHeight: 26
                                name: "photo_camera"
                                color: Theme.primary
                            }
                        }
                        HoverHandler { id: avatarHover }
                        TapHandler { onTapped: screen.controller.pickAvatar() }
                        Rectangle {
                            objectName: "createGroupAvatarRemove"
                            visible: screen.controller.avatarSource !== ""
                            width: 20
                            height: 20
                            radius: 10
                            x: parent.width - 16
                            y: -4
                            color: Theme.error
                            Text { anchors.centerIn: parent; text: "✕"; color: "white"; font.pixelSize: 11 }
                            TapHandler { onTapped: screen.controller.removeAvatar() }
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        TextField {
                            id: nameField
                            objectName: "createGroupName"
                            Layout.fillWidth: true
                            enabled: !screen.busy
                            placeholderText: "Ví dụ: Phòng Kế toán, Dự án Logistics..."
                            rightPadding: nameTrailing.width + 8
                            EnterKey.type: Qt.EnterKeyNext
                            onTextChanged: screen.controller.name = text
                            Keys.onReturnPressed: topicField.forceActiveFocus()
                            Text {
                                anchors.bottom: parent.top
                                text: "Tên nhóm trò chuyện *"
                                color: Theme.textSecondary
                                font: Theme.labelSmall
                            }
                            Item {
                                id: nameTrailing
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                width: suggest.visible ? suggest.implicitWidth : clearName.visible ? clearName.implicitWidth : 0
                                height: parent.height
                                ToolButton {
                                    id: suggest
                                    objectName: "createGroupSuggest"
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: screen.controller.offersSuggestion
                                    text: "✨ Gợi ý tên"
                                    onClicked: screen.applySuggestion()
                                }
                                ToolButton {
                                    id: clearName
                                    objectName: "createGroupClearName"
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: !suggest.visible && nameField.text.length > 0
                                    text: "✕"
                                    onClicked: nameField.clear()
                                }
                            }
                        }
                    }
                }
                TextField {
                    id: topicField
                    objectName: "createGroupTopic"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    enabled: !screen.busy
                    placeholderText: "Nhập mục đích hoặc ghi chú cho nhóm..."
                    onTextChanged: screen.controller.topic = text
                    Text {
                        anchors.bottom: parent.top
                        text: "Mô tả / Chủ đề nhóm (tùy chọn)"
                        color: Theme.textSecondary
                        font: Theme.labelSmall
                    }
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    GroupChoiceChip {
                        objectName: "createGroupPrivate"
                        enabled: !screen.busy
                        text: "🔒 Nhóm riêng tư"
                        checked: !screen.controller.isPublic
                        onClicked: screen.controller.choosePrivate()
                    }
                    GroupChoiceChip {
                        objectName: "createGroupPublic"
                        enabled: !screen.busy
                        text: "🌐 Nhóm công khai"
                        checked: screen.controller.isPublic
                        onClicked: screen.controller.choosePublic()
                    }
                    GroupChoiceChip {
                        objectName: "createGroupEncryption"
                        visible: !screen.controller.isPublic
                        enabled: !screen.busy
                        text: "🛡 Mã hóa E2EE"
                        checked: screen.controller.encrypted
                        tint: Theme.success
                        onClicked: screen.controller.toggleEncrypted()
                    }
                }
            }
        }

        // 3. Selected members
        ColumnLayout {
            objectName: "createGroupSelectedBar"
            visible: screen.controller.selectedCount > 0
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                VeskaIcon { implicitWidth: 18; implicitHeight: 18; name: "group"; color: Theme.textSecondary }
                Text {
                    objectName: "createGroupSelectedCaption"
                    Layout.fillWidth: true
                    text: "Thành viên đã chọn (" + screen.controller.selectedCount + ")"
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font: Theme.labelLarge
                }
                ToolButton {
                    objectName: "createGroupClearSelection"
                    enabled: !screen.busy
                    text: "Bỏ chọn tất cả"
                    palette.buttonText: Theme.error
                    onClicked: screen.controller.clearSelection()
                }
            }
            ListView {
                Layout.fillWidth: true
                Layout.preferredHeight: 34
                orientation: ListView.Horizontal
                spacing: 6
                clip: true
                model: screen.controller.selectedRows
                delegate: Rectangle {
                    id: chip
                    required property var modelData
                    required property int index
                    objectName: "createGroupChip_" + index
                    height: 30
                    width: chipRow.implicitWidth + 12
                    radius: 15
                    color: Theme.accentSurface
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 4
                        VeskaAvatar { size: 22; avatarUrl: chip.modelData.avatarUrl; name: chip.modelData.name }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.modelData.name
                            textFormat: Text.PlainText
                            color: Theme.textPrimary
                            font: Theme.bodySmall
                        }
                        Text {
                            objectName: "createGroupChipRemove"
                            anchors.verticalCenter: parent.verticalCenter
                            text: "✕"
                            color: Theme.textSecondary
                            TapHandler {
                                enabled: !screen.busy
                                onTapped: screen.controller.removeSelected(chip.modelData.userId)
                            }
                        }
                    }
                }
            }
        }

        // 4. Search
        TextField {
            id: searchField
            objectName: "createGroupSearch"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            placeholderText: "Tìm kiếm đồng nghiệp theo tên (có/không dấu) hoặc Matrix ID..."
            leftPadding: 32
            rightPadding: 36
            onTextChanged: screen.controller.searchText = text
            VeskaIcon {
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 18
                implicitHeight: 18
                name: "search"
                color: Theme.textSecondary
            }
            ToolButton {
                objectName: "createGroupClearSearch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: searchField.text.length > 0
                text: "✕"
                onClicked: searchField.clear()
            }
            BusyIndicator {
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                visible: searchField.text.length === 0 && screen.controller.searching
                running: visible
            }
        }

        // 5. Candidates
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                visible: screen.controller.searching && screen.controller.candidateRows.length === 0
                running: visible
            }
            ColumnLayout {
                objectName: "createGroupEmpty"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: !screen.controller.searching && screen.controller.candidateRows.length === 0
                spacing: 6
                VeskaIcon {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 40
                    implicitHeight: 40
                    name: "person_outline"
                    color: Theme.textTertiary
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "createGroupEmptyText"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: screen.controller.searchText.trim() !== ""
                          ? "Không tìm thấy đồng nghiệp phù hợp với \"" + screen.controller.searchText.trim() + "\""
                          : "Chưa có danh sách đồng nghiệp"
                    color: Theme.textSecondary
                    font: Theme.bodyMedium
                }
                Text {
                    objectName: "createGroupSearchError"
                    Layout.fillWidth: true
                    visible: screen.controller.searchError !== ""
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Chi tiết: " + screen.controller.searchError
                    textFormat: Text.PlainText
                    color: Theme.error
                    font: Theme.bodySmall
                }
            }
            ColumnLayout {
                anchors.fill: parent
                visible: screen.controller.candidateRows.length > 0
                spacing: 4
                RowLayout {
                    Layout.leftMargin: 16
                    Text {
                        textFormat: Text.PlainText
                        objectName: "createGroupListCaption"
                        text: (screen.controller.searchText.trim() !== "" ? "Kết quả tìm kiếm (" : "Danh bạ đồng nghiệp (")
                              + screen.controller.candidateRows.length + ")"
                        color: Theme.textSecondary
                        font: Theme.labelMedium
                    }
                    BusyIndicator {
                        implicitWidth: 14
                        implicitHeight: 14
                        visible: screen.controller.searching
                        running: visible
                    }
                }
                ListView {
                    objectName: "createGroupCandidates"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: screen.controller.candidateRows
                    footer: Item { width: 1; height: 88 }
                    delegate: ItemDelegate {
                        id: row
                        required property var modelData
                        required property int index
                        objectName: "createGroupCandidate_" + index
                        width: ListView.view.width
                        enabled: !screen.busy
                        background: Rectangle {
                            color: row.modelData.selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.10)
                                                          : row.hovered ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.05) : "transparent"
                        }
                        onClicked: screen.controller.toggleContact(modelData.userId)
                        contentItem: RowLayout {
                            spacing: 12
                            VeskaAvatar {
                                size: 40
                                avatarUrl: row.modelData.avatarUrl
                                name: row.modelData.name
                                isInactive: row.modelData.inactive
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 1
                                Text {
                                    objectName: "createGroupCandidateName"
                                    Layout.fillWidth: true
                                    text: row.modelData.name
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: row.modelData.inactive ? Theme.textTertiary : Theme.textPrimary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 15
                                    font.weight: row.modelData.selected ? Font.Bold : Font.Medium
                                }
                                Text {
                                    objectName: "createGroupCandidateDetail"
                                    Layout.fillWidth: true
                                    text: row.modelData.inactive ? "Không hoạt động" : row.modelData.userId
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: row.modelData.inactive ? Theme.error : Theme.textSecondary
                                    font: Theme.bodySmall
                                }
                            }
                            CheckBox {
                                objectName: "createGroupCandidateCheck"
                                visible: !row.modelData.inactive
                                checked: row.modelData.selected
                                onClicked: screen.controller.toggleContact(row.modelData.userId)
                            }
                        }
                    }
                }
            }
        }
    }

    // 6. Floating create button
    MessageDialogButton {
        objectName: "createGroupFab"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 20
        enabled: !screen.busy
        highlighted: true
        padding: 14
        text: screen.busy ? "Đang tạo nhóm..."
                          : screen.controller.selectedCount === 0 ? "👥 Tạo nhóm" : "👥 Tạo nhóm (" + screen.controller.selectedCount + ")"
        onClicked: screen.submit()
        background: Rectangle { radius: 24; color: Theme.primary; opacity: parent.enabled ? 1 : 0.6 }
        contentItem: Row {
            spacing: 8
            BusyIndicator {
                visible: screen.busy
                running: visible
                width: 18
                height: 18
            }
            Text {
                text: parent.parent.text
                textFormat: Text.PlainText
                color: Theme.onPrimary
                font: Theme.labelLarge
            }
        }
    }
}
