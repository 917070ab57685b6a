/*
 * Builds the route group for the AI paths and the birthday screens. Most entries name a fixed
 * screen, which is looked up when the page is built and not when this list is made. The editor and
 * the birthday card have page functions instead, because what they show depends on the navigation
 * extra or on the query.
 */
#include "app/routes/app_routes.h"
#include "app/routes/route_pages.h"

#include <QByteArray>

namespace tessaly::app::routes {
namespace {

using namespace Qt::StringLiterals;

Page mediaEditorPage(const RouterState& state, const ViewContext&)
{
    QVariantMap parameters;
    // Without a byte array in the extra the key is left out altogether, rather than set to an
    // empty image.
    if (const auto image = extraAs<QByteArray>(state.extra))
        parameters.insert(u"initialImage"_s, *image);
    return screenPage(state, u"AIMediaEditorScreen"_s, parameters);
}

// A card needs a Matrix user id; anything else lists the birthdays.
Page birthdayCardPage(const RouterState& state, const ViewContext&)
{
    const QString userId = state.queryParameter(u"u"_s).value_or(QString());
    // A missing "u" has become an empty string by now and fails this test as well.
    if (!userId.startsWith(u'@'))
        return screenPage(state, u"BirthdaysScreen"_s);
    // Without "n" the id doubles as the name: "?u=@an:host" gives "@an:host" for both parameters.
    return screenPage(state, u"BirthdayCardScreen"_s,
                      {{u"userId"_s, userId}, {u"displayName"_s, state.queryParameter(u"n"_s).value_or(userId)}});
}

} // namespace

RouteList aiRoutes()
{
    return {
        screenRoute(u"/ai"_s, u"AIAssistantScreen"_s, {.name = u"ai"_s, .rail = Rail{WebNavSection::aiAssistant}}),
        screenRoute(u"/ai/hub"_s, u"AIHubScreen"_s),
        screenRoute(u"/ai/cloud"_s, u"AIHubScreen"_s),
        screenRoute(u"/ai/compose"_s, u"SmartComposeScreen"_s),
        builderRoute(u"/ai/editor"_s, {}, mediaEditorPage),
        screenRoute(u"/ai/stats"_s, u"AIUsageStatsScreen"_s),
        screenRoute(u"/ai/birthdays"_s, u"BirthdaysScreen"_s),
        builderRoute(u"/ai/birthdays/card"_s, {}, birthdayCardPage),
        screenRoute(u"/ai/config"_s, u"AIConfigScreen"_s),
        redirectRoute(u"/ai/customize"_s, u"/ai/config"_s),
        screenRoute(u"/ai/summary-history"_s, u"AiSummaryHistoryScreen"_s),
        screenRoute(u"/ai/tag-suggestions"_s, u"AiTagSuggestionsScreen"_s),
        screenRoute(u"/ai/liveness-sandbox"_s, u"FaceLivenessSandboxScreen"_s),
    };
}

} // namespace tessaly::app::routes
