#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace tessaly::core {

// The seven reactions, in the order the pickers list them.
enum class ReactionType { like, love, care, haha, wow, sad, angry };

inline constexpr std::array<ReactionType, 7> kReactionTypes = {ReactionType::like, ReactionType::love,
                                                               ReactionType::care, ReactionType::haha,
                                                               ReactionType::wow,  ReactionType::sad,
                                                               ReactionType::angry};

// "like", "love", ...: the enumeration's name, also the JSON text of a comment's own reaction.
QString reactionName(ReactionType type);
// "LIKE", "LOVE", ...
QString reactionCode(ReactionType type);
QString reactionEmoji(ReactionType type);
// What the pickers and badges call it: "Thích", "Yêu thích", ...
QString reactionLabel(ReactionType type);
// 0xAARRGGBB of its label and badge.
quint32 reactionColor(ReactionType type);
// "ReactionType." and the name.
QString reactionTypeText(ReactionType type);

// The reaction a stored key names, as a code, a name or an emoji in any of its spellings; none otherwise.
std::optional<ReactionType> tryResolveReaction(const std::optional<QString>& key);
// The same, a like for anything unknown.
ReactionType reactionFromCode(const QString& key);

} // namespace tessaly::core
