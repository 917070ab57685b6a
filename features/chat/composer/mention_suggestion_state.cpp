/*
 * Derives new mention list states from a given one, which stays unchanged, and hashes them.
 */
#include "features/chat/composer/mention_suggestion_state.h"

#include <QHashFunctions>

namespace tessaly::features::chat {

MentionSuggestionState MentionSuggestionState::closed() const
{
    MentionSuggestionState next = *this;
    next.isOpen = false;
    next.selectedIndex = 0;
    return next;
}

MentionSuggestionState MentionSuggestionState::moveSelection(int step) const
{
    const int count = int(candidates.size());
    if (count == 0)
        return *this;
    MentionSuggestionState next = *this;
    // Adding count lifts a negative remainder: with 3 candidates, index 0 and step -1 give (-1 +
    // 3) % 3 = 2.
    next.selectedIndex = ((selectedIndex + step) % count + count) % count;
    return next;
}

size_t qHash(const MentionSuggestionState& state, size_t seed)
{
    // Folds the candidates in list order, each by its user id and display name.
    size_t candidates = 0;
    for (const core::MentionCandidate& candidate : state.candidates)
        candidates = qHashMulti(candidates, candidate.userId, candidate.displayName);
    return qHashMulti(seed, state.isOpen, candidates, state.selectedIndex, state.query, state.anchorIndex);
}

} // namespace tessaly::features::chat
