/*
 * Creates and administers social pages, which are rooms with a page config, a partition marker and
 * their own power levels. Creation sends the whole setup in one request and then records the page
 * in account data, while a later change is sent as separate state events. Changing settings needs
 * level 50 and changing roles level 100, checked before anything is sent. The power level rules
 * here give the posting and comment modes their effect.
 */
#include "core/matrix/matrix_service.h"
#include "core/social/interpretation/matrix_social_formats.h"
#include "core/social/rooms/matrix_social_room_events.h"
#include "core/social/matrix_social_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

#include <QDateTime>
#include <QRegularExpression>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::Room;

// Also the level that posts need under "ADMINS_ONLY" and comments need when they are switched off,
// so editors can still do both.
constexpr int kEditorLevel = 50;
constexpr int kOwnerLevel = 100;

// Builds the account data copy of a page: name and topic, then the config keys flattened beside
// them, then the time under the key the caller picks. A config key called "name" or "topic" would
// overwrite the value set first.
Json pageEntry(const QString& name, const QString& topic, const SocialPageConfig& config, const char* timeKey)
{
    Json entry = {{"name", name.toStdString()}, {"topic", topic.toStdString()}};
    // The JSON needs a name of its own: items() only refers to it, and a temporary would be gone
    // while the loop still runs.
    const Json settings = config.toJson();
    for (const auto& [key, value] : settings.items())
        entry[key] = value;
    entry[timeKey] = socialTimestampText();
    return entry;
}

// The entry of that room replaced, the others kept.
MatrixSocialService::Mutator withPageEntry(std::string roomId, Json entry)
{
    // The mutator owns its room id and entry, because it is run after this function has returned.
    return [roomId = std::move(roomId), entry = std::move(entry)](const std::optional<Json>& current) {
        Json pages = current && current->is_object() ? current->value("pages", Json::object()) : Json::object();
        if (!pages.is_object())
            pages = Json::object();
        pages[roomId] = entry;
        return Json{{"pages", pages}, {"updated_at", socialTimestampText()}};
    };
}

// Keeps order and repeats. createSocialPage removes repeats itself, and in the power levels a
// repeated id just sets the same key again.
QStringList trimmedIds(const QStringList& ids)
{
    QStringList result;
    for (const QString& id : ids) {
        if (!id.trimmed().isEmpty())
            result << id.trimmed();
    }
    return result;
}

SocialDeletionException pageRefusal(const char* message)
{
    return SocialDeletionException(SocialDeletionErrorCode::forbidden, QString::fromUtf8(message));
}

} // namespace

// Makes a readable alias from the name plus the last five digits of the creation time, so that
// pages of the same name rarely collide. "Team  News!" at 1700000012345 becomes "team_news_", then
// "team_news", then "social_page_team_news_12345". The prefix is also what the directory search
// recognises pages by.
QString MatrixSocialService::socialPageAliasLocalpart(const QString& name, qint64 createdAtMs)
{
    // Each run of other characters becomes a single underscore, accented letters included, so a
    // name without any plain letter or digit ends up empty and takes the fixed word below.
    static const QRegularExpression outside(QStringLiteral("[^a-z0-9]+"));
    QString slug = name.toLower().replace(outside, QStringLiteral("_"));
    while (slug.startsWith(u'_'))
        slug.remove(0, 1);
    while (slug.endsWith(u'_'))
        slug.chop(1);
    if (slug.isEmpty())
        slug = QStringLiteral("orvex");
    return QStringLiteral("social_page_") + slug + u'_' + QString::number(createdAtMs % 100000);
}

