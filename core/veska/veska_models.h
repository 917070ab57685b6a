#pragma once

// The plain records shared by the social network, the feed, the post and
// friends screens and the AI chat.
#include "core/veska/ai_message.h"
#include "core/veska/friend_models.h"
#include "core/veska/model_json.h"
#include "core/veska/post_dto.h"
#include "core/veska/post_parts.h"
#include "core/veska/post_visibility.h"
#include "core/veska/social_notification_item.h"
