#pragma once

#include "core/social/records/post_comment.h"
#include "platform/state/computed.h"

#include <QList>

namespace tessaly::features::social {

// The comments the feed holds for one post (none when it loaded none); announced only
// when that list changed, so a view of one post ignores the others' changes.
extern const platform::Family<platform::Computed<QList<core::PostComment>>> postCommentsProvider;

} // namespace tessaly::features::social
