#pragma once

#include "core/social/records/social_pages.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QString>

#include <optional>
#include <vector>

namespace tessaly::features::social {

// A joined group wall as its strip card shows it.
struct FeedGroupEntry {
    QString roomId;
    QString name;
    QString avatarUrl;
    int memberCount = 0;
};

// Where the feed's strips take the joined pages and group walls from: the
// social service's answers from memory, read again at every rebuild.
class FeedStripSource : public platform::Observable {
    Q_OBJECT
public:
    virtual std::vector<core::SocialPageSummary> joinedPages();
    virtual std::vector<FeedGroupEntry> joinedGroups();
};

extern const platform::Provider<FeedStripSource> feedStripSourceProvider;

} // namespace tessaly::features::social
