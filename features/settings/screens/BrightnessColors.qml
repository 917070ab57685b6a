import QtQuick
import Tessaly.App

// The settings pages' own page, card, divider and text colours: one fixed
// set for a dark theme and one for a light theme, whatever the preset.
QtObject {
    readonly property bool dark: Theme.isDark
    readonly property color page: dark ? "#0B1120" : "#F1F5F9"
    readonly property color card: dark ? "#1E293B" : "#FFFFFF"
    readonly property color divider: dark ? "#334155" : "#E2E8F0"
    readonly property color text: dark ? "#F1F5F9" : "#0F172A"
    readonly property color secondary: dark ? "#94A3B8" : "#64748B"
}
