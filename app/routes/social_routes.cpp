/*
 * Builds the route group for the feed, posts, social notifications, profiles and group walls.
 * Simple entries take their ids from the path through postRoute() or socialProfileRoute(). The
 * page functions handle what those cannot: optional query parameters and navigation extras, whose
 * type is checked or converted before use. An extra that does not fit leads to a default or a
 * missing parameter, so such a page can also be opened from its path alone.
 */
#include "app/routes/app_routes.h"
#include "app/routes/route_pages.h"
#include "core/veska/post_dto.h"

#include <algorithm>

namespace tessaly::app::routes {
namespace {

using namespace Qt::StringLiterals;

// Shared by the routes that highlight the feed section; passing it, or leaving it out, is what
// decides whether such a screen gets the rail wrapper.
const Rail kFeedRail{WebNavSection::feed};

// For screens that need the post's id and otherwise fixed parameters. The path must contain
// ":postId", because that name is read from it when the page is built.
Route postRoute(QString path, QString screen, QVariantMap parameters = {}, std::optional<Rail> rail = std::nullopt)
{
    return screenRoute(std::move(path), std::move(screen),
                       {.rail = std::move(rail), .parameters = std::move(parameters),
                        .fromPath = {{u"postId"_s, u"postId"_s}}});
}

Page postDetailPage(const RouterState& state, const ViewContext&)
{
    QVariantMap parameters{{u"postId"_s, state.pathParameter(u"postId"_s)}};
    // Both values are optional. "/posts/7?commentId=3" gives the screen a postId of "7" and a
    // commentId of "3", and no roomId key.
    insertIfPresent(parameters, u"commentId"_s, state.queryParameter(u"commentId"_s));
    insertIfPresent(parameters, u"roomId"_s, state.queryParameter(u"roomId"_s));
    return screenPage(state, u"PostDetailScreen"_s, parameters, kFeedRail);
}

Page postLikesPage(const RouterState& state, const ViewContext&)
{
    QVariantMap parameters{{u"postId"_s, state.pathParameter(u"postId"_s)}};
    // The type is checked first, then the extra is handed over as the QVariant it already is. With
    // any other extra the screen has just the id to work from.
    if (extraAs<core::PostDto>(state.extra))
        parameters.insert(u"post"_s, state.extra);
    return screenPage(state, u"PostLikesScreen"_s, parameters, kFeedRail);
}

// From the first item, or from the tile the card's extra names.
Page postMediaPage(const RouterState& state, const ViewContext&)
{
    // The type must be exactly int: a string "3" would convert, but it counts as no index here and
    // gives 0. Negative values are raised to 0 below, so -2 opens the first item. No upper limit
    // is applied, since the number of items is not known here.
    const int index = state.extra.metaType() == QMetaType::fromType<int>() ? state.extra.toInt() : 0;
    return screenPage(state, u"PostMediaViewerScreen"_s,
                      {{u"postId"_s, state.pathParameter(u"postId"_s)}, {u"initialIndex"_s, std::max(0, index)}});
}

Page postNotificationPage(const RouterState& state, const ViewContext&)
{
    QVariantMap parameters{{u"postId"_s, state.pathParameter(u"postId"_s)}};
    insertIfPresent(parameters, u"commentId"_s, state.queryParameter(u"commentId"_s));
    return screenPage(state, u"PostNotificationScreen"_s, parameters, kFeedRail);
}

// A wall beside the rail's active section; its name and picture as the opener knew them.
Page groupWallPage(const RouterState& state, const ViewContext&)
{
    // Only the exact text "1" counts as opened from a chat; "true" or a missing parameter gives
    // false.
    QVariantMap parameters{{u"wallRoomId"_s, state.pathParameter(u"roomId"_s)},
                           {u"openedFromChat"_s, state.queryParameter(u"fromChat"_s) == u"1"_s}};
    insertIfPresent(parameters, u"wallName"_s, state.queryParameter(u"name"_s));
    insertIfPresent(parameters, u"wallAvatarUrl"_s, state.queryParameter(u"avatar"_s));
    return screenPage(state, u"GroupSocialFeedScreen"_s, parameters, Rail{});
}

// The composer starts on the quick composer's action ("photo", "feeling", …) when one is given.
Page createPostPage(const RouterState& state, const ViewContext&)
{
    // The lists are passed explicitly as empty, so opening this route never prefills files or
    // mentions; the action is the one value that the location can set.
    QVariantMap parameters{{u"isDialog"_s, false}, {u"initialFiles"_s, QVariantList()}, {u"initialMentions"_s, QVariantList()}};
    insertIfPresent(parameters, u"initialAction"_s, state.queryParameter(u"initialAction"_s));
    return screenPage(state, u"CreatePostScreen"_s, parameters, kFeedRail);
}

// The opener's extra names what is tagged already and the group wall.
Page tagUsersPage(const RouterState& state, const ViewContext&)
{
    // An extra that cannot be converted to a map gives an empty one. The selection is then an
    // empty list and no group is passed.
    const QVariantMap request = state.extra.toMap();
    QVariantMap parameters{{u"initialSelectedUsers"_s, request.value(u"initialSelectedUsers"_s).toList()}};
    // Trimming makes a blank id count as none, so the key is set only for text that remains.
    if (const QString group = request.value(u"groupRoomId"_s).toString().trimmed(); !group.isEmpty())
        parameters.insert(u"groupRoomId"_s, group);
    return screenPage(state, u"TagUsersScreen"_s, parameters, kFeedRail);
}

Route socialProfileRoute(QString path)
{
    // Serves "/user/:userId" and "/social-profile/:userId" alike; a path passed here must contain
    // ":userId".
    return screenRoute(std::move(path), u"SocialProfileScreen"_s,
                       {.rail = kFeedRail, .fromPath = {{u"userId"_s, u"userId"_s}}});
}

} // namespace

RouteList socialRoutes()
{
    // The empty braces passed to postRoute() stand for no fixed parameters and are there to reach
    // the rail argument. Entries without kFeedRail, such as the share page, are shown without the
    // wrapper.
    return {
        screenRoute(u"/feed"_s, u"FeedScreen"_s, {.name = u"feed"_s, .rail = kFeedRail}),
        builderRoute(u"/create-post"_s, {}, createPostPage),
        builderRoute(u"/posts/:postId"_s, {}, postDetailPage),
        postRoute(u"/post/:postId/comments"_s, u"PostCommentsScreen"_s, {}, kFeedRail),
        postRoute(u"/post/:postId/share"_s, u"SharePostScreen"_s),
        builderRoute(u"/post/:postId/likes"_s, {}, postLikesPage),
        postRoute(u"/post/:postId/edit"_s, u"EditPostScreen"_s, {{u"isDialog"_s, false}}, kFeedRail),
        postRoute(u"/post/:postId/report"_s, u"ReportPostScreen"_s, {}, kFeedRail),
        builderRoute(u"/post/:postId/media"_s, {}, postMediaPage),
        // The opener deletes on the page's answer; the id is not passed on.
        screenRoute(u"/post/:postId/delete"_s, u"DeletePostScreen"_s),
        screenRoute(u"/saved-posts"_s, u"SavedPostsScreen"_s, {.rail = kFeedRail}),
        screenRoute(u"/post-privacy"_s, u"PostPrivacyScreen"_s),
        builderRoute(u"/tag-users"_s, {}, tagUsersPage),
        screenRoute(u"/create-survey"_s, u"CreateSurveyScreen"_s, {.rail = kFeedRail}),
        screenRoute(u"/create-event"_s, u"CreateEventScreen"_s, {.rail = kFeedRail}),
        screenRoute(u"/notifications/social"_s, u"SocialNotificationsScreen"_s, {.rail = kFeedRail}),
        builderRoute(u"/notifications/post/:postId"_s, {}, postNotificationPage),
        screenRoute(u"/notifications/system"_s, u"SystemNotificationsScreen"_s),
        socialProfileRoute(u"/user/:userId"_s),
        socialProfileRoute(u"/social-profile/:userId"_s),
        builderRoute(u"/group-wall/:roomId"_s, u"group-wall"_s, groupWallPage),
    };
}

} // namespace tessaly::app::routes
