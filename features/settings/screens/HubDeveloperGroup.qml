import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The developer options: the switch always, the log viewer and the manual
// sync only while developer mode is on. Vietnamese in every language.
HubGroup {
    id: group

    required property var controller
    // The item whose nearest snack bar host shows the group's messages.
    required property Item messageContext

    signal logsRequested()

    caption: "TÙY CHỌN NHÀ PHÁT TRIỂN"

    HubEntry {
        id: modeEntry
        objectName: "hubEntry_developerMode"
        iconName: "speed"
        iconColor: group.controller.developerMode ? "#10B981" : Theme.primary
        title: "Chế độ Nhà phát triển (Developer Mode)"
        subtitle: group.controller.developerMode ? "Đang kích hoạt • Cho phép xem log, chẩn đoán server"
                                                 : "Bật để xem nhật ký lỗi và công cụ gỡ lỗi chuyên sâu"
        showChevron: false
        onClicked: group.apply(!group.controller.developerMode)
        trailing: Switch {
            id: modeSwitch
            objectName: "hubDeveloperSwitch"
            checked: group.controller.developerMode
            onToggled: group.apply(checked)
        }
    }
    HubEntry {
        objectName: "hubEntry_logs"
        visible: group.controller.developerMode
        iconName: "article"
        title: "Nhật ký hệ thống & Gỡ lỗi (Debug Logs)"
        subtitle: "Theo dõi log Matrix, HTTP và bắt lỗi ứng dụng"
        pills: {
            const shown = []
            if (group.controller.errorCount > 0)
                shown.push({text: "🔴 " + group.controller.errorCount, color: "#EF4444"})
            if (group.controller.warningCount > 0)
                shown.push({text: "⚠️ " + group.controller.warningCount, color: "#F59E0B"})
            return shown
        }
        onClicked: group.logsRequested()
    }
    HubEntry {
        objectName: "hubEntry_sync"
        visible: group.controller.developerMode
        iconName: "sync"
        title: "Khởi động lại Sync Matrix thủ công"
        subtitle: group.controller.syncSubtitle
        showChevron: false
        trailing: Button {
            objectName: "hubSyncRetry"
            text: "Thử lại"
            onClicked: {
                group.controller.restartSync()
                SnackBar.show(group.messageContext, "🔄 Đang kích hoạt lại tiến trình đồng bộ...", 4000)
            }
        }
    }

    function apply(enabled) {
        controller.setDeveloperMode(enabled)
        SnackBar.show(messageContext, enabled ? "⚡ Đã bật Chế độ Nhà phát triển" : "Đã tắt Chế độ Nhà phát triển",
                      2000)
        // The switch follows the flag again, not the click.
        modeSwitch.checked = Qt.binding(() => group.controller.developerMode)
    }
}
