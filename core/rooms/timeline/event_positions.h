#pragma once

#include "platform/matrix/timeline.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace tessaly::core {

// Event id -> index; a repeated id keeps its first position, null and empty ids are skipped.
QHash<QString, int> buildEventPositionIndex(const std::vector<std::optional<QString>>& eventIds);

// The positions of one room's event list, kept while that list only stays
// the same: the library changes its list in place, so the list object, its
// length and its end ids tell whether events came at either end.
class EventPositionCache {
public:
    explicit EventPositionCache(const std::vector<platform::matrix::TimelineItem>& events);

    bool matches(const std::vector<platform::matrix::TimelineItem>& events) const;
    const QHash<QString, int>& positions() const { return positions_; }

private:
    const void* listIdentity_;
    std::size_t length_;
    std::optional<std::string> firstEventId_;
    std::optional<std::string> lastEventId_;
    QHash<QString, int> positions_;
};

} // namespace tessaly::core
