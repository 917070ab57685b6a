/*
 * Builds the route group for contacts, discovery, media viewing and the user's own profile. Nearly
 * all entries name a fixed screen; the link preview has a page function because its address comes
 * from the query, which screenRoute() does not read. The profile screen serves two paths and is
 * told by flags which one it was opened from.
 */
#include "app/routes/app_routes.h"
#include "app/routes/route_pages.h"

namespace tessaly::app::routes {
namespace {

using namespace Qt::StringLiterals;

Page linkPreviewPage(const RouterState& state, const ViewContext&)
{
    // A missing "url" still sets the property, to an empty string.
    return screenPage(state, u"LinkPreviewScreen"_s, {{u"url"_s, state.queryParameter(u"url"_s).value_or(QString())}});
}

QVariantMap profileFlags(bool inSettings)
{
    // Both flags move together: "/profile" passes false for the two of them, "/settings/profile"
    // passes true.
    return {{u"embeddedInSettings"_s, inSettings}, {u"standalonePage"_s, inSettings}};
}

} // namespace

RouteList peopleRoutes()
{
    // Leaving rail out and giving Rail{} differ: "/friends" has no rail wrapper at all, while
    // "/qr-code" sits inside the wrapper with no section of its own to highlight.
    return {
        screenRoute(u"/contacts"_s, u"ContactsScreen"_s,
                    {.name = u"contacts"_s, .rail = Rail{WebNavSection::contacts}}),
        screenRoute(u"/contact-detail/:id"_s, u"ContactDetailScreen"_s, {.fromPath = {{u"userId"_s, u"id"_s}}}),
        screenRoute(u"/friends"_s, u"FriendListScreen"_s),
        screenRoute(u"/friend-requests"_s, u"FriendRequestsScreen"_s),
        screenRoute(u"/add-friend"_s, u"AddFriendScreen"_s),
        screenRoute(u"/blocked-users"_s, u"BlockListScreen"_s),

        screenRoute(u"/discover"_s, u"DiscoverScreen"_s,
                    {.name = u"discover"_s, .rail = Rail{WebNavSection::discover}}),
        screenRoute(u"/global-search"_s, u"GlobalSearchScreen"_s),
        screenRoute(u"/filter"_s, u"FilterScreen"_s),
        screenRoute(u"/media/view"_s, u"MediaViewerScreen"_s),
        screenRoute(u"/media/share"_s, u"MediaShareScreen"_s),
        builderRoute(u"/link-preview"_s, {}, linkPreviewPage),

        screenRoute(u"/profile"_s, u"ProfileScreen"_s,
                    {.name = u"profile"_s, .rail = Rail{WebNavSection::profile}, .parameters = profileFlags(false)}),
        screenRoute(u"/settings/profile"_s, u"ProfileScreen"_s,
                    {.rail = Rail{WebNavSection::settings}, .parameters = profileFlags(true)}),
        screenRoute(u"/qr-code"_s, u"QrCodeProfileScreen"_s, {.rail = Rail{}}),
        screenRoute(u"/profile/qr-code"_s, u"QrCodeProfileScreen"_s, {.rail = Rail{}}),
        screenRoute(u"/activity-status"_s, u"ActivityStatusScreen"_s, {.rail = Rail{}}),
    };
}

} // namespace tessaly::app::routes
