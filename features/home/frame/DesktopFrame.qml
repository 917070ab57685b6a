import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Home
import Tessaly.Calls
import Tessaly.Widgets

// The window-filling frame at desktop width: the rail, then the active
// section's content; narrower windows get the narrow layout instead. The
// panes come from the host as components, which read the frame's state
// through `controller`.
FocusScope {
    id: frame
    objectName: "desktopFrame"

    property string initialRoomId
    property Component rail
    property Component roomListPane
    property Component conversationPane
    property Component rightPane
    property Component narrowLayout

    readonly property DesktopFrameController controller: frameState
    readonly property bool desktop: DesktopLayoutRule.usesDesktopLayout(Window.width, Window.height)
    readonly property bool rightPaneShown: frameState.selectedRoomId !== "" && frameState.rightTab !== ""
    // Declared values announce only real changes, so the keyed parts below
    // are made again only when their key changes.
    readonly property string sectionKey: frameState.chatSectionActive ? "chats" : frameState.activeSection
    readonly property string rightPaneRoomId: rightPaneShown ? frameState.selectedRoomId : ""

    // The settings dashboard's account switch entry.
    signal accountSwitcherRequested()

    DesktopFrameController {
        id: frameState
        initialRoomId: frame.initialRoomId
        onNewChatRequested: AppRouter.push("/contacts")
        onShortcutsHelpRequested: helpDialog.get().show()
        onLogoutFinished: AppRouter.go("/login")
    }
    // Every incoming call is shown over everything, from here.
    IncomingCallListener {
        context: frame
    }

    // The screens of the sections other than the chats and the settings.
    readonly property var sectionScreens: ({
        feed: "FeedScreen",
        aiAssistant: "AIAssistantScreen",
        contacts: "ContactsScreen",
        discover: "DiscoverScreen",
        profile: "SocialProfileScreen"
    })

    Loader {
        id: desktopLoader
        anchors.fill: parent
        active: frame.desktop
        focus: frame.desktop
        sourceComponent: WebRailPresentScope {
            FrameKeyBindings {
                objectName: "frameKeyBindings"
                anchors.fill: parent
                onActivated: intent => frameState.handleShortcut(intent)

                FocusScope {
                    id: focusHolder
                    objectName: "frameFocusHolder"
                    anchors.fill: parent
                    focus: true
                    Component.onCompleted: forceActiveFocus()

                    Loader {
                        id: railLoader
                        objectName: "frameRail"
                        height: parent.height
                        sourceComponent: frame.rail
                    }
                    Repeater {
                        // Leaving a section ends its screen; the chat sections share one dashboard.
                        model: [frame.sectionKey]
                        delegate: Loader {
                            required property string modelData
                            objectName: "frameSection"
                            x: railLoader.width
                            width: focusHolder.width - railLoader.width
                            height: focusHolder.height
                            sourceComponent: modelData === "chats" ? chatDashboard
                                           : modelData === "settings" ? settingsDashboard : sectionScreen
                        }
                    }
                }
            }
        }
    }

    Loader {
        objectName: "frameNarrowLayout"
        anchors.fill: parent
        active: !frame.desktop
        focus: !frame.desktop
        sourceComponent: frame.narrowLayout
    }

    OnDemand {
        id: helpDialog
        sourceComponent: KeyboardShortcutsHelpDialog {
            // The frame's keys work again once the help is gone.
            onClosed: desktopLoader.forceActiveFocus()
        }
    }

    // A section's screen where this version has it.
    Component {
        id: sectionScreen
        Loader {
            readonly property string screen: frame.sectionScreens[frameState.activeSection] || ""
            readonly property var parameters: frameState.activeSection === "profile"
                                              ? ({userId: frameState.currentUserId}) : ({})
            Component.onCompleted: {
                const built = AppRouter.builtScreenUrl(screen)
                if (built !== "")
                    setSource(built, parameters)
                else
                    sourceComponent = unavailableSection
            }
            Component {
                id: unavailableSection
                ScreenUnavailablePage {
                    screen: frame.sectionScreens[frameState.activeSection] || ""
                    parameters: frameState.activeSection === "profile" ? ({userId: frameState.currentUserId}) : ({})
                }
            }
        }
    }

    Component {
        id: settingsDashboard
        SettingsDashboard {
            controller: frameState
            onAccountSwitcherRequested: frame.accountSwitcherRequested()
        }
    }

    Component {
        id: chatDashboard
        Item {
            id: dashboard
            objectName: "chatDashboard"

            Loader {
                id: listPane
                objectName: "roomListPaneSlot"
                width: frameState.roomListWidth
                height: parent.height
                sourceComponent: frame.roomListPane
            }
            FrameDivider {
                id: listDivider
                objectName: "roomListDivider"
                x: listPane.width
                height: parent.height
                onDragged: distance => frameState.dragRoomListDivider(distance)
                onResetRequested: frameState.resetRoomListWidth()
            }
            Item {
                id: chatArea
                objectName: "chatArea"
                x: listDivider.x + listDivider.width
                width: parent.width - x - (frame.rightPaneShown ? paneDivider.width + frameState.rightPaneWidth : 0)
                height: parent.height

                Repeater {
                    // One screen per room: a new room starts a new screen.
                    model: frameState.selectedRoomId !== "" ? [frameState.selectedRoomId] : []
                    delegate: Loader {
                        required property string modelData
                        objectName: "conversationPaneSlot"
                        anchors.fill: parent
                        sourceComponent: frame.conversationPane
                        onLoaded: if ("roomId" in item) item.roomId = modelData
                    }
                }
                EmptyChatPlaceholder {
                    anchors.fill: parent
                    visible: frameState.selectedRoomId === ""
                }
            }
            FrameDivider {
                id: paneDivider
                objectName: "rightPaneDivider"
                x: chatArea.x + chatArea.width
                height: parent.height
                visible: frame.rightPaneShown
                onDragged: distance => frameState.dragRightPaneDivider(distance)
                onResetRequested: frameState.resetRightPaneWidth()
            }
            Repeater {
                model: frame.rightPaneRoomId !== "" ? [frame.rightPaneRoomId] : []
                delegate: Loader {
                    required property string modelData
                    objectName: "rightPaneSlot"
                    x: paneDivider.x + paneDivider.width
                    width: frameState.rightPaneWidth
                    height: dashboard.height
                    sourceComponent: frame.rightPane
                    onLoaded: if ("roomId" in item) item.roomId = modelData
                }
            }
        }
    }
}