// Puts the creator at 100, editors at 50 and everybody else at 0, then sets what each action
// needs. With "ADMINS_ONLY" and comments allowed, an ordinary member at 0 can comment and react
// but cannot post. Event types not listed need 50.
MatrixSocialService::Json MatrixSocialService::buildSocialPagePowerLevels(const std::string& creatorId,
                                                                          const QStringList& editorIds,
                                                                          const SocialPageConfig& config)
{
    Json users = {{creatorId, kOwnerLevel}};
    for (const QString& editor : trimmedIds(editorIds)) {
        // A creator who is also named as editor must be skipped, or his 100 would be overwritten
        // with 50.
        if (editor.toStdString() != creatorId)
            users[editor.toStdString()] = kEditorLevel;
    }
    return {{"users", users},
            {"users_default", 0},
            {"events",
             {{"app.social.post", config.postingMode == QLatin1String("ADMINS_ONLY") ? 50 : 0},
              {"app.social.comment", config.allowComments ? 0 : 50},
              {"m.reaction", 0},
              {"m.room.message", 100},
              {"m.room.name", 50},
              {"m.room.avatar", 50},
              {"m.room.topic", 50},
              {"app.social.page.config", 50},
              {"app.social.partition", 100}}},
            {"events_default", 50},
            {"state_default", 50},
            {"invite", config.visibilityMode == QLatin1String("PUBLIC") ? 0 : 50},
            {"kick", 50},
            {"ban", 50},
            {"redact", 50}};
}

// Throws when signed out or when the name is blank, before any request. An error from the creation
// itself also reaches the caller, and then nothing is recorded.
QCoro::Task<QString> MatrixSocialService::createSocialPage(SocialPageRequest request)
{
    auto* client = _client();
    const auto account = currentAccount();
    if (!client || !account)
        throw SocialDeletionException(SocialDeletionErrorCode::unauthenticated,
                                      QStringLiteral("Vui lòng đăng nhập để tạo Trang mới."));
    const QString name = request.name.trimmed();
    if (name.isEmpty())
        throw SocialDeletionException(SocialDeletionErrorCode::unknown, QStringLiteral("Tên Trang không được để trống."));
    const QString creator = QString::fromStdString(account->userId);
    QStringList invitees;
    // Members come first, then editors. Someone in both lists is invited once, and the creator is
    // left out because he is in the room from the start.
    for (const QString& id : trimmedIds(request.memberIds) + trimmedIds(request.editorIds)) {
        if (id != creator && !invitees.contains(id))
            invitees << id;
    }
    const bool isPublic = request.visibilityMode == QLatin1String("PUBLIC");
    const SocialPageConfig config{.category = request.category,
                                  .visibilityMode = request.visibilityMode,
                                  .postingMode = request.postingMode,
                                  .allowComments = request.allowComments,
                                  .isStandalonePage = true};
    const QString topic = request.topic.trimmed();
    const QDateTime now = QDateTime::currentDateTime();
    // An empty topic is replaced by the "[PAGE]" marker, by which the directory search can tell a
    // page; it strips the marker again before showing the topic.
    Json body = {{"preset", isPublic ? "public_chat" : "private_chat"},
                 {"visibility", isPublic ? "public" : "private"},
                 {"creation_content", {{"type", "app.social.page"}, {"m.federate", true}}},
                 {"name", name.toStdString()},
                 {"topic", topic.isEmpty() ? std::string("[PAGE]") : topic.toStdString()}};
    // Only a public page gets an alias, made from the same moment that goes into the partition's
    // created_at.
    if (isPublic)
        body["room_alias_name"] = socialPageAliasLocalpart(name, now.toMSecsSinceEpoch()).toStdString();
    body["invite"] = Json::array();
    for (const QString& id : invitees)
        body["invite"].push_back(id.toStdString());
    body["power_level_content_override"] = buildSocialPagePowerLevels(account->userId, request.editorIds, config);
    // Partition and config travel with the creation request, so the room never exists without them
    // and no follow-up request can fail in between.
    body["initial_state"] = Json::array(
        {{{"type", "app.social.partition"},
          {"state_key", ""},
          {"content", {{"partition", "page"}, {"owner", account->userId}, {"created_at", socialTimestampText(now)}}}},
         {{"type", "app.social.page.config"}, {"state_key", ""}, {"content", config.toJson()}}});
    const auto api = client->api();
    const std::string roomId = co_await api->createRoom(body);
    // The room exists by now, so its id is returned, but settings and record are skipped because
    // they would go to the other account.
    if (currentAccount() != account)
        co_return QString::fromStdString(roomId);
    client = _client();
    // Until the sync brings it, the store's room is the placeholder the silent settings need.
    const Room created(client->database(), roomId);
    co_await _applySilentSocialRoomSettings(created);
    Mutator mutator = withPageEntry(roomId, pageEntry(name, topic, config, "created_at"));
    co_await _mutateAccountData("app.social.pages", std::move(mutator));
    co_return QString::fromStdString(roomId);
}

