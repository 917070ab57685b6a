import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Home
import Tessaly.Security
import Tessaly.Widgets

// The app's root view: the app-wide wrappers around the root navigator,
// outermost first. They are created once and stay while pages change. The
// root itself is the focus traversal group of every page.
FocusScope {
    id: root
    objectName: "veskaApp"
    anchors.fill: parent

    // The controls' own colours follow the theme. They are set on the window, not on this item:
    // popups lie in the window's overlay and take the window's palette, not their owner's.
    readonly property var themePalette: ({
            "window": Theme.background,
            "windowText": Theme.textPrimary,
            "base": Theme.surface,
            "alternateBase": Theme.surface,
            "text": Theme.textPrimary,
            "button": Theme.surface,
            "buttonText": Theme.textPrimary,
            "light": Theme.surface,
            "midlight": Qt.alpha(Theme.textPrimary, 0.08),
            "mid": Theme.border,
            "placeholderText": Theme.textSecondary,
            "highlight": Theme.primary,
            "highlightedText": Theme.onPrimary,
            "toolTipBase": Theme.surface,
            "toolTipText": Theme.textPrimary,
            "link": Theme.primary
        })

    function applyThemePalette() {
        const palette = Window.window ? Window.window.palette : null
        if (!palette)
            return
        for (const role in themePalette)
            palette[role] = themePalette[role]
    }

    onThemePaletteChanged: applyThemePalette()
    Window.onWindowChanged: applyThemePalette()
    Component.onCompleted: applyThemePalette()

    // The presets apply here, whatever the root shown before chose.
    Binding {
        target: Theme
        property: "usePresets"
        value: true
    }

    Rectangle {
        objectName: "rootBackground"
        anchors.fill: parent
        color: Theme.background
    }

    AppEscapeFallback {
        id: escapeFallback
        objectName: "escapeFallback"
        anchors.fill: parent
        navigator: rootNavigator

        // Both lie above every page and dialog of the navigator.
        ConnectionStatusBannerWrapper {
            objectName: "connectionStatusBanner"
            anchors.fill: parent

            AppUpdatePromptOverlay {
                objectName: "appUpdatePrompt"
                anchors.fill: parent

                AppBadgeSynchronizer {
                    objectName: "badgeSynchronizer"
                }

                // Its banner lies in the window's overlay layer.
                InAppNotificationListener {
                    objectName: "inAppNotificationListener"
                    anchors.fill: parent
                }

                ResponsiveSnackBarTheme {
                    id: snackBarTheme
                    objectName: "snackBarTheme"
                    anchors.fill: parent

                    // The pages' snack bars, sized by the responsive snack-bar theme.
                    SnackBarHost {
                        objectName: "snackBarHost"
                        anchors.fill: parent
                        snackBarWidth: snackBarTheme.snackBarWidth

                        FloatingChatBubbleOverlay {
                            anchors.fill: parent

                            StackView {
                                id: rootNavigator
                                objectName: "rootNavigator"
                                anchors.fill: parent
                                focus: true
                            }
                        }

                        // Incoming verification requests and the post-login encryption gate.
                        SecurityListeners {
                            objectName: "securityListeners"
                            navigator: rootNavigator
                        }
                    }

                    // The navigator shows the router's pages.
                    RouterPageSync {
                        objectName: "routerPageSync"
                        navigator: rootNavigator
                        navigatorDepth: rootNavigator.depth
                        viewSize: Qt.size(root.width, root.height)
                        onPagesRemoved: (keep, animated) => {
                            const transition = animated ? StackView.PopTransition : StackView.Immediate
                            if (keep > 0)
                                rootNavigator.pop(rootNavigator.get(keep - 1), transition)
                            else
                                rootNavigator.clear(transition)
                        }
                        onPageAdded: (view, properties, animated) => rootNavigator.push(
                                         view, properties, animated ? StackView.PushTransition : StackView.Immediate)
                    }
                }
            }
        }
    }
}
