import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The hub's account shortcuts: four entries in one card.
ColumnLayout {
    id: group
    objectName: "profileQuickSettings"

    required property var texts
    signal accountRequested()

    spacing: 8

    readonly property var entries: [
        { key: "account", icon: "dns", colour: Theme.primary, title: "Tài khoản & Máy chủ Matrix",
          subtitle: "Matrix ID, máy chủ Homeserver, phiên thiết bị & khóa E2EE", badge: "",
          tap: () => group.accountRequested() },
        { key: "sessions", icon: "devices", colour: "#6366F1", title: "Quản lý phiên & Thiết bị đăng nhập",
          subtitle: "Xem thiết bị đang hoạt động, xác thực SAS & đồng bộ khóa", badge: "E2EE",
          tap: () => AppRouter.push("/security/session-management") },
        { key: "ai", icon: "auto_awesome", colour: "#9333EA", title: group.texts.aiTitle,
          subtitle: group.texts.aiSubtitle, badge: group.texts.aiBadge, tap: () => AppRouter.push("/ai/config") },
        { key: "settings", icon: "settings", colour: "#0D9488", title: "Tất cả Cài đặt hệ thống & Giao diện",
          subtitle: "Giao diện, thông báo, quyền riêng tư, bộ nhớ & trợ giúp", badge: "",
          tap: () => AppRouter.push("/settings") }
    ]

    Text {
        Layout.leftMargin: 20
        text: "TÀI KHOẢN & TIỆN ÍCH NHANH"
        textFormat: Text.PlainText
        color: Theme.accentText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.bold: true
        font.letterSpacing: 1
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        implicitHeight: rows.implicitHeight
        radius: 16
        color: Theme.surface
        border.color: Theme.border

        ColumnLayout {
            id: rows
            width: parent.width
            spacing: 0
            Repeater {
                model: group.entries
                delegate: ColumnLayout {
                    id: entry
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 0
                    ItemDelegate {
                        objectName: "profileSetting_" + entry.modelData.key
                        Layout.fillWidth: true
                        padding: 14
                        onClicked: entry.modelData.tap()
                        background: Rectangle { color: parent.hovered ? Qt.rgba(0, 0, 0, 0.04) : "transparent"; radius: 16 }
                        contentItem: RowLayout {
                            spacing: 14
                            Rectangle {
                                Layout.preferredWidth: 40
                                Layout.preferredHeight: 40
                                radius: 20
                                color: Qt.rgba(Qt.color(entry.modelData.colour).r, Qt.color(entry.modelData.colour).g,
                                               Qt.color(entry.modelData.colour).b, 0.1)
                                VeskaIcon {
                                    anchors.centerIn: parent
                                    width: 20
                                    height: 20
                                    name: entry.modelData.icon
                                    color: entry.modelData.colour
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: 6
                                    // The badge follows the title's last word, not the row's end.
                                    TextMetrics {
                                        id: titleWidth
                                        font: title.font
                                        text: title.text
                                    }
                                    Text {
                                        id: title
                                        Layout.fillWidth: true
                                        Layout.maximumWidth: Math.ceil(titleWidth.advanceWidth) + 2
                                        text: entry.modelData.title
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        color: Theme.textPrimary
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 15
                                        font.weight: Font.DemiBold
                                    }
                                    Rectangle {
                                        objectName: "profileSettingBadge_" + entry.modelData.key
                                        visible: entry.modelData.badge !== ""
                                        implicitWidth: badge.implicitWidth + 12
                                        implicitHeight: badge.implicitHeight + 4
                                        radius: height / 2
                                        gradient: Gradient {
                                            orientation: Gradient.Horizontal
                                            GradientStop { position: 0; color: "#3B82F6" }
                                            GradientStop { position: 1; color: "#9333EA" }
                                        }
                                        Text {
                                            id: badge
                                            anchors.centerIn: parent
                                            text: entry.modelData.badge
                                            textFormat: Text.PlainText
                                            color: "white"
                                            font.family: Theme.fontFamily
                                            font.pixelSize: 10
                                            font.bold: true
                                        }
                                    }
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: entry.modelData.subtitle
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    color: Theme.textSecondary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 12
                                }
                            }
                            VeskaIcon {
                                width: 20
                                height: 20
                                name: "chevron_right"
                                color: Theme.textTertiary
                            }
                        }
                    }
                    Rectangle {
                        visible: entry.index < group.entries.length - 1
                        Layout.fillWidth: true
                        Layout.leftMargin: 72
                        implicitHeight: 1
                        color: Theme.border
                    }
                }
            }
        }
    }
}
