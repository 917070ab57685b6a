/*
 * Lists, finds, joins and leaves social pages. Summaries of rooms in the store come from live room
 * state, with the account data record as fallback, and the directory search adds public pages the
 * user has not joined. Both listings pass the same text filter, which also looks at the category's
 * display label. Joining and leaving report success as a bool and log request errors, and the
 * company feed is switched by a saved preference.
 */
#include "core/matrix/matrix_service.h"
#include "core/social/rooms/matrix_social_account_json.h"
#include "core/social/matrix_social_service.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"

#include <algorithm>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::Room;

const QString kPageFallbackName = QStringLiteral("Trang thông tin");

// Turns blank text into nullopt, so that "no topic" and "no avatar" have a single form.
std::optional<QString> presentText(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Gives empty text for a missing key, a non-text value or something that is no object, so
// directory rows of unexpected shape do not throw here.
QString jsonText(const Json& object, const char* key)
{
    const Json value = object.is_object() ? object.value(key, Json()) : Json();
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// The label is searched as the user sees it, not the stored key: "dự án" finds pages of category
// "PROJECT". A blank query lets everything through.
bool matchesPageQuery(const SocialPageSummary& page, const QString& query)
{
    const QString wanted = query.trimmed().toLower();
    if (wanted.isEmpty())
        return true;
    return page.name.toLower().contains(wanted) || page.topic.value_or(QString()).toLower().contains(wanted) ||
           MatrixSocialService::socialPageCategoryLabel(page.config.category).toLower().contains(wanted);
}

// Pages the user helps run come first, then the rest, both by name without regard to case. A
// joined "Zeta" at level 50 goes before "Alpha" at level 0. Equal names keep their earlier order.
void sortPages(std::vector<SocialPageSummary>& pages)
{
    std::stable_sort(pages.begin(), pages.end(), [](const SocialPageSummary& a, const SocialPageSummary& b) {
        const bool aAdmin = a.isJoined && a.myPowerLevel >= 50;
        const bool bAdmin = b.isJoined && b.myPowerLevel >= 50;
        if (aAdmin != bAdmin)
            return aAdmin;
        return a.name.toLower() < b.name.toLower();
    });
}

// A directory row that is a page: its alias, its topic marker or its room type says so.
bool isDirectoryPage(const Json& row)
{
    // One sign is enough. The alias prefix and the "[PAGE]" topic are what createSocialPage writes
    // for public pages and for pages without a topic; the room type comes from its creation
    // content.
    return jsonText(row, "canonical_alias").toLower().startsWith(QLatin1String("#social_page_")) ||
           jsonText(row, "topic").contains(QLatin1String("[PAGE]")) ||
           row.value("room_type", Json()) == "app.social.page";
}

} // namespace

QString MatrixSocialService::socialPageCategoryLabel(const QString& category)
{
    if (category == QLatin1String("COMPANY"))
        return QStringLiteral("🏢 Công ty / Phòng ban");
    if (category == QLatin1String("ANNOUNCEMENT"))
        return QStringLiteral("📢 Kênh Thông báo");
    if (category == QLatin1String("PROJECT"))
        return QStringLiteral("🎯 Dự án / Đội nhóm");
    // Any category without a label of its own ends here, including an empty one.
    return QStringLiteral("💡 Cộng đồng & Chia sẻ");
}

// Returns nullopt only for a blank id, or when neither the store nor the pages record knows the
// room. It does not check that a room in the store really is a page; getJoinedSocialPages does
// that before calling.
std::optional<SocialPageSummary> MatrixSocialService::getSocialPageSummary(const QString& roomId)
{
    const QString id = roomId.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    auto* client = _client();
    const auto room = client ? client->getRoomById(id.toStdString()) : std::nullopt;
    SocialPageSummary summary;
    summary.roomId = id;
    summary.config = getRoomSocialConfig(id);
    if (room) {
        summary.name = QString::fromStdString(room->displayName());
        summary.topic = presentText(QString::fromStdString(room->topic()));
        const auto avatar = room->state("m.room.avatar");
        const QString avatarUri = avatar ? jsonText(avatar->content, "url") : QString();
        summary.avatarUrl = avatarUri.isEmpty() ? std::nullopt : MatrixService::instance().mxcToNullableHttpUrl(avatarUri);
        const int joined = int(room->summary().joinedMemberCount.value_or(0));
        const int known = int(getGroupRoomMembers(id).size());
        // The summary count can be missing and the known members can be fewer than the real ones,
        // so the larger is taken and never less than 1. A missing count with 3 known members gives
        // 3.
        summary.memberCount = std::max({joined, known, 1});
        summary.isJoined = room->membership() == "join";
        summary.myPowerLevel = getMyPowerLevelInRoom(id);
        return summary;
    }
    // The room is not in the store, so the saved entry has to do. Membership and own level keep
    // their defaults, because the record does not hold them.
    const Json pages = socialAccountValue("app.social.pages", "pages");
    const Json entry = pages.is_object() ? pages.value(id.toStdString(), Json()) : Json();
    if (!entry.is_object())
        return std::nullopt;
    // The fallback name is used only if the key is absent; a stored empty name stays empty.
    summary.name = entry.contains("name") ? jsonText(entry, "name") : kPageFallbackName;
    summary.topic = entry.contains("topic") ? std::optional<QString>(jsonText(entry, "topic")) : std::nullopt;
    summary.avatarUrl = entry.contains("avatar_url") ? std::optional<QString>(jsonText(entry, "avatar_url")) : std::nullopt;
    summary.memberCount = 1;
    return summary;
}

std::vector<SocialPageSummary> MatrixSocialService::getJoinedSocialPages(const QString& query)
{
    std::vector<SocialPageSummary> pages;
    auto* client = _client();
    if (!client)
        return pages;
    QSet<QString> seen;
    for (const Room& room : client->rooms()) {
        const QString id = QString::fromStdString(room.id());
        // Rooms the user was merely invited to or has left are not listed.
        if (room.membership() != "join" || !isSocialPageRoom(room) || seen.contains(id))
            continue;
        seen.insert(id);
        if (auto summary = getSocialPageSummary(id))
            pages.push_back(std::move(*summary));
    }
    sortPages(pages);
    // Filtering after sorting keeps the order, as erase_if does not move the remaining pages
    // around.
    std::erase_if(pages, [&](const SocialPageSummary& page) { return !matchesPageQuery(page, query); });
    return pages;
}

// Starts with the joined pages and appends matching directory rows in the server's order, without
// sorting them again. If the request fails, the joined pages are still returned.
QCoro::Task<std::vector<SocialPageSummary>> MatrixSocialService::discoverPublicSocialPages(QString searchText)
{
    auto* client = _client();
    if (!client)
        co_return std::vector<SocialPageSummary>{};
    std::vector<SocialPageSummary> pages = getJoinedSocialPages();
    QSet<QString> listed;
    for (const SocialPageSummary& page : pages)
        listed.insert(page.roomId);
    const QString term = searchText.trimmed();
    const QString userId = MatrixService::instance().userId().value_or(QString());
    try {
        const auto api = client->api();
        const std::string searchTerm = term.toStdString();
        const Json answer = co_await api->publicRooms(searchTerm);
        client = _client();
        const Json chunk = answer.is_object() ? answer.value("chunk", Json::array()) : Json::array();
        for (const Json& row : chunk.is_array() ? chunk : Json::array()) {
            const QString id = jsonText(row, "room_id");
            // The id test must come first: a row that is no object yields an empty id and is
            // skipped before isDirectoryPage calls value() on it, which would throw. The listed
            // check keeps joined pages from showing up twice.
            if (id.isEmpty() || !isDirectoryPage(row) || listed.contains(id))
                continue;
            listed.insert(id);
            SocialPageSummary page;
            page.roomId = id;
            page.name = presentText(jsonText(row, "name")).value_or(kPageFallbackName);
            // A topic made of the marker alone becomes empty and so counts as no topic.
            page.topic = presentText(jsonText(row, "topic").remove(QStringLiteral("[PAGE]")));
            const QString avatar = jsonText(row, "avatar_url");
            page.avatarUrl = avatar.isEmpty() ? std::nullopt
                                              : presentText(MatrixService::instance().mxcToHttpUrl(avatar));
            // A missing count gives 0, but one of another type throws. That ends the loop, and the
            // rows added so far are kept.
            page.memberCount = row.value("num_joined_members", 0);
            const auto room = client ? client->getRoomById(id.toStdString()) : std::nullopt;
            page.isJoined = room && room->membership() == "join";
            page.myPowerLevel = userId.isEmpty() ? 0 : getUserPowerLevelInRoom(id, userId);
            // The config is not read from the row, so every directory page gets these fixed
            // values. They also feed the filter below: a search for "công ty" matches all of them
            // through the label of "COMPANY".
            page.config = {.category = QStringLiteral("COMPANY"),
                           .visibilityMode = QStringLiteral("PUBLIC"),
                           .postingMode = QStringLiteral("ADMINS_ONLY"),
                           .allowComments = true,
                           .isStandalonePage = true};
            pages.push_back(std::move(page));
        }
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("discoverPublicSocialPages note: ") + QString::fromUtf8(error.what()));
    }
    // The server filtered only its own rows. The joined pages were fetched without a query and are
    // narrowed here.
    std::erase_if(pages, [&](const SocialPageSummary& page) { return !matchesPageQuery(page, term); });
    co_return pages;
}

