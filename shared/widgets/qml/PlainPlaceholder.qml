import QtQuick

// Qt's styles draw a field's placeholder as automatic rich text; a hint that
// holds a peer's name is drawn as the plain text it is.
QtObject {
    required property Item field

    Component.onCompleted: {
        for (let i = 0; i < field.children.length; ++i) {
            const child = field.children[i]
            if (child.textFormat !== undefined)
                child.textFormat = Text.PlainText
        }
    }
}
