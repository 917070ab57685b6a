import QtQuick
import Tessaly.App

// A centred, wrapping line of plain texts and underlined links; each part is
// { text } or { text, link }, and a tapped link is announced by its name.
Text {
    id: line

    property var parts: []
    property color linkTint: Theme.primary

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    textFormat: Text.StyledText // sanitised: parts are escaped, links are ours
    linkColor: linkTint
    color: Theme.textSecondary
    font.family: Theme.fontFamily
    font.pixelSize: 12
    text: parts.map(part => part.link
                    ? "<a href=\"" + part.link + "\">" + escaped(part.text) + "</a>"
                    : escaped(part.text)).join("")
}