// True means the join went through, even if the room has not reached the store yet and its silent
// settings were skipped.
QCoro::Task<bool> MatrixSocialService::followOrJoinSocialPage(QString roomId)
{
    auto* client = _client();
    const std::string id = roomId.trimmed().toStdString();
    if (!client || id.empty())
        co_return false;
    try {
        const auto api = client->api();
        co_await api->join(id);
        client = _client();
        const auto room = client ? client->getRoomById(id) : std::nullopt;
        if (room)
            co_await _applySilentSocialRoomSettings(*room);
        co_return true;
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("followOrJoinSocialPage note: ") + QString::fromUtf8(error.what()));
        co_return false;
    }
}

QCoro::Task<bool> MatrixSocialService::leaveSocialPage(QString roomId)
{
    auto* client = _client();
    const std::string id = roomId.trimmed().toStdString();
    if (!client || id.empty())
        co_return false;
    // A room the store does not know counts as already left, so the call succeeds without a
    // request.
    if (!client->getRoomById(id))
        co_return true;
    try {
        const auto api = client->api();
        co_await api->leave(id);
        co_return true;
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("leaveSocialPage note: ") + QString::fromUtf8(error.what()));
        co_return false;
    }
}

// The preference is saved only after the user's own public room is available, so the flag is not
// set when that step fails.
QCoro::Task<bool> MatrixSocialService::joinPublicCompanyFeed()
{
    try {
        const std::optional<std::string> wall = co_await ensureMySocialRoom(true, QStringLiteral("public"));
        if (!wall)
            co_return false;
        co_await savePreference(QStringLiteral("is_public_feed_joined"), true);
        co_return true;
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("joinPublicCompanyFeed note: ") + QString::fromUtf8(error.what()));
        co_return false;
    }
}

// Only clears the preference; no room is left. An error while saving is not caught here, unlike in
// the join.
QCoro::Task<bool> MatrixSocialService::leavePublicCompanyFeed()
{
    co_await savePreference(QStringLiteral("is_public_feed_joined"), false);
    co_return true;
}

} // namespace tessaly::core
