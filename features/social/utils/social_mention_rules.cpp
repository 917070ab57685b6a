/*
 * Finds the mention being typed before the cursor of a composing field, lists colleagues for it
 * and rewrites the text when one is chosen. The free functions work on plain text and cursor
 * values; MentionSuggestions adds the state kept between keystrokes. Its follow must run before
 * choose, because choose relies on the start index and the entries that follow stored.
 */
#include "features/social/utils/social_mention_rules.h"

#include "core/utils/display_name_sanitizer.h"

#include <QRegularExpression>

namespace tessaly::features::social::mentions {

using namespace Qt::StringLiterals;

std::optional<MentionTrigger> mentionTriggerAt(const QString& text, int cursor)
{
    if (cursor <= 0 || cursor > text.size())
        return std::nullopt;
    // The white space before the sign is part of the match but not of the query: "hi @la" with the
    // cursor at 6 gives "la" and start 3, while "a@la" gives nothing.
    static const QRegularExpression pattern(u"(?:^|\\s)@([^\\s@]{0,25})$"_s,
                                            QRegularExpression::UseUnicodePropertiesOption);
    const QString before = text.left(cursor);
    const QRegularExpressionMatch match = pattern.match(before);
    if (!match.hasMatch())
        return std::nullopt;
    // The query cannot hold another "@", so the last one before the cursor is the one that
    // matched.
    return MentionTrigger{.query = match.captured(1), .start = int(before.lastIndexOf(u'@'))};
}

std::optional<TextEdit> applyMention(const QString& text, int start, int cursor, const QString& name)
{
    if (start < 0 || start >= text.size())
        return std::nullopt;
    const int end = cursor < start || cursor > text.size() ? start + 1 : cursor;
    const QString inserted = u'@' + name + u' ';
    return TextEdit{.text = text.left(start) + inserted + text.mid(end), .cursor = int(start + inserted.size())};
}

QString mentionName(const core::MatrixProfile& profile)
{
    return core::DisplayNameSanitizer::cleanMatrixId(profile.displayName.value_or(profile.userId), u"Thành viên"_s);
}

bool MentionSuggestions::follow(const QString& text, int cursor, const Lookup& colleagues, int limit)
{
    const std::optional<MentionTrigger> trigger = mentionTriggerAt(text, cursor);
    if (!trigger)
        return close();
    query_ = trigger->query;
    start_ = trigger->start;
    entries_.clear();
    for (const core::MatrixProfile& profile : colleagues(trigger->query).mid(0, limit))
        entries_.append(QVariantMap{{u"userId"_s, profile.userId},
                                    {u"name"_s, mentionName(profile)},
                                    {u"avatarUrl"_s, profile.avatarUrl.value_or(QString())}});
    // True even when nobody was found: the list then stays open without entries.
    return true;
}

bool MentionSuggestions::close()
{
    if (!query_ && entries_.isEmpty())
        return false;
    query_.reset();
    entries_.clear();
    return true;
}

std::optional<MentionSuggestions::Choice> MentionSuggestions::choose(int index, const QString& text, int cursor) const
{
    // close leaves start_ as it was but empties the entries, so no index passes here afterwards.
    if (index < 0 || index >= entries_.size())
        return std::nullopt;
    const QVariantMap chosen = entries_.at(index).toMap();
    const std::optional<TextEdit> edit = applyMention(text, start_, cursor, chosen.value(u"name"_s).toString());
    if (!edit)
        return std::nullopt;
    return Choice{.edit = *edit, .userId = chosen.value(u"userId"_s).toString().trimmed()};
}

} // namespace tessaly::features::social::mentions
