#pragma once

#include <QString>
#include <QStringList>
#include <Qt>
#include <optional>

// The text rules of a comment composer: where an @-mention is being typed,
// what choosing a colleague or an emoji makes of the text, the key that
// sends and the name an attached picture is uploaded under.
namespace tessaly::features::social::comment_composer {

// The quick emoji bar, in its order.
QStringList quickEmojis();

struct MentionTrigger {
    // What follows the "@" up to the cursor; empty right after the "@".
    QString query;
    // Index of that "@".
    int start = -1;
};

// The mention typed right before the cursor: an "@" at the start or after
// white space, then at most 25 characters that are neither white space nor
// "@". None for a cursor outside 1 … the text's length.
std::optional<MentionTrigger> mentionTriggerAt(const QString& text, int cursor);

struct TextEdit {
    QString text;
    int cursor = 0;
};

// The "@" at start and what was typed up to the cursor become "@", the name
// and one space. None when start lies outside the text.
std::optional<TextEdit> applyMention(const QString& text, int start, int cursor, const QString& name);
// The inserted text in place of the selection, or at the end without a valid one.
TextEdit insertText(const QString& text, int selectionStart, int selectionEnd, const QString& inserted);
// An "@" at the end, after a space unless the text is empty or ends with one.
TextEdit appendMentionSign(const QString& text);

// Enter or Return without Shift sends; everything else goes to the field.
bool isSendKey(int key, Qt::KeyboardModifiers modifiers);

// The picture's own name, trimmed; for a name that is empty or a "blob:"
// reference, "comment_" + the milliseconds + ".png".
QString uploadNameFor(const QString& fileName, qint64 nowMs);

} // namespace tessaly::features::social::comment_composer
