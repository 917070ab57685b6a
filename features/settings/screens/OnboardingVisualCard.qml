import QtQuick
import QtQuick.Controls
import Tessaly.Widgets

// The slide's dark card: its icon large and faint in the corner and the
// illustration of its kind in the middle.
Rectangle {
    id: card

    property var slide: ({})
    property string domain: ""
    readonly property color accent: slide.accent
    signal websiteRequested()

    function tinted(base, alpha) {
        return Qt.rgba(base.r, base.g, base.b, alpha)
    }

    width: 280
    height: 240
    radius: 24
    color: "#101F3D"
    border.color: card.tinted(card.accent, 0.45)
    border.width: 1

    // The accent glow behind the card.
    Rectangle {
        z: -1
        anchors.centerIn: parent
        width: parent.width + 24
        height: parent.height + 24
        radius: parent.radius + 12
        color: card.tinted(card.accent, 0.12)
    }

    Text {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10
        text: card.slide.icon
        textFormat: Text.PlainText
        font.pixelSize: 64
        opacity: 0.12
        color: "white"
    }

    component Pill: Rectangle {
        property alias text: label.text
        property color tint: "#10B981"
        implicitWidth: label.implicitWidth + 24
        implicitHeight: 28
        radius: 14
        color: card.tinted(tint, 0.2)
        border.color: card.tinted(tint, 0.5)
        Text {
            id: label
            textFormat: Text.PlainText
            anchors.centerIn: parent
            font.pixelSize: 12
            font.bold: true
            color: "white"
        }
    }

    component Emblem: Item {
        property alias symbol: sign.text
        property color tint: "#10B981"
        width: 120
        height: 120
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: card.tinted(parent.tint, 0.12)
        }
        Rectangle {
            anchors.centerIn: parent
            width: 80
            height: 80
            radius: 40
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.lighter(tint, 1.3) }
                GradientStop { position: 1; color: tint }
            }
            Text {
                id: sign
                textFormat: Text.PlainText
                anchors.centerIn: parent
                font.pixelSize: 36
                color: "white"
            }
        }
    }

    Column {
        objectName: "onboardingIllustration_chat"
        visible: card.slide.kind === "chat"
        anchors.centerIn: parent
        spacing: 10
        Row {
            spacing: 8
            Rectangle {
                width: 28
                height: 28
                radius: 14
                color: "#334155"
                Text { anchors.centerIn: parent; text: "👤"; font.pixelSize: 14 }
            }
            Rectangle {
                width: received.implicitWidth + 20
                height: received.implicitHeight + 14
                radius: 12
                color: "#1E293B"
                Column {
                    id: received
                    anchors.centerIn: parent
                    Text { text: "Điều phối vận đơn #Orvex-889"; font.pixelSize: 12; font.bold: true; color: "white" }
                    Text { text: "Đã cập nhật lộ trình xe 29C-5567"; font.pixelSize: 11; color: Qt.rgba(1, 1, 1, 0.7) }
                }
            }
        }
        Rectangle {
            anchors.right: parent.right
            width: sent.implicitWidth + 20
            height: sent.implicitHeight + 14
            radius: 12
            color: "#3B82F6"
            Text {
                id: sent
                anchors.centerIn: parent
                text: "✓ Đã tiếp nhận & chuyển kho Orvex"
                font.pixelSize: 12
                color: "white"
            }
        }
        Pill {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "⚡ Đồng bộ Matrix Realtime"
        }
    }

    Column {
        objectName: "onboardingIllustration_security"
        visible: card.slide.kind === "security"
        anchors.centerIn: parent
        spacing: 12
        Emblem { anchors.horizontalCenter: parent.horizontalCenter; symbol: "🔒"; tint: "#10B981" }
        Pill { anchors.horizontalCenter: parent.horizontalCenter; text: "🔑 Olm/Megolm End-to-End Encryption" }
    }

    Column {
        objectName: "onboardingIllustration_ai"
        visible: card.slide.kind === "ai"
        anchors.centerIn: parent
        spacing: 12
        Emblem { anchors.horizontalCenter: parent.horizontalCenter; symbol: "✨"; tint: "#8B5CF6" }
        Pill { anchors.horizontalCenter: parent.horizontalCenter; text: "🤖 Trợ lý AI & Bảng tin Công ty"; tint: "#8B5CF6" }
    }

    Column {
        objectName: "onboardingIllustration_company"
        visible: card.slide.kind === "company"
        anchors.centerIn: parent
        spacing: 16
        VeskanLogo { anchors.horizontalCenter: parent.horizontalCenter; size: 88 }
        ItemDelegate {
            objectName: "onboardingWebsiteLink"
            anchors.horizontalCenter: parent.horizontalCenter
            onClicked: card.websiteRequested()
            background: Rectangle { radius: 16; color: Qt.rgba(1, 1, 1, 0.08); border.color: card.tinted(card.accent, 0.5) }
            contentItem: Text {
                text: "🌐 " + card.domain + " ↗"
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: "white"
            }
        }
    }
}
