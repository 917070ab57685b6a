#pragma once

#include "features/social/utils/social_mention_rules.h"

#include <QString>
#include <QStringList>
#include <Qt>

// The text rules of a comment composer: the social mention rule, what
// choosing an emoji makes of the text, the key that sends and the name an
// attached picture is uploaded under.
namespace tessaly::features::social::comment_composer {

// The quick emoji bar, in its order.
QStringList quickEmojis();

using mentions::applyMention;
using mentions::MentionTrigger;
using mentions::mentionTriggerAt;
using mentions::TextEdit;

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
