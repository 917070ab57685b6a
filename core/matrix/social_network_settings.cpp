/*
 * Reads the social network settings from environment variables and keeps one copy for the process.
 * The first use of current() or setCurrent() loads the deployed values; later changes to the
 * environment have no effect on that copy. Phrase rewrites come as a JSON list in which unusable
 * entries are skipped, so one bad row does not cost the others.
 */
#include "core/matrix/social_network_settings.h"

#include "core/matrix/organisation_settings.h"
#include "core/veska/model_json.h"

#include <algorithm>
#include <utility>

namespace tessaly::core {
namespace {

SocialNetworkSettings& currentSettings()
{
    static SocialNetworkSettings value = SocialNetworkSettings::deployed();
    return value;
}

} // namespace

QList<LegacyPhraseRewrite> LegacyPhraseRewrite::parseList(const QByteArray& json)
{
    QList<LegacyPhraseRewrite> rows;
    // Parsing with exceptions off turns malformed text into a value that is not an array, which
    // yields an empty list.
    const ModelJson list = ModelJson::parse(json.toStdString(), nullptr, false);
    if (!list.is_array())
        return rows;
    for (const ModelJson& entry : list) {
        // This test also makes the entry["old"] access below valid, as a const lookup needs the
        // key to exist.
        if (!entry.is_object() || !entry.value("old", ModelJson()).is_string())
            continue;
        const ModelJson fields = entry.value("fields", ModelJson::array());
        const auto has = [&fields](const char* name) {
            return fields.is_array() && std::find(fields.begin(), fields.end(), ModelJson(name)) != fields.end();
        };
        const ModelJson replacement = entry.value("new", ModelJson());
        // {"old": "A", "new": "B", "fields": ["content"]} rewrites A to B with only inContent set.
        // A missing or non-string "new" leaves the new phrase empty.
        LegacyPhraseRewrite row{.oldPhrase = QString::fromStdString(entry["old"].get<std::string>()),
                                .newPhrase = replacement.is_string() ? QString::fromStdString(replacement.get<std::string>()) : QString(),
                                .inContent = has("content"),
                                .inHashtags = has("hashtags"),
                                .inAuthorName = has("author_name")};
        if (!row.oldPhrase.isEmpty())
            rows << row;
    }
    return rows;
}

SocialNetworkSettings SocialNetworkSettings::deployed()
{
    SocialNetworkSettings value;
    value.defaultHomeserverDomain = qEnvironmentVariable("TESSALY_SOCIAL_DEFAULT_HOMESERVER_DOMAIN").trimmed();
    // Trimming comes first, so a variable holding only spaces falls back to the organisation's
    // domain too.
    if (value.defaultHomeserverDomain.isEmpty())
        value.defaultHomeserverDomain = OrganisationSettings::domain();
    value.legacyFeedRoomId = qEnvironmentVariable("TESSALY_SOCIAL_LEGACY_FEED_ROOM_ID").trimmed();
    value.legacyPhraseRewrites = LegacyPhraseRewrite::parseList(qgetenv("TESSALY_SOCIAL_LEGACY_PHRASE_REWRITES"));
    return value;
}

const SocialNetworkSettings& SocialNetworkSettings::current()
{
    return currentSettings();
}

void SocialNetworkSettings::setCurrent(SocialNetworkSettings settings)
{
    // Assigns into the same object, so references obtained earlier from current() show the new
    // values.
    currentSettings() = std::move(settings);
}

} // namespace tessaly::core
