#pragma once

#include "features/chat/composer/mention_suggestion_state.h"
#include "features/chat/composer/text_editing_controller.h"

#include <QString>
#include <optional>

namespace tessaly::features::chat {

// Edits of the composer's value, each giving the new value.

// Wraps the selection in the markers, keeping it selected; without one the
// markers go at the very end with the caret between them.
TextEditingValue applyMarkdownFormatting(const TextEditingValue& value, const QString& prefix, const QString& suffix);
// Starts the caret's line with the prefix; at the end of a single line of
// text the prefix starts a new line instead.
TextEditingValue applyLinePrefix(const TextEditingValue& value, const QString& prefix);
// Replaces the selection (clamped to the text), or appends without one; the
// caret goes after the piece.
TextEditingValue insertAtSelection(const TextEditingValue& value, const QString& piece);

// Whether a keystroke that leaves this text may have finished an emoticon:
// it ends with a space, ":" or a line break.
bool mayEndTypedEmoticon(const QString& text);
// The emoticon just typed before the caret as its emoji: a form followed by
// one space keeps the space, a shortcode is replaced as it closes. None when
// nothing before the caret ends an emoticon.
std::optional<TextEditingValue> replaceTypedEmoticon(const TextEditingValue& value);

// Whether Enter with these modifiers sends rather than starts a new line.
bool enterSends(Qt::KeyboardModifiers modifiers, bool ctrlEnterToSend);

// The room-wide entry of the mention list has no user id.
QString mentionNameFor(const core::MentionCandidate& candidate);
// "@name " in place of the "@" and the query typed after it.
TextEditingValue insertMention(const TextEditingValue& value, const MentionSuggestionState& state, const QString& name);
// The mention list for the text before the caret: the room-wide entry when
// the room has more than two participants and the query may name it, then
// every participant the query matches; closed when no "@" word is typed.
MentionSuggestionState mentionStateFor(const TextEditingValue& value, const MentionSuggestionState& current,
                                       const std::vector<core::MentionCandidate>& participants);

} // namespace tessaly::features::chat
