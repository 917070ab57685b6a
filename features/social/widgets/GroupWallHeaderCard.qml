import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The wall's card: the banner with its chips, the follow and management
// buttons, the description and the member strip.
Rectangle {
    id: card

    // GroupWallController.
    required property var wall

    signal followRequested()
    signal stopFollowingRequested()
    signal settingsRequested()
    signal inviteRequested()
    signal aboutRequested()
    signal membersRequested()
    signal memberTapped(string userId)

    implicitHeight: column.implicitHeight
    radius: 16
    color: Theme.surface
    border.color: Theme.border
    clip: true

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        Rectangle {
            objectName: "wallBanner"
            Layout.fillWidth: true
            Layout.preferredHeight: bannerRow.implicitHeight + 32
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: card.wall.pageMode ? "#0F766E" : "#1D4ED8" }
                GradientStop { position: 0.5; color: card.wall.pageMode ? "#0284C7" : "#3B82F6" }
                GradientStop { position: 1.0; color: card.wall.pageMode ? "#4F46E5" : "#6366F1" }
            }
            RowLayout {
                id: bannerRow
                anchors.fill: parent
                anchors.margins: 16
                spacing: 14
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 70
                    implicitHeight: 70
                    radius: 35
                    color: "white"
                    VeskaAvatar {
                        anchors.centerIn: parent
                        size: 64
                        avatarUrl: card.wall.avatarUrl
                        name: card.wall.displayName
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Flow {
                        Layout.fillWidth: true
                        spacing: 6
                        Repeater {
                            model: [{name: "wallKindChip", label: card.wall.kindChip},
                                    {name: "wallVisibilityChip", label: card.wall.visibilityChip}]
                            delegate: Rectangle {
                                required property var modelData
                                objectName: modelData.name
                                property alias text: chipText.text
                                implicitWidth: chipText.implicitWidth + 16
                                implicitHeight: chipText.implicitHeight + 6
                                radius: height / 2
                                // Darkens the banner under a white label; a light veil would fade it.
                                color: Qt.rgba(0, 0, 0, 0.25)
                                Text {
                                    id: chipText
                                    anchors.centerIn: parent
                                    text: modelData.label
                                    textFormat: Text.PlainText
                                    color: "white"
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 11
                                    font.bold: true
                                }
                            }
                        }
                    }
                    Text {
                        objectName: "wallBannerName"
                        Layout.fillWidth: true
                        text: card.wall.displayName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 20
                        font.bold: true
                    }
                    Text {
                        objectName: "wallBannerPosting"
                        Layout.fillWidth: true
                        text: card.wall.postingLine
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Qt.rgba(1, 1, 1, 0.9)
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
        }

        Flow {
            objectName: "wallButtonRow"
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 8
            AppButton {
                objectName: "wallFollowButton"
                visible: !card.wall.joined
                highlighted: true
                text: card.wall.texts.follow
                icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/add.svg"
                onClicked: card.followRequested()
            }
            AppButton {
                objectName: "wallFollowingButton"
                visible: card.wall.joined && card.wall.pageMode && card.wall.powerLevel < 100
                flat: true
                text: card.wall.texts.following
                icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/check.svg"
                onClicked: card.stopFollowingRequested()
            }
            AppButton {
                objectName: "wallSettingsCardButton"
                visible: card.wall.canManage
                text: card.wall.texts.settingsButton
                onClicked: card.settingsRequested()
            }
            AppButton {
                objectName: "wallInviteCardButton"
                visible: card.wall.canManage
                text: card.wall.texts.inviteButton
                onClicked: card.inviteRequested()
            }
            AppButton {
                objectName: "wallAboutButton"
                visible: card.wall.description === ""
                text: card.wall.texts.aboutButton
                onClicked: card.aboutRequested()
            }
        }

        Rectangle {
            objectName: "wallDescriptionCard"
            visible: card.wall.description !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 12
            implicitHeight: descriptionRow.implicitHeight + 20
            radius: 12
            color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.06) : "#F1F5F9"
            RowLayout {
                id: descriptionRow
                anchors.fill: parent
                anchors.margins: 10
                spacing: 8
                VeskaIcon { name: "info_outline"; color: Theme.primary; width: 18; height: 18; Layout.alignment: Qt.AlignTop }
                Text {
                    objectName: "wallDescriptionText"
                    Layout.fillWidth: true
                    text: card.wall.descriptionLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                Text {
                    text: card.wall.texts.seeDetails + " ›"
                    textFormat: Text.PlainText
                    color: Theme.accentText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.bold: true
                }
            }
            TapHandler { onTapped: card.aboutRequested() }
        }

        ColumnLayout {
            objectName: "wallMemberStrip"
            visible: card.wall.memberTotal > 0
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 12
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                Text {
                    objectName: "wallMembersLabel"
                    Layout.fillWidth: true
                    text: card.wall.texts.membersLabel.arg(card.wall.memberTotal)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.bold: true
                }
                Text {
                    objectName: "wallMembersLink"
                    text: card.wall.texts[card.wall.canManage ? "manageLink" : "seeAllLink"].arg(card.wall.memberTotal)
                    textFormat: Text.PlainText
                    color: Theme.accentText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.bold: true
                    TapHandler { onTapped: card.membersRequested() }
                }
            }
            ListView {
                objectName: "wallMemberStripList"
                Layout.fillWidth: true
                Layout.preferredHeight: 64
                orientation: ListView.Horizontal
                spacing: 12
                clip: true
                model: card.wall.stripMembers
                delegate: Item {
                    required property var modelData
                    objectName: "wallStripMember"
                    width: 58
                    height: 64
                    VeskaAvatar {
                        anchors.horizontalCenter: parent.horizontalCenter
                        size: 38
                        avatarUrl: modelData.avatarUrl
                        name: modelData.name
                    }
                    Text {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                    }
                    TapHandler { onTapped: card.memberTapped(modelData.userId) }
                }
            }
        }
    }
}
