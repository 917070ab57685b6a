/*
 * Builds the route group for the home screen, rooms, group tools and calls. Room paths go through
 * a page function that picks the screen from the view size and the navigation extra, while most
 * other entries name a fixed screen. The paths call a room "chatId" or "groupId" where several
 * screens expect "roomId", so the entries carry the mapping between the two names.
 */
#include "app/routes/app_routes.h"
#include "app/routes/room_open_mode.h"
#include "app/routes/route_pages.h"
#include "core/utils/desktop_layout.h"

namespace tessaly::app::routes {
namespace {

using namespace Qt::StringLiterals;

// The sample peer of the demonstration call layout.
const QString kSampleCallPeer = u"Nguyễn Minh Anh"_s;

// Room pages arrive without a transition; the home screen's desktop frame
// opens the room itself, ignoring how it was asked to open.
Page roomPage(const RouterState& state, const ViewContext& context)
{
    const QString roomId = state.pathParameter(u"chatId"_s);
    Page page;
    // The size is tested before the extra, so a pending room on a desktop-sized view gets
    // HomeScreen and not the shell. On a smaller view an extra of another type, or none, compares
    // unequal to pending and leads to the ordinary chat screen.
    if (core::usesDesktopLayout(context.size.width(), context.size.height()))
        page = screenPage(state, u"HomeScreen"_s, {{u"initialRoomId"_s, roomId}});
    else if (extraAs<RoomOpenMode>(state.extra) == RoomOpenMode::pending)
        page = screenPage(state, u"PendingRoomShell"_s, {{u"roomId"_s, roomId}});
    else
        page = screenPage(state, u"ChatDetailScreen"_s, {{u"roomId"_s, roomId}, {u"isEmbedded"_s, false}});
    // Set after the branches so that it covers whichever page came back, including the error or
    // unavailable page that screenPage() may return.
    page.animated = false;
    return page;
}

// Serves both spellings of the pinned path. The path given here has to contain ":chatId", since
// that is the parameter read for the screen's "roomId".
Route pinnedRoute(QString path, QString name)
{
    return screenRoute(
        std::move(path), u"PinnedMessagesScreen"_s,
        {.name = std::move(name), .parameters = {{u"initialTab"_s, 0}}, .fromPath = {{u"roomId"_s, u"chatId"_s}}});
}

// The message id travels in the path and its room in the query ("roomId");
// without the room the screen says it has nothing to forward.
Page forwardPage(const RouterState& state, const ViewContext&)
{
    QVariantMap parameters{{u"messageId"_s, state.pathParameter(u"messageId"_s)}};
    // Without the query parameter the key is absent from the map, not set to an empty string.
    insertIfPresent(parameters, u"sourceRoomId"_s, state.queryParameter(u"roomId"_s));
    return screenPage(state, u"ForwardMessageScreen"_s, parameters);
}

} // namespace

RouteList chatRoutes()
{
    // "/chats/42" and "/chat/42" both reach roomPage() with the chatId "42"; the two entries keep
    // different route names. For entries made with screenRoute(), a path parameter reaches the
    // screen only when fromPath lists it, as the pair of screen parameter and path parameter.
    return {
        screenRoute(u"/"_s, u"HomeScreen"_s, {.name = u"home"_s}),
        screenRoute(u"/chat"_s, u"HomeScreen"_s, {.name = u"chat"_s}),
        builderRoute(u"/chats/:chatId"_s, u"chat-detail"_s, roomPage),
        builderRoute(u"/chat/:chatId"_s, u"chat-detail-alias"_s, roomPage),
        pinnedRoute(u"/chat/:chatId/pinned"_s, u"chat-pinned-messages"_s),
        pinnedRoute(u"/chats/:chatId/pinned"_s, u"chats-pinned-messages-alias"_s),
        screenRoute(u"/chat/:chatId/voice-message"_s, u"VoiceMessageScreen"_s,
                    {.fromPath = {{u"roomId"_s, u"chatId"_s}}}),
        redirectRoute(u"/voice-message"_s, u"/chat"_s),
        screenRoute(u"/chat/:chatId/recalled"_s, u"RecalledMessagesScreen"_s),
        screenRoute(u"/create-group"_s, u"CreateGroupScreen"_s, {.name = u"create-group"_s, .rail = Rail{}}),
        screenRoute(u"/groups/:groupId"_s, u"GroupInfoScreen"_s,
                    {.name = u"group-info"_s, .rail = Rail{}, .fromPath = {{u"roomId"_s, u"groupId"_s}}}),
        screenRoute(u"/group/:groupId/manage"_s, u"GroupManagementScreen"_s),
        screenRoute(u"/group/:groupId/poll"_s, u"GroupPollScreen"_s),
        screenRoute(u"/group/:groupId/media"_s, u"GroupMediaAlbumScreen"_s, {.fromPath = {{u"groupId"_s, u"groupId"_s}}}),
        screenRoute(u"/tasks"_s, u"TasksDashboardScreen"_s, {.rail = Rail{}}),
        builderRoute(u"/forward-message/:messageId"_s, {}, forwardPage),
        screenRoute(u"/media-picker"_s, u"MediaPickerScreen"_s),
        screenRoute(u"/sticker-picker"_s, u"StickerPickerScreen"_s),
        screenRoute(u"/share-location"_s, u"ShareLocationScreen"_s),
        screenRoute(u"/cloud"_s, u"MyCloudScreen"_s, {.name = u"cloud"_s}),
        screenRoute(u"/calls/active"_s, u"CallScreen"_s,
                    {.parameters = {{u"isVideo"_s, true}, {u"peerName"_s, kSampleCallPeer}}}),
        screenRoute(u"/calls/history"_s, u"CallHistoryScreen"_s),
    };
}

} // namespace tessaly::app::routes
