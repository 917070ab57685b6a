import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// A poll message: its status, question, options with live counts and bars,
// the voting controls, the voters and the creator's close.
Rectangle {
    id: card
    objectName: "pollBubbleCard"

    property string roomId
    property string eventId
    property string pollJson
    readonly property PollCardController controller: poll

    implicitWidth: 380
    implicitHeight: column.implicitHeight + 24
    radius: 14
    color: Theme.surface
    border.color: Theme.border

    PollCardController {
        id: poll
        roomId: card.roomId
        eventId: card.eventId
        pollJson: card.pollJson
        onFeedback: (text, durationMs, tone) => SnackBar.showTone(card, text, durationMs, tone)
    }

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            PollChip {
                objectName: "pollClosedChip"
                visible: poll.closed
                icon: "lock"
                text: "Đã kết thúc"
                tint: "#6B7280"
            }
            PollChip {
                objectName: "pollExpiredChip"
                visible: poll.expired
                icon: "schedule"
                text: "Đã hết hạn"
                tint: "#F97316"
            }
            PollChip {
                objectName: "pollAnonymousChip"
                visible: poll.anonymous
                icon: "visibility_off"
                text: "Ẩn danh"
                tint: "#8B5CF6"
            }
            Item { Layout.fillWidth: true; implicitHeight: 1 }
            ToolButton {
                objectName: "pollCloseButton"
                visible: poll.canClose
                implicitWidth: 32
                implicitHeight: 32
                ToolTip.visible: hovered
                ToolTip.text: "Đóng cuộc bình chọn"
                contentItem: VeskaIcon { name: "lock_clock"; width: 18; height: 18; color: Theme.textSecondary }
                onClicked: closeConfirm.open()
            }
        }
        Text {
            objectName: "pollQuestionText"
            Layout.fillWidth: true
            text: poll.question
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.bold: true
            color: Theme.textPrimary
        }
        Text {
            objectName: "pollMetaLine"
            Layout.fillWidth: true
            text: poll.metaLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.bodySmall
            color: Theme.textSecondary
        }
        Text {
            objectName: "pollCountLine"
            text: poll.countLine + "  ›"
            textFormat: Text.PlainText
            font: Theme.bodySmall
            color: Theme.accentText
            TapHandler { onTapped: voters.open() }
        }
        Repeater {
            model: poll.options
            delegate: Rectangle {
                id: option
                required property var modelData
                required property int index
                objectName: "pollOptionRow_" + index
                Layout.fillWidth: true
                implicitHeight: 48
                radius: 10
                clip: true
                color: Theme.isDark ? "#1E293B" : "#F1F5F9"
                border.color: modelData.selected ? Theme.primary : Theme.border
                border.width: modelData.selected ? 2 : 1
                Rectangle {
                    objectName: "pollOptionFill_" + option.index
                    visible: option.modelData.share > 0
                    width: parent.width * option.modelData.share
                    height: parent.height
                    radius: parent.radius
                    color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.18)
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 8
                    Text {
                        objectName: "pollOptionMark_" + option.index
                        text: option.modelData.selected ? (poll.multipleChoice ? "☑" : "◉") : "○"
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                        color: option.modelData.selected ? Theme.accentText : Theme.textSecondary
                    }
                    Text {
                        objectName: "pollOptionText_" + option.index
                        Layout.fillWidth: true
                        text: option.modelData.text
                        textFormat: Text.PlainText
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.bold: option.modelData.selected
                        color: option.modelData.selected ? Theme.accentText : Theme.textPrimary
                    }
                    Text {
                        objectName: "pollOptionVotes_" + option.index
                        text: option.modelData.votes
                        textFormat: Text.PlainText
                        font: Theme.labelLarge
                        color: Theme.textSecondary
                    }
                }
                TapHandler { onTapped: poll.tapOption(option.modelData.id) }
            }
        }
        Text {
            objectName: "pollHiddenLine"
            visible: poll.hiddenCount > 0
            text: "* Còn " + poll.hiddenCount + " lựa chọn khác"
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.italic: true
            color: Theme.textSecondary
        }
        RowLayout {
            Layout.fillWidth: true
            visible: poll.hiddenCount > 0 || poll.expanded || poll.multipleChoice
            spacing: 8
            MessageDialogButton {
                id: expandToggle
                objectName: "pollExpandToggle"
                visible: poll.hiddenCount > 0 || poll.expanded
                flat: true
                text: poll.expanded ? "Thu gọn" : "Xem thêm lựa chọn"
                onClicked: poll.toggleExpanded()
            }
            Item { Layout.fillWidth: true; implicitHeight: 1 }
            MessageDialogButton {
                id: voteButton
                objectName: "pollVoteButton"
                visible: poll.multipleChoice
                enabled: poll.voteButton.enabled === true
                highlighted: !poll.voteButton.withdraw
                text: poll.voteButton.spinner ? "" : poll.voteButton.label
                palette.buttonText: poll.voteButton.withdraw ? Theme.error : (highlighted ? "white" : Theme.accentText)
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    visible: poll.voteButton.spinner === true
                    running: visible
                }
                onClicked: poll.submitVote()
            }
        }
    }

    MessageDialogFrame {
        id: voters
        objectName: "pollVotersDialog"
        title: "Người tham gia bình chọn"
        preferredWidth: 490
        Text {
            objectName: "pollNoVoters"
            visible: poll.totalVoters === 0
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Chưa có ai tham gia bình chọn"
            color: Theme.textSecondary
            font: Theme.bodyMedium
        }
        // Each option, then its voters one per line: only the lines in sight
        // are made, however many voted.
        ListView {
            id: voterList
            objectName: "pollVoterList"
            visible: poll.totalVoters > 0
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(380, contentHeight)
            clip: true
            reuseItems: true
            // No current line: the view would give it the keyboard.
            onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1
            boundsBehavior: Flickable.StopAtBounds
            model: KeyedRows {
                keyField: "key"
                // Read only while the sheet is open.
                rows: voters.visible ? poll.voterLines : []
            }
            delegate: Loader {
                id: voterLine
                required property var modelData
                required property int index
                width: ListView.view.width
                sourceComponent: modelData.kind === "option" ? optionHeading : voterName
                Component {
                    id: optionHeading
                    ColumnLayout {
                        spacing: 4
                        RowLayout {
                            // The groups' spacing before every option but the first.
                            Layout.topMargin: voterLine.index > 0 ? 10 : 0
                            Text { text: voterLine.modelData.text; textFormat: Text.PlainText; font.bold: true; font.family: Theme.fontFamily; font.pixelSize: 14; color: Theme.textPrimary }
                            PollChip { objectName: "pollVoterCount_" + voterLine.modelData.at; text: voterLine.modelData.votesLabel; tint: Theme.primary }
                        }
                        Text {
                            visible: poll.anonymous
                            text: "🕶️ Ẩn danh: Danh tính người bình chọn được bảo mật."
                            font.italic: true
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            color: Theme.textSecondary
                        }
                    }
                }
                Component {
                    id: voterName
                    Item {
                        implicitHeight: chip.implicitHeight + 4
                        PollChip {
                            id: chip
                            y: 4
                            objectName: "pollVoterName"
                            text: voterLine.modelData.text
                            tint: Theme.textSecondary
                        }
                    }
                }
            }
        }
        buttons: MessageDialogButton { objectName: "pollVotersClose"; text: "Đóng"; flat: true; onClicked: voters.close() }
    }

    MessageDialogFrame {
        id: closeConfirm
        objectName: "pollCloseConfirm"
        title: "Đóng cuộc bình chọn?"
        Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: "Sau khi đóng, các thành viên trong phòng sẽ không thể tiếp tục bình chọn hoặc thay đổi phiếu bầu."
            color: Theme.textSecondary
            font: Theme.bodyMedium
        }
        buttons: [
            MessageDialogButton { objectName: "pollCloseCancel"; text: "Hủy"; flat: true; onClicked: closeConfirm.close() },
            MessageDialogButton {
                objectName: "pollCloseConfirmButton"
                text: "Đóng bình chọn"
                palette.buttonText: Theme.error
                onClicked: {
                    closeConfirm.close()
                    poll.closePoll()
                }
            }
        ]
    }
}
