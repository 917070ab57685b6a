#pragma once

#include "core/social/matrix_social_service.h"

namespace tessaly::testing {

// The post of a sync's result with that id; null when it holds none.
inline const core::PostDto* findPost(const core::MatrixSocialTimelineData& data, const QString& id)
{
    for (const core::PostDto& post : data.posts) {
        if (post.id() == id)
            return &post;
    }
    return nullptr;
}

} // namespace tessaly::testing
