/*
 * Answers what a social room allows and how much power a user has in it, from state the client
 * already holds, without waiting or writing. A setting is taken from the page config first and
 * otherwise derived from power levels or the join rule, with 50 as the level that separates
 * administrators from ordinary members. A room the client does not hold is described from the
 * user's own page list.
 */
#include "core/social/matrix_social_service.h"

#include "core/matrix/matrix_service.h"
#include "core/social/rooms/matrix_social_account_json.h"
#include "core/utils/json_fields.h"
#include "core/veska/json_fields.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

namespace tessaly::core {

using namespace json_fields;

namespace {

using Json = nlohmann::ordered_json;

// A level written as text and read back as a whole number: "50" and 50 are levels, 50.5 is none.
std::optional<qint64> levelOf(const Json& object, const std::string& key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null() || it->is_object() || it->is_array())
        return std::nullopt;
    const QString text = it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
    return parseDecimalInt(text);
}

// Missing state and content that is no object both come back as null JSON. Callers test is_object
// before calling value(), which throws on anything else.
Json stateJson(const platform::matrix::Room& room, const char* type)
{
    const auto state = room.state(type);
    return state && state->content.is_object() ? state->content : Json();
}

// A page the client does not hold, as the user's own page list remembers it.
SocialPageConfig rememberedPageConfig(const QString& roomId)
{
    const Json pages = socialAccountValue("app.social.pages", "pages");
    const Json& page = objectMember(pages, roomId.toUtf8().constData());
    if (!page.is_object())
        return {};
    // Only a literal false turns comments off; a missing or null allow_comments compares unequal
    // to false and leaves them on.
    return {.category = stringMember(page, "category").value_or(QStringLiteral("COMPANY")),
            .visibilityMode = stringMember(page, "visibility_mode").value_or(QStringLiteral("PUBLIC")),
            .postingMode = stringMember(page, "posting_mode").value_or(QStringLiteral("ADMINS_ONLY")),
            .allowComments = page.value("allow_comments", Json()) != false,
            .coverUrl = stringMember(page, "cover_url"),
            .isStandalonePage = true};
}

} // namespace

SocialPageConfig MatrixSocialService::getRoomSocialConfig(const QString& roomId)
{
    const QString id = roomId.trimmed();
    auto* client = MatrixService::instance().clientOrNull();
    const auto room = client ? client->getRoomById(id.toStdString()) : std::nullopt;
    if (!room)
        return rememberedPageConfig(id);
    const bool page = isSocialPageRoom(*room);
    const Json config = stateJson(*room, "app.social.page.config");
    const Json powerLevels = stateJson(*room, "m.room.power_levels");
    const Json events = powerLevels.is_object() ? powerLevels.value("events", Json::object()) : Json::object();
    const Json allow = config.is_object() ? config.value("allow_comments", Json()) : Json();
    // The level set for post events wins over the one implied by the config. With neither, the
    // level is 0, which below reads as ALL_MEMBERS; a level of 50 or more reads as ADMINS_ONLY. It
    // matters only when the config names no posting mode.
    const qint64 postLevel = levelOf(events, "app.social.post").value_or(stringMember(config, "posting_mode") == QStringLiteral("ADMINS_ONLY") ? 50 : 0);
    const qint64 commentLevel = levelOf(events, "app.social.comment").value_or(allow == false ? 50 : 0);
    SocialPageConfig result;
    result.visibilityMode = stringMember(config, "visibility_mode")
                                .value_or(room->joinRule() == "public" ? QStringLiteral("PUBLIC") : QStringLiteral("PRIVATE"));
    result.postingMode = stringMember(config, "posting_mode")
                             .value_or(postLevel < 50 ? QStringLiteral("ALL_MEMBERS") : QStringLiteral("ADMINS_ONLY"));
    // A boolean in the config decides even against the power levels. Without one, a comment level
    // of 50 closes comments and 49 leaves them open.
    result.allowComments = allow.is_boolean() ? allow.get<bool>() : commentLevel < 50;
    result.category = stringMember(config, "category").value_or(page ? QStringLiteral("COMPANY") : QStringLiteral("COMMUNITY"));
    // When no HTTP address can be made from the cover, the address is kept as written instead of
    // being lost.
    if (const auto cover = stringMember(config, "cover_url"))
        result.coverUrl = MatrixService::instance().mxcToNullableHttpUrl(*cover).value_or(*cover);
    result.isStandalonePage = page;
    return result;
}

int MatrixSocialService::getUserPowerLevelInRoom(const QString& roomId, const QString& userId)
{
    // Levels are tried in order: the user's own entry, 100 for the sender of the create event, the
    // room's default, then 0. A creator listed explicitly at 0 therefore has 0. An unknown room, a
    // blank user or an exception also gives 0, so a failed reading grants no power.
    try {
        auto* client = MatrixService::instance().clientOrNull();
        const auto room = client ? client->getRoomById(roomId.trimmed().toStdString()) : std::nullopt;
        const std::string user = userId.trimmed().toStdString();
        if (!room || user.empty())
            return 0;
        const Json levels = stateJson(*room, "m.room.power_levels");
        if (const auto users = levels.is_object() ? levels.find("users") : levels.end();
            levels.is_object() && users != levels.end()) {
            if (const auto level = levelOf(*users, user))
                return int(*level);
        }
        if (const auto create = room->state("m.room.create"); create && create->sender == user)
            return 100;
        return int(levelOf(levels, "users_default").value_or(0));
    } catch (const std::exception&) {
        return 0;
    }
}

int MatrixSocialService::getMyPowerLevelInRoom(const QString& roomId)
{
    const auto own = MatrixService::instance().userId();
    return own ? getUserPowerLevelInRoom(roomId, *own) : 0;
}

bool MatrixSocialService::canUserCommentOnSocialWall(const QString& roomId)
{
    // Closed comments still admit anyone at 50 or above. For a room the client does not hold the
    // level is 0, so the remembered page setting decides alone.
    return getRoomSocialConfig(roomId).allowComments || getMyPowerLevelInRoom(roomId) >= 50;
}

} // namespace tessaly::core