// Works for pages and for group walls. It returns silently when signed out or when the room is
// unknown, and throws when the user's level is below 50. Failed sends are only logged, so a normal
// return does not prove that all changes arrived.
QCoro::Task<void> MatrixSocialService::updateSocialPageOrWallConfig(SocialPageSettings settings)
{
    auto* client = _client();
    const auto account = currentAccount();
    const std::string roomId = settings.roomId.trimmed().toStdString();
    const auto room = client && account ? client->getRoomById(roomId) : std::nullopt;
    if (!room)
        co_return;
    const QString id = QString::fromStdString(roomId);
    if (getMyPowerLevelInRoom(id) < kEditorLevel)
        throw pageRefusal("Chỉ Quản trị viên hoặc Biên tập viên mới có quyền thay đổi cài đặt Trang / Tường nhóm.");
    const SocialPageConfig current = getRoomSocialConfig(id);
    // The category is optional in the request, and cover and page flag are not part of it. These
    // must be carried over from the current config, since the event sent below replaces the old
    // content as a whole.
    const SocialPageConfig next{.category = settings.category.value_or(current.category),
                                .visibilityMode = settings.visibilityMode,
                                .postingMode = settings.postingMode,
                                .allowComments = settings.allowComments,
                                .coverUrl = current.coverUrl,
                                .isStandalonePage = current.isStandalonePage};
    const QString name = settings.name.trimmed();
    const QString topic = settings.topic.trimmed();
    // An empty name means "leave it", while an empty topic is a real change and clears the old
    // one.
    const bool renamed = !name.isEmpty() && name != QString::fromStdString(room->displayName());
    const bool newTopic = topic != QString::fromStdString(room->topic()).trimmed();
    const auto levels = room->state("m.room.power_levels");
    // Starts from a copy of the current levels: a state event replaces the previous content, so
    // sending only the two changed values would drop the user levels and everything else.
    Json powerLevels = levels && levels->content.is_object() ? levels->content : Json::object();
    // Reading a missing key with [] inserts null, which is no object and is replaced here, so the
    // two assignments below have somewhere to go.
    if (!powerLevels["events"].is_object())
        powerLevels["events"] = Json::object();
    powerLevels["events"]["app.social.post"] = next.postingMode == QLatin1String("ADMINS_ONLY") ? 50 : 0;
    powerLevels["events"]["app.social.comment"] = next.allowComments ? 0 : 50;
    struct StateStep {
        std::string type;
        Json content;
    };
    std::vector<StateStep> steps;
    if (renamed)
        steps.push_back({"m.room.name", {{"name", name.toStdString()}}});
    if (newTopic)
        steps.push_back({"m.room.topic", {{"topic", topic.toStdString()}}});
    steps.push_back({"app.social.page.config", next.toJson()});
    // Join rules are sent only when the visibility changes. "PUBLIC" opens the room, and any other
    // mode makes it invite only. Config and power levels, in contrast, are sent on every call.
    if (next.visibilityMode != current.visibilityMode)
        steps.push_back({"m.room.join_rules", {{"join_rule", next.visibilityMode == QLatin1String("PUBLIC") ? "public" : "invite"}}});
    steps.push_back({"m.room.power_levels", powerLevels});
    const auto api = client->api();
    const std::string emptyKey;
    // Each step on its own: what went through stays when a later one fails.
    for (const StateStep& step : steps) {
        try {
            co_await api->sendStateEvent(roomId, step.type, emptyKey, step.content);
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("updateSocialPageOrWallConfig ") + QString::fromStdString(step.type) +
                         QStringLiteral(" note: ") + QString::fromUtf8(error.what()));
        }
    }
    // Only standalone pages have an entry in the pages record; a group wall's config lives in its
    // room alone. The write is not awaited, so the caller may continue before it is done.
    if (current.isStandalonePage && currentAccount() == account)
        spawn(_mutateAccountData("app.social.pages", withPageEntry(roomId, pageEntry(name, topic, next, "updated_at"))));
}

