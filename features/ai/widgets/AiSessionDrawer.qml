import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// The stored conversations: open one, start, rename, delete or clear them.
Drawer {
    id: drawer
    objectName: "aiSessionDrawer"

    required property AiAssistantController controller

    parent: Overlay.overlay
    edge: Qt.LeftEdge
    width: parent ? Math.min(parent.width * 0.85, 320) : 300
    height: parent ? parent.height : 600
    background: Rectangle { color: Theme.surface }

    contentItem: ColumnLayout {
        spacing: 0
        RowLayout {
            Layout.margins: 16
            spacing: 10
            Rectangle {
                implicitWidth: 32
                implicitHeight: 32
                radius: 16
                color: Theme.accentSurface
                VeskaIcon { anchors.centerIn: parent; width: 18; height: 18; name: "face"; color: Theme.primary }
            }
            Text {
                text: "Orvex AI Sessions"
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font: Theme.titleMedium
            }
        }
        AiDrawerEntry {
            objectName: "aiDrawerNewSession"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 12
            glyph: "add"
            label: "Cuộc trò chuyện mới"
            filled: true
            onClicked: {
                drawer.close()
                drawer.controller.startNewSession()
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Text {
                objectName: "aiDrawerEmpty"
                anchors.centerIn: parent
                visible: drawer.controller.sessions.length === 0
                text: "Chưa có cuộc trò chuyện nào"
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font: Theme.bodyMedium
            }
            ListView {
                objectName: "aiSessionList"
                anchors.fill: parent
                anchors.margins: 8
                clip: true
                spacing: 4
                model: drawer.controller.sessions
                delegate: Rectangle {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "aiSessionRow" + index
                    width: ListView.view.width
                    implicitHeight: 60
                    radius: 10
                    color: modelData.current ? Theme.accentSurface : "transparent"
                    border.width: modelData.current ? 1 : 0
                    border.color: Theme.primary

                    TapHandler {
                        onTapped: {
                            drawer.close()
                            drawer.controller.switchSession(row.modelData.id)
                        }
                    }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 4
                        spacing: 10
                        VeskaIcon {
                            width: 20
                            height: 20
                            name: "chat_bubble_outline"
                            color: row.modelData.current ? Theme.primary : Theme.textSecondary
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                objectName: "aiSessionTitle"
                                Layout.fillWidth: true
                                text: row.modelData.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: row.modelData.current ? Theme.accentText : Theme.textPrimary
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.bold: row.modelData.current
                            }
                            Text {
                                objectName: "aiSessionSubtitle"
                                Layout.fillWidth: true
                                text: row.modelData.subtitle
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Theme.textSecondary
                                font: Theme.bodySmall
                            }
                        }
                        AiIconButton {
                            objectName: "aiSessionMenuButton"
                            glyph: "more_vert"
                            glyphSize: 18
                            onClicked: menu.popup()
                        }
                    }
                    Menu {
                        id: menu
                        objectName: "aiSessionMenu"
                        MenuItem {
                            objectName: "aiSessionRename"
                            text: "Đổi tên"
                            onTriggered: renameDialog.openFor(row.modelData.id, row.modelData.title)
                        }
                        MenuItem {
                            objectName: "aiSessionDelete"
                            text: "Xóa"
                            palette.windowText: "#EF4444"
                            onTriggered: drawer.controller.deleteSession(row.modelData.id)
                        }
                    }
                }
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
        AiDrawerEntry {
            objectName: "aiDrawerConfig"
            Layout.fillWidth: true
            Layout.margins: 8
            Layout.bottomMargin: 0
            glyph: "settings"
            label: "Cấu hình AI & API Key"
            onClicked: {
                drawer.close()
                AppRouter.push("/ai/config")
            }
        }
        AiDrawerEntry {
            objectName: "aiDrawerClearAll"
            Layout.fillWidth: true
            Layout.margins: 8
            glyph: "delete_forever"
            label: "Xóa tất cả phiên chat"
            tint: "#EF4444"
            onClicked: {
                drawer.close()
                drawer.controller.clearAllSessions()
            }
        }
    }

    AiRenameDialog {
        id: renameDialog
        onRenamed: (sessionId, title) => drawer.controller.renameSession(sessionId, title)
    }
}
