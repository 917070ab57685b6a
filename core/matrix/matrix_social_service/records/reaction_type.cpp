/*
 * Keeps one table of name, code and emoji per reaction and maps in both directions. The three
 * getters read a row of the table, and tryResolveReaction compares a received key with the rows
 * before trying a few looser emoji forms. reactionFromCode builds on that lookup and turns a miss
 * into like.
 */
#include "core/matrix/matrix_social_service/records/reaction_type.h"

namespace tessaly::core {
namespace {

struct ReactionForms {
    const char* name;
    const char* code;
    const char* emoji;
};

ReactionForms forms(ReactionType type)
{
    switch (type) {
    case ReactionType::like: return {"like", "LIKE", "👍"};
    case ReactionType::love: return {"love", "LOVE", "\u2764\uFE0F"};
    case ReactionType::care: return {"care", "CARE", "🥰"};
    case ReactionType::haha: return {"haha", "HAHA", "😆"};
    case ReactionType::wow: return {"wow", "WOW", "😮"};
    case ReactionType::sad: return {"sad", "SAD", "😢"};
    case ReactionType::angry: return {"angry", "ANGRY", "😡"};
    }
    // Reached only by a value outside the enumerators, which reads as like.
    return {"like", "LIKE", "👍"};
}

QString withoutVariationSelector(QString text)
{
    return text.remove(QChar(0xFE0F));
}

} // namespace

QString reactionName(ReactionType type)
{
    return QString::fromUtf8(forms(type).name);
}

QString reactionCode(ReactionType type)
{
    return QString::fromUtf8(forms(type).code);
}

QString reactionEmoji(ReactionType type)
{
    return QString::fromUtf8(forms(type).emoji);
}

// Letter case and surrounding white space don't matter: " Love " resolves as "LOVE" does. A
// missing, blank or unknown key gives none.
std::optional<ReactionType> tryResolveReaction(const std::optional<QString>& key)
{
    const QString t = key.value_or(QString()).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The same heart may arrive with or without U+FE0F, so both sides are also compared without
    // it.
    const QString bare = withoutVariationSelector(t);
    for (ReactionType type : kReactionTypes) {
        const QString emoji = reactionEmoji(type);
        if (reactionCode(type) == t.toUpper() || reactionName(type) == t.toLower() || emoji == t
            || withoutVariationSelector(emoji) == bare)
            return type;
    }
    if (bare == QStringLiteral("\u2764") || bare == QStringLiteral("\u2665") || t == QStringLiteral("💖")
        || t == QStringLiteral("💗"))
        return ReactionType::love;
    // A thumbs-up with any skin tone.
    if (bare.startsWith(QStringLiteral("👍")))
        return ReactionType::like;
    if (t == QStringLiteral("😂") || t == QStringLiteral("🤣"))
        return ReactionType::haha;
    return std::nullopt;
}

// Use tryResolveReaction where an unknown key must stay distinguishable from a real like.
ReactionType reactionFromCode(const QString& key)
{
    return tryResolveReaction(key).value_or(ReactionType::like);
}

} // namespace tessaly::core
