/*
 * Answers the composer pickers' questions by forwarding each one either to the feed sheets'
 * gateway held as a member or to the social service singleton. Callers go through instance(),
 * which picks between an installed replacement and the real gateway on every call.
 */
#include "features/social/widgets/composer_picker_gateway.h"

#include "core/social/matrix_social_service.h"

namespace tessaly::features::social {
namespace {

// Not owned: whoever installs a gateway keeps it alive and sets null again before destroying it.
ComposerPickerGateway* installedPickerGateway = nullptr;

core::MatrixSocialService& social() { return core::MatrixSocialService::instance(); }

} // namespace

ComposerPickerGateway& ComposerPickerGateway::instance()
{
    // Built on the first call, even while a replacement is installed, and kept until the program
    // ends.
    static ServiceComposerPickerGateway services;
    return installedPickerGateway ? *installedPickerGateway : services;
}

void ComposerPickerGateway::setInstance(ComposerPickerGateway* gateway) { installedPickerGateway = gateway; }

QString ServiceComposerPickerGateway::currentUserId() { return sheets_.currentUserId(); }

std::vector<core::SocialPageSummary> ServiceComposerPickerGateway::joinedPages() { return sheets_.joinedPages(QString()); }

std::vector<DirectoryGroup> ServiceComposerPickerGateway::joinedGroups() { return sheets_.joinedGroups(QString()); }

bool ServiceComposerPickerGateway::canPostToWall(const QString& roomId)
{
    return core::MatrixSocialService::canUserPostToSocialWall(roomId);
}

QList<core::MatrixProfile> ServiceComposerPickerGateway::knownColleagues(const std::optional<QString>& prioritizeRoomId,
                                                                         const QString& query, bool onlyFromRoom)
{
    // The service takes the flag first, the reverse of this method's order.
    return social().getKnownColleagues(onlyFromRoom, prioritizeRoomId, query);
}

QCoro::Task<QList<core::MatrixProfile>> ServiceComposerPickerGateway::groupMembers(QString roomId)
{
    // The id is taken by value, so it lives in the coroutine's own frame and outlasts the caller's
    // string while the load is suspended.
    co_return co_await social().loadGroupRoomMembers(std::move(roomId), false);
}

QCoro::Task<QList<core::MatrixProfile>> ServiceComposerPickerGateway::searchUsers(QString query)
{
    co_return co_await sheets_.searchUsers(std::move(query));
}

QString ServiceComposerPickerGateway::displayName(const QString& userId) { return social().resolveUserDisplayName(userId); }

} // namespace tessaly::features::social
