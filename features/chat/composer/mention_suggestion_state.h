#pragma once

#include "core/rooms/text_message_content.h"

#include <QString>
#include <vector>

namespace tessaly::features::chat {

// The composer's @mention list: the candidates offered for what follows the "@".
struct MentionSuggestionState {
    bool isOpen = false;
    std::vector<core::MentionCandidate> candidates;
    int selectedIndex = 0;
    QString query;
    // Where the "@" is in the composer text; -1 when there is none.
    int anchorIndex = -1;

    bool operator==(const MentionSuggestionState&) const = default;

    // Keeps the candidates, the query and the anchor.
    MentionSuggestionState closed() const;
    // Wraps around at both ends.
    MentionSuggestionState moveSelection(int step) const;
    bool hasCandidates() const { return isOpen && !candidates.empty(); }
};

size_t qHash(const MentionSuggestionState& state, size_t seed = 0);

} // namespace tessaly::features::chat
