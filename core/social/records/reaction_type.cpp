/*
 * Holds the texts and colour of each reaction in one table and finds the reaction a stored key
 * stands for. The getters each take one field from the row that forms() returns.
 * tryResolveReaction() goes the other way: it runs those getters over kReactionTypes and compares,
 * so a changed row alters what is shown and what is recognised.
 */
#include "core/social/records/reaction_type.h"

namespace tessaly::core {
namespace {

struct ReactionForms {
    const char* name;
    const char* code;
    const char* emoji;
    const char* label;
    quint32 color;
};

ReactionForms forms(ReactionType type)
{
    switch (type) {
    case ReactionType::like: return {"like", "LIKE", "👍", "Thích", 0xFF2D7FF9};
    case ReactionType::love: return {"love", "LOVE", "\u2764\uFE0F", "Yêu thích", 0xFFE8364F};
    case ReactionType::care: return {"care", "CARE", "🥰", "Thương thương", 0xFFF2A33A};
    case ReactionType::haha: return {"haha", "HAHA", "😆", "Haha", 0xFFF5B82E};
    case ReactionType::wow: return {"wow", "WOW", "😮", "Wow", 0xFFEFAE2B};
    case ReactionType::sad: return {"sad", "SAD", "😢", "Buồn", 0xFFE9A825};
    case ReactionType::angry: return {"angry", "ANGRY", "😡", "Phẫn nộ", 0xFFE0642A};
    }
    // Reached only by a value outside the enumeration, such as a cast integer. The call ends at
    // once because like has its own case.
    return forms(ReactionType::like);
}

QString withoutVariationSelector(QString text)
{
    // U+FE0F only asks for the coloured form of a character, so a heart typed with or without it
    // must compare equal.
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

QString reactionLabel(ReactionType type)
{
    return QString::fromUtf8(forms(type).label);
}

quint32 reactionColor(ReactionType type)
{
    return forms(type).color;
}

QString reactionTypeText(ReactionType type)
{
    return QStringLiteral("ReactionType.") + reactionName(type);
}

std::optional<ReactionType> tryResolveReaction(const std::optional<QString>& key)
{
    // An absent key becomes an empty text and so ends like a blank one, with no reaction.
    const QString t = key.value_or(QString()).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QString bare = withoutVariationSelector(t);
    for (ReactionType type : kReactionTypes) {
        const QString emoji = reactionEmoji(type);
        // Case does not matter: "Love" becomes "LOVE" and matches the code.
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

ReactionType reactionFromCode(const QString& key)
{
    return tryResolveReaction(key).value_or(ReactionType::like);
}

} // namespace tessaly::core
