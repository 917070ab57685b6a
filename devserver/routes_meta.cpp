/*
 * Answers what a client asks before or just after signing in: supported versions, the homeserver's
 * base URL, capabilities and TURN credentials. The capabilities are fixed, while the other answers
 * read state.options at each request, so a changed option shows in the next reply.
 */
#include "devserver/routes.h"

namespace tessaly::devserver {
namespace {

Json versions(bool beforeThreads)
{
    // With beforeThreads set the list ends at v1.3; threads entered the Matrix specification with
    // v1.4, so a client then sees a server without them.
    Json names = Json::array({"r0.6.1", "v1.1", "v1.2", "v1.3"});
    if (!beforeThreads)
        for (const char* name : {"v1.4", "v1.5", "v1.6", "v1.7", "v1.8", "v1.9", "v1.10", "v1.11"})
            names.push_back(name);
    return {{"versions", std::move(names)}, {"unstable_features", Json::object()}};
}

Json capabilities()
{
    // Version 10 is both the default and the only room version offered, so the two entries must
    // change together.
    return {{"capabilities",
             {{"m.change_password", {{"enabled", true}}},
              {"m.room_versions", {{"default", "10"}, {"available", {{"10", "stable"}}}}},
              {"m.set_displayname", {{"enabled", true}}},
              {"m.set_avatar_url", {{"enabled", true}}},
              {"m.3pid_changes", {{"enabled", false}}}}}};
}

} // namespace

void addMetaRoutes(Router& router, ServerState& state)
{
    router.add("GET", "/_matrix/client/versions", Access::Public, [&state](RequestContext&) {
        return Reply::json(versions(state.options.versionsBeforeThreads));
    });
    router.add("GET", "/.well-known/matrix/client", Access::Public, [&state](RequestContext&) {
        return Reply::json({{"m.homeserver", {{"base_url", state.options.baseUrl}}}});
    });
    router.client("GET", "capabilities", Access::User, [](RequestContext&) { return Reply::json(capabilities()); });
    router.client("GET", "voip/turnServer", Access::User, [&state](RequestContext&) {
        return Reply::json({{"username", state.options.turnUsername},
                            {"password", state.options.turnPassword},
                            {"uris", state.options.turnUris},
                            {"ttl", state.options.turnTtl}});
    });
}

} // namespace tessaly::devserver