// Gives one member a new level and leaves the others as they are. Unlike the config steps above, a
// failed send is not caught here and reaches the caller.
QCoro::Task<void> MatrixSocialService::setMemberSocialRole(QString roomId, QString userId, int powerLevel)
{
    auto* client = _client();
    const std::string id = roomId.trimmed().toStdString();
    const auto room = client && currentAccount() ? client->getRoomById(id) : std::nullopt;
    if (!room)
        co_return;
    if (getMyPowerLevelInRoom(QString::fromStdString(id)) < kOwnerLevel)
        throw pageRefusal("Chỉ Chủ trang / Trưởng nhóm mới có quyền bổ nhiệm Biên tập viên / Phó nhóm.");
    const auto levels = room->state("m.room.power_levels");
    // The full current content is copied and sent back with one user changed, because the new
    // event replaces the old one entirely.
    Json powerLevels = levels && levels->content.is_object() ? levels->content : Json::object();
    if (!powerLevels["users"].is_object())
        powerLevels["users"] = Json::object();
    powerLevels["users"][userId.trimmed().toStdString()] = powerLevel;
    const auto api = client->api();
    const std::string type = "m.room.power_levels";
    const std::string emptyKey;
    co_await api->sendStateEvent(id, type, emptyKey, powerLevels);
}

// Returns how many invitations went through, not how many were asked for. Of four ids, one being
// the user's own and one refused, the result is 2. An unknown room gives 0.
QCoro::Task<int> MatrixSocialService::inviteMembersToSocialRoom(QString roomId, QStringList userIds)
{
    auto* client = _client();
    const std::string id = roomId.trimmed().toStdString();
    if (!client || !client->getRoomById(id))
        co_return 0;
    // With no user id known this is empty and matches nobody, since trimmedIds has already removed
    // empty entries.
    const QString own = MatrixService::instance().userId().value_or(QString());
    const auto api = client->api();
    int invited = 0;
    for (const QString& userId : trimmedIds(userIds)) {
        if (userId == own)
            continue;
        // The try sits inside the loop so that one refused invitation does not keep the remaining
        // people from being invited.
        try {
            const std::string invitee = userId.toStdString();
            co_await api->invite(id, invitee);
            ++invited;
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("inviteMembersToSocialRoom note for ") + userId + QStringLiteral(": ") +
                         QString::fromUtf8(error.what()));
        }
    }
    co_return invited;
}

// Has the member list loaded first, so that the lookup after it can see more than the store held
// before. Without a client the lookup still runs on its own.
QCoro::Task<QList<MatrixProfile>> MatrixSocialService::loadGroupRoomMembers(QString roomId, bool includeSelf)
{
    const QString id = roomId.trimmed();
    auto* client = _client();
    if (client && !id.isEmpty())
        co_await loadRoomMembersQuietly(client, id.toStdString());
    co_return getGroupRoomMembers(id, includeSelf);
}

} // namespace tessaly::core
