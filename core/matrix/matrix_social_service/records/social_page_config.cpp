/*
 * Writes a page's settings as JSON; cover_url appears only when it has text, so a reader must
 * expect the key to be absent, while the other keys are always written.
 */
#include "core/matrix/matrix_social_service/records/social_page_config.h"

namespace tessaly::core {

ModelJson SocialPageConfig::toJson() const
{
    ModelJson json = {{"category", category.toStdString()},
                      {"visibility_mode", visibilityMode.toStdString()},
                      {"posting_mode", postingMode.toStdString()},
                      {"allow_comments", allowComments}};
    if (coverUrl && !coverUrl->isEmpty())
        json["cover_url"] = coverUrl->toStdString();
    json["is_standalone_page"] = isStandalonePage;
    return json;
}

} // namespace tessaly::core
