/*
 * Converts a page's settings to and from JSON. Reading starts from a default SocialPageConfig and
 * overwrites a field only when its key holds the expected kind, so partial content still gives a
 * complete configuration.
 */
#include "core/social/records/social_page_config.h"

namespace tessaly::core {

ModelJson SocialPageConfig::toJson() const
{
    ModelJson json = {{"category", category.toStdString()},
                      {"visibility_mode", visibilityMode.toStdString()},
                      {"posting_mode", postingMode.toStdString()},
                      {"allow_comments", allowComments}};
    // An empty cover counts as none, so it is read back as an absent coverUrl.
    if (coverUrl && !coverUrl->isEmpty())
        json["cover_url"] = coverUrl->toStdString();
    json["is_standalone_page"] = isStandalonePage;
    return json;
}

SocialPageConfig SocialPageConfig::fromJson(const ModelJson& json)
{
    SocialPageConfig config;
    if (!json.is_object())
        return config;
    // Checks the kind first because get<std::string>() throws on anything but a string.
    const auto text = [&json](const char* key, QString& field) {
        if (const auto it = json.find(key); it != json.end() && it->is_string())
            field = QString::fromStdString(it->get<std::string>());
    };
    text("category", config.category);
    text("visibility_mode", config.visibilityMode);
    text("posting_mode", config.postingMode);
    if (const auto it = json.find("cover_url"); it != json.end() && it->is_string())
        config.coverUrl = QString::fromStdString(it->get<std::string>());
    // Only a JSON boolean counts: 0 or "false" leaves comments allowed.
    if (const auto it = json.find("allow_comments"); it != json.end() && it->is_boolean())
        config.allowComments = it->get<bool>();
    if (const auto it = json.find("is_standalone_page"); it != json.end() && it->is_boolean())
        config.isStandalonePage = it->get<bool>();
    return config;
}

} // namespace tessaly::core
