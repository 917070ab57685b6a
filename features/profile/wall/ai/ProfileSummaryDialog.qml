import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// A colleague's profile in short and three openers; a tapped opener is sent
// in a direct chat. The deep analysis asks the AI for both, after the
// user allowed the provider to receive the profile.
WallAiDialog {
    id: dialog
    objectName: "profileSummaryDialog"

    // displayName, identity, bio, sharedGroupCount, postCount, recentPostTexts, workStatus
    property var input: ({})
    readonly property var derived: controller.profileSummary(input)
    property string summaryText: derived.summary
    property var icebreakers: derived.icebreakers

    titleText: "AI Tóm tắt hồ sơ & Gợi ý bắt chuyện"

    Connections {
        target: dialog.controller
        function onAnalysed(token, summary, icebreakers) {
            if (token !== dialog.token)
                return
            if (summary !== "")
                dialog.summaryText = summary
            if (icebreakers.length > 0)
                dialog.icebreakers = icebreakers
        }
        function onConsentRequested(token, notice) {
            if (token === dialog.token)
                consent.ask(notice)
        }
    }

    AnalysisConsentDialog {
        id: consent
        onAnswered: accepted => dialog.controller.answerConsent(dialog.token, accepted)
    }

    contentItem: ColumnLayout {
        spacing: 10
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: card.implicitHeight + 24
            radius: 14
            color: Qt.alpha(dialog.accent, 0.08)
            border.color: Qt.alpha(dialog.accent, 0.25)
            ColumnLayout {
                id: card
                anchors.fill: parent
                anchors.margins: 12
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    VeskaIcon {
                        name: "contact_page_outlined"
                        color: dialog.accent
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                    }
                    Text {
                        objectName: "profileSummaryName"
                        Layout.fillWidth: true
                        text: dialog.derived.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.bold: true
                    }
                    Button {
                        objectName: "profileSummaryAnalyse"
                        flat: true
                        enabled: !dialog.busy
                        onClicked: dialog.controller.analyseProfile(dialog.token, dialog.input)
                        contentItem: RowLayout {
                            spacing: 6
                            BusyIndicator {
                                visible: dialog.busy
                                running: visible
                                Layout.preferredWidth: 16
                                Layout.preferredHeight: 16
                            }
                            VeskaIcon {
                                visible: !dialog.busy
                                name: "auto_awesome"
                                color: dialog.accent
                                Layout.preferredWidth: 16
                                Layout.preferredHeight: 16
                            }
                            Text {
                                objectName: "profileSummaryAnalyseLabel"
                                text: dialog.busy ? "Đang phân tích..." : "AI Phân tích sâu"
                                textFormat: Text.PlainText
                                color: dialog.accent
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.bold: true
                            }
                        }
                    }
                }
                Text {
                    objectName: "profileSummaryText"
                    Layout.fillWidth: true
                    text: dialog.summaryText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    lineHeight: 1.3
                }
            }
        }
        Text {
            Layout.fillWidth: true
            text: "💬 Chạm để gửi ngay câu mở lời bắt chuyện (Icebreaker):"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.bold: true
        }
        Repeater {
            model: dialog.icebreakers
            delegate: ItemDelegate {
                id: opener
                required property string modelData
                required property int index
                objectName: "profileSummaryIcebreaker" + index
                Layout.fillWidth: true
                text: modelData
                onClicked: {
                    const text = modelData
                    dialog.close()
                    dialog.controller.sendIcebreaker(text, dialog.derived.cleanName)
                }
                background: Rectangle {
                    radius: 10
                    color: opener.down || opener.hovered ? Qt.alpha(dialog.accent, 0.12) : Qt.alpha(dialog.accent, 0.05)
                }
                contentItem: RowLayout {
                    spacing: 10
                    VeskaIcon {
                        name: "chat_bubble_outline"
                        color: dialog.accent
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                    }
                    Text {
                        Layout.fillWidth: true
                        text: opener.modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                    VeskaIcon {
                        name: "send"
                        color: dialog.accent
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                    }
                }
            }
        }
    }
}
