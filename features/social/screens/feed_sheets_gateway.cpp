/*
 * Forwards the requests of the feed's sheets to the Matrix service, the social service and the
 * feed's notifier, and holds the process-wide choice of gateway. Callers reach it through
 * instance(), which gives the installed replacement or else the gateway over the real services.
 * Plain lookups return their result directly, while searches, uploads and changes are coroutines
 * whose failure surfaces where the task is awaited.
 */
#include "features/social/screens/feed_sheets_gateway.h"

#include "core/social/feed/feed_notifier.h"
#include "core/social/matrix_social_service.h"
#include "core/utils/json_fields.h"
#include "platform/matrix/matrix_client.h"
#include "platform/state/view_providers.h"

#include <stdexcept>

namespace tessaly::features::social {
namespace {

// Not owned: whoever installs a gateway keeps it alive until another one, or null, is set.
FeedSheetsGateway* installed = nullptr;

core::MatrixSocialService& socialService() { return core::MatrixSocialService::instance(); }

} // namespace

FeedSheetsGateway& FeedSheetsGateway::instance()
{
    // Built on the first call and kept for the process. The choice is made anew on each call, so a
    // reference taken earlier does not follow a later setInstance.
    static ServiceFeedSheetsGateway services;
    return installed ? *installed : services;
}

void FeedSheetsGateway::setInstance(FeedSheetsGateway* gateway) { installed = gateway; }

// Empty both without a client and with a client that has no user id, so one check covers both.
QString ServiceFeedSheetsGateway::currentUserId()
{
    const platform::matrix::MatrixClient* client = core::MatrixService::instance().clientOrNull();
    return client ? QString::fromStdString(client->userId().value_or(std::string())) : QString();
}

QList<core::MatrixProfile> ServiceFeedSheetsGateway::knownColleagues(const QString& query)
{
    return socialService().getKnownColleagues(false, std::nullopt, query);
}

std::vector<core::SocialPageSummary> ServiceFeedSheetsGateway::joinedPages(const QString& query)
{
    return socialService().getJoinedSocialPages(query);
}

std::vector<DirectoryGroup> ServiceFeedSheetsGateway::joinedGroups(const QString& query)
{
    std::vector<DirectoryGroup> groups;
    for (const platform::matrix::Room& room : socialService().getJoinedGroupRooms(query)) {
        // A room without an avatar event gives an empty URI, and a URI with no HTTP form leaves
        // avatarUrl empty; the group is listed either way.
        const auto avatar = room.state("m.room.avatar");
        const QString avatarUri = avatar ? core::json_fields::textOf(avatar->content, "url") : QString();
        // memberCount is 0 also when the summary carries no joined count, so 0 does not prove an
        // empty room.
        groups.push_back({.roomId = QString::fromStdString(room.id()),
                          .name = QString::fromStdString(room.displayName()),
                          .avatarUrl = core::MatrixService::instance()
                                           .mxcToNullableHttpUrl(avatarUri)
                                           .value_or(QString()),
                          .memberCount = int(room.summary().joinedMemberCount.value_or(0))});
    }
    return groups;
}

// The text is taken by value because the coroutine can outlive the caller's string; the other
// tasks here do the same.
QCoro::Task<std::vector<core::SocialPageSummary>> ServiceFeedSheetsGateway::discoverPages(QString text)
{
    co_return co_await socialService().discoverPublicSocialPages(std::move(text));
}

QCoro::Task<QList<core::MatrixProfile>> ServiceFeedSheetsGateway::searchUsers(QString text)
{
    co_return co_await core::MatrixService::instance().searchUsers(std::move(text));
}

QCoro::Task<bool> ServiceFeedSheetsGateway::followOrJoinPage(QString roomId)
{
    co_return co_await socialService().followOrJoinSocialPage(std::move(roomId));
}

QCoro::Task<QString> ServiceFeedSheetsGateway::createPage(core::SocialPageRequest request)
{
    co_return co_await socialService().createSocialPage(std::move(request));
}

QCoro::Task<QString> ServiceFeedSheetsGateway::uploadFile(QByteArray bytes, QString fileName)
{
    co_return co_await core::MatrixService::instance().uploadFile(std::move(bytes), std::move(fileName));
}

QString ServiceFeedSheetsGateway::downloadUrl(const QString& mxcUri)
{
    return core::MatrixService::instance().mxcToHttpUrl(mxcUri);
}

QCoro::Task<void> ServiceFeedSheetsGateway::createStory(std::optional<QString> caption, QString mediaUrl)
{
    // Looked up at call time, as the container may not be set yet. The throw happens inside the
    // coroutine, so the caller meets it on awaiting the task, not on the call.
    platform::ProviderContainer* providers = platform::viewProviders();
    if (!providers)
        throw std::runtime_error("the feed is not ready");
    co_await providers->read(core::feedProvider).createStory(std::move(caption), std::move(mediaUrl));
}

} // namespace tessaly::features::social
