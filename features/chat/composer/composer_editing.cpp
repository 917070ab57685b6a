/*
 * Computes new composer values from old ones without keeping state: formatting, insertion,
 * emoticon replacement, the Enter rule and the mention list. Offsets are QString indexes, in
 * UTF-16 units. For mentions, mentionStateFor() finds the "@" word and its anchor, and
 * insertMention() later replaces that span, so both need the same text.
 */
#include "features/chat/composer/composer_editing.h"

#include "features/chat/composer/emoticons.h"

#include <algorithm>

namespace tessaly::features::chat {

namespace {

bool hasSelection(const TextEditingValue& value)
{
    return value.selection.start >= 0 && value.selection.end >= 0;
}

TextEditingValue withText(QString text, int caret)
{
    TextEditingValue out;
    out.text = std::move(text);
    out.selection = TextRange::collapsed(caret);
    return out;
}

} // namespace

TextEditingValue applyMarkdownFormatting(const TextEditingValue& value, const QString& prefix, const QString& suffix)
{
    const QString& text = value.text;
    // Min and max accept a selection made backwards. With "a bc", selection 2 to 4 and "**" on
    // both sides, the result is "a **bc**" with 4 to 6 selected; a caret alone in "hi" gives
    // "hi****" with the caret at 4.
    const int start = std::min(value.selection.start, value.selection.end);
    const int end = std::max(value.selection.start, value.selection.end);
    if (!hasSelection(value) || start == end || end > text.size())
        return withText(text + prefix + suffix, static_cast<int>(text.size() + prefix.size()));
    const QString selected = text.mid(start, end - start);
    TextEditingValue out;
    out.text = text.left(start) + prefix + selected + suffix + text.mid(end);
    out.selection = {static_cast<int>(start + prefix.size()), static_cast<int>(start + prefix.size() + selected.size())};
    return out;
}

TextEditingValue applyLinePrefix(const TextEditingValue& value, const QString& prefix)
{
    const QString& text = value.text;
    const int length = static_cast<int>(text.size());
    const int cursor = hasSelection(value) ? std::clamp(value.selection.start, 0, length) : length;
    // At cursor 0 the search is skipped, as a start index of -1 would make lastIndexOf() search
    // from the end. In "one\ntwo" with the caret at 7 the break is at 3, so the line starts at 4.
    const int lineStart = cursor > 0 ? static_cast<int>(text.lastIndexOf(u'\n', cursor - 1)) + 1 : 0;
    QString piece = prefix;
    int at = lineStart;
    // For "hi" with the caret at 2 and prefix "> ", the piece becomes a break plus the prefix and
    // the caret lands at 5. Blank text takes the prefix without a new line.
    if (!text.trimmed().isEmpty() && lineStart == 0 && cursor == length) {
        piece = QStringLiteral("\n") + prefix;
        at = length;
    }
    return withText(text.left(at) + piece + text.mid(at), static_cast<int>(cursor + piece.size()));
}

TextEditingValue insertAtSelection(const TextEditingValue& value, const QString& piece)
{
    const QString& text = value.text;
    const int length = static_cast<int>(text.size());
    if (!hasSelection(value))
        return withText(text + piece, static_cast<int>(length + piece.size()));
    const int a = std::clamp(std::min(value.selection.start, value.selection.end), 0, length);
    const int b = std::clamp(std::max(value.selection.start, value.selection.end), 0, length);
    return withText(text.left(a) + piece + text.mid(b), static_cast<int>(a + piece.size()));
}

bool mayEndTypedEmoticon(const QString& text)
{
    return text.endsWith(u' ') || text.endsWith(u':') || text.endsWith(u'\n');
}

std::optional<TextEditingValue> replaceTypedEmoticon(const TextEditingValue& value)
{
    const int cursor = value.selection.start;
    if (cursor <= 0 || cursor > value.text.size())
        return std::nullopt;
    const QString before = value.text.left(cursor);
    // The first matching entry wins, so table order decides when one form is the tail of another.
    // A two-character form plus its space takes off 3 characters, and the space is put back.
    for (const auto& [form, emoji] : emoticonTable()) {
        QString replaced;
        if (before.endsWith(form + u' '))
            replaced = before.chopped(form.size() + 1) + emoji + u' ';
        else if (isEmoticonShortcode(form) && before.endsWith(form))
            replaced = before.chopped(form.size()) + emoji;
        else
            continue;
        return withText(replaced + value.text.mid(cursor), static_cast<int>(replaced.size()));
    }
    return std::nullopt;
}

// In plain mode Meta is not looked at, so Meta+Enter sends; in the other mode Control or Meta is
// required and Enter alone starts a new line.
bool enterSends(Qt::KeyboardModifiers modifiers, bool ctrlEnterToSend)
{
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    const bool meta = modifiers.testFlag(Qt::MetaModifier);
    if (!ctrlEnterToSend)
        return !shift && !control && !alt;
    return (control || meta) && !shift && !alt;
}

QString mentionNameFor(const core::MentionCandidate& candidate)
{
    if (candidate.userId.isEmpty())
        return candidate.displayName.isEmpty() ? QStringLiteral("all") : candidate.displayName;
    const QString name = candidate.displayName.trimmed();
    return name.isEmpty() ? candidate.userId : name;
}

TextEditingValue insertMention(const TextEditingValue& value, const MentionSuggestionState& state, const QString& name)
{
    if (name.isEmpty())
        return value;
    const QString& text = value.text;
    const int start = std::clamp(state.anchorIndex, 0, static_cast<int>(text.size()));
    QString out = text.left(start);
    out += u'@';
    out += name;
    out += u' ';
    // The 1 skips the "@". For "hi @an" with anchor 3, query "an" and name "Anna", the result is
    // "hi @Anna " with the caret at 9.
    out += text.mid(start + 1 + state.query.size());
    return withText(out, static_cast<int>(start + name.size() + 2));
}

MentionSuggestionState mentionStateFor(const TextEditingValue& value, const MentionSuggestionState& current,
                                       const std::vector<core::MentionCandidate>& participants)
{
    const QString& text = value.text;
    const int cursor = value.selection.start;
    if (cursor < 0 || cursor > text.size() || value.selection.end != cursor)
        return current.closed();
    const QString before = text.left(cursor);
    // Only the last "@" before the caret counts, and it must open a word, so "a@b" shows no list.
    const int at = static_cast<int>(before.lastIndexOf(u'@'));
    if (at < 0 || (at > 0 && before[at - 1] != u' ' && before[at - 1] != u'\n'))
        return current.closed();
    const QString query = before.mid(at + 1);
    if (query.contains(u' ') || query.contains(u'\n'))
        return current.closed();
    // A bare "@" has an empty query, which every keyword starts with and every name contains, so
    // the list shows all participants, after the room-wide entry where that applies.
    const QString lowered = query.toLower();
    MentionSuggestionState state;
    state.query = query;
    state.anchorIndex = at;
    if (participants.size() > 2) {
        const QString keywords[] = {QStringLiteral("all"), QStringLiteral("tatca"), QStringLiteral("room"),
                                    QStringLiteral("here"), QStringLiteral("moinguoi")};
        if (std::any_of(std::begin(keywords), std::end(keywords), [&](const QString& k) { return k.startsWith(lowered); }))
            state.candidates.push_back({QString(), QStringLiteral("all")});
    }
    for (const core::MentionCandidate& member : participants)
        if (member.displayName.toLower().contains(lowered) || member.userId.toLower().contains(lowered))
            state.candidates.push_back(member);
    state.isOpen = !state.candidates.empty();
    return state;
}

} // namespace tessaly::features::chat
