import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The administration box of a group: the room changes the user's rights
// allow, each tile leading to its dialog. Labels follow the app language.
Rectangle {
    id: box
    objectName: "roomAdminBox"

    // The pane's RightPaneRoomInfo.
    required property var info

    signal renameRequested()
    signal addMemberRequested()
    signal settingsRequested()

    // {vi, en, km, zh}: the text of the active label set, English for any other.
    function inLanguage(texts) { return texts[L10n.languageCode] || texts.en }

    readonly property var tiles: [
        {key: "rename", icon: "edit", shown: info.canEditName || info.canEditAvatar,
         title: {vi: "Đổi tên & ảnh phòng", en: "Change Room Name & Avatar", km: "ប្តូរឈ្មោះ និងរូបតំណាងបន្ទប់", zh: "更改房间名称与头像"},
         subtitle: {vi: "Cho phép chỉnh sửa thông tin hiển thị phòng", en: "Edit room display information",
                    km: "អនុញ្ញាតឱ្យកែសម្រួលព័ត៌មានបង្ហាញបន្ទប់", zh: "编辑房间对外展示信息"}},
        {key: "invite", icon: "person_add", shown: info.canInvite,
         title: {vi: "Thêm thành viên mới", en: "Add New Member", km: "បន្ថែមសមាជិកថ្មី", zh: "添加新成员"},
         subtitle: {vi: "Mời đồng nghiệp bằng Matrix ID hoặc Username", en: "Invite colleagues via Matrix ID or Username",
                    km: "អញ្ជើញសហការីតាមរយៈ Matrix ID ឬ Username", zh: "通过 Matrix ID 或用户名邀请同事"}},
        {key: "roles", icon: "admin_panel_settings", shown: info.canChangeRoles,
         title: {vi: "Phân quyền Trưởng/Phó nhóm", en: "Assign Admin/Mod Permissions", km: "បែងចែកសិទ្ធិគ្រប់គ្រង", zh: "分配管理权限"},
         subtitle: {vi: "Bổ nhiệm vai trò quản trị trong danh sách bên dưới", en: "Manage administrative roles in the member list",
                    km: "ចាត់តាំងតួនាទីរដ្ឋបាលក្នុងបញ្ជីខាងក្រោម", zh: "在下方成员列表中委派管理角色"}},
        {key: "settings", icon: "settings", shown: true,
         title: {vi: "Cài đặt phòng & Âm báo riêng", en: "Room Settings & Notifications", km: "ការកំណត់បន្ទប់ និងសំឡេងរោទ៍", zh: "房间设置与专属提示音"},
         subtitle: {vi: "Cấu hình chi tiết tên, chủ đề, thông báo và âm thanh",
                    en: "Configure room name, topic, notifications, and alert tones",
                    km: "កំណត់រចនាសម្ព័ន្ធឈ្មោះ ប្រធានបទ ការជូនដំណឹង និងសំឡេងយ៉ាងលម្អិត", zh: "详细配置房间名称、主题、通知与提示音"}}
    ]

    function activate(key) {
        if (key === "rename")
            box.renameRequested()
        else if (key === "invite")
            box.addMemberRequested()
        else if (key === "settings")
            box.settingsRequested()
    }

    implicitHeight: column.implicitHeight + 16
    radius: 14
    color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, Theme.isDark ? 0.10 : 0.05)
    border.color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.25)

    ColumnLayout {
        id: column
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 2
        RowLayout {
            Layout.margins: 6
            spacing: 8
            VeskaIcon {
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                name: "shield"
                color: Theme.primary
            }
            Text {
                text: "QUẢN TRỊ PHÒNG CHAT"
                color: Theme.accentText
                font.pixelSize: 12
                font.bold: true
                font.letterSpacing: 0.6
            }
        }
        Repeater {
            model: box.tiles.filter(tile => tile.shown)
            delegate: Rectangle {
                id: tile
                required property var modelData
                readonly property bool acts: modelData.key !== "roles"
                objectName: "adminTile_" + modelData.key
                Layout.fillWidth: true
                implicitHeight: 54
                radius: 10
                color: acts && hover.hovered ? Theme.accentSurface : "transparent"
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 10
                    VeskaIcon {
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        name: tile.modelData.icon
                        color: Theme.primary
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1
                        Text {
                            objectName: "adminTileTitle"
                            Layout.fillWidth: true
                            text: box.inLanguage(tile.modelData.title)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.textPrimary
                            font: Theme.labelLarge
                        }
                        Text {
                            Layout.fillWidth: true
                            text: box.inLanguage(tile.modelData.subtitle)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.textSecondary
                            font: Theme.bodySmall
                        }
                    }
                    VeskaIcon {
                        visible: tile.acts
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                        name: "chevron_right"
                        color: Theme.textTertiary
                    }
                }
                HoverHandler { id: hover }
                TapHandler {
                    enabled: tile.acts
                    onTapped: box.activate(tile.modelData.key)
                }
            }
        }
    }
}
