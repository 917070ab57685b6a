/*
 * Stores uploaded media in state.media and serves it back by server name and media id. Immediate
 * and delayed uploads both end in storeUpload, which files the item under a fresh id that download
 * later looks up. The config route advertises kMaxUploadBytes, while upload compares against the
 * separate option mediaUploadAcceptBytes, so the two limits can differ. The handlers hold state by
 * reference, so it must outlive the router.
 */
#include "devserver/identifiers.h"
#include "devserver/routes.h"

namespace tessaly::devserver {
namespace {

constexpr qint64 kMaxUploadBytes = 50LL * 1024 * 1024;

Json storeUpload(ServerState& state, const MediaItem& upload)
{
    const std::string mediaId = state.ids.make("m");
    // The lookup creates the entry and the whole upload is copied over it. The timestamp has to be
    // set after that copy, which would otherwise overwrite it.
    MediaItem& item = state.media[mediaId];
    item = upload;
    item.ts = state.ids.nowMs();
    return {{"content_uri", "mxc://" + state.options.serverName + "/" + mediaId}};
}

Reply upload(ServerState& state, RequestContext& c)
{
    const qint64 accepted = state.options.mediaUploadAcceptBytes;
    // A limit of zero or below turns the check off, and a body of exactly the limit passes: with
    // 1000, a body of 1000 bytes is taken and one of 1001 gets the 413.
    if (accepted > 0 && c.http.body.size() > accepted)
        fail(413, "M_TOO_LARGE", "Upload too large.");
    MediaItem item;
    item.data = c.http.body;
    item.contentType = c.http.header("content-type").toStdString();
    if (item.contentType.empty())
        item.contentType = "application/octet-stream";
    item.fileName = c.queryValue("filename").value_or("");
    item.uploader = c.userId;
    if (state.options.mediaUploadDelayMs == 0)
        return Reply::json(storeUpload(state, item));
    // A slow upload: what a client stopped meanwhile never sent is never stored.
    Reply reply(HttpResponse{});
    reply.waitMs = state.options.mediaUploadDelayMs;
    // The item is captured by value because upload has returned by the time the poll runs. Only a
    // call with timedOut set stores it, so its id and timestamp date from the end of the delay.
    reply.poll = [&state, item](bool timedOut) -> std::optional<HttpResponse> {
        if (!timedOut)
            return std::nullopt;
        return HttpResponse::json(200, storeUpload(state, item));
    };
    return reply;
}

Reply download(ServerState& state, RequestContext& c)
{
    const std::string& server = c.param("serverName");
    const std::string& mediaId = c.param("mediaId");
    if (!isSafeToken(mediaId) || !isSafeToken(server))
        invalidParam("Invalid media id.");
    if (server != state.options.serverName)
        notFound("Remote media is not available here.");
    const auto it = state.media.find(mediaId);
    if (it == state.media.end())
        notFound("Media not found.");
    HttpResponse response;
    response.body = it->second.data;
    response.contentType = QByteArray::fromStdString(it->second.contentType);
    // A file name in the path wins over the one stored at upload.
    const std::string fileName = c.params.contains("fileName") ? c.param("fileName") : it->second.fileName;
    QByteArray disposition = "inline";
    // Percent-encoding keeps spaces, quotes and non-ASCII bytes out of the header: "a b.png"
    // becomes inline; filename*=utf-8''a%20b.png.
    if (!fileName.empty())
        disposition += "; filename*=utf-8''" + QByteArray::fromStdString(fileName).toPercentEncoding();
    response.headers.emplace_back("Content-Disposition", disposition);
    response.headers.emplace_back("Cross-Origin-Resource-Policy", "cross-origin");
    return response;
}

} // namespace

qint64 mediaUploadLimit()
{
    return kMaxUploadBytes;
}

void addMediaRoutes(Router& router, ServerState& state)
{
    const auto uploadHandler = [&state](RequestContext& c) { return upload(state, c); };
    const auto downloadHandler = [&state](RequestContext& c) { return download(state, c); };
    const auto config = [&state](RequestContext&) {
        // Any value other than "error" and "none" gives the normal answer, a size of 52428800.
        if (state.options.mediaConfig == "error")
            fail(500, "M_UNKNOWN", "Media configuration unavailable.");
        if (state.options.mediaConfig == "none")
            return Reply::json(Json::object());
        return Reply::json({{"m.upload.size", kMaxUploadBytes}});
    };
    // Downloads under these prefixes need no sign-in, unlike those under client/v1 below.
    // Thumbnail routes share the download handler, so they return the stored bytes at full size.
    for (const std::string legacy : {"/_matrix/media/v3/", "/_matrix/media/r0/"}) {
        router.add("POST", legacy + "upload", Access::User, uploadHandler);
        router.add("GET", legacy + "config", Access::User, config);
        router.add("GET", legacy + "download/{serverName}/{mediaId}", Access::Public, downloadHandler);
        router.add("GET", legacy + "download/{serverName}/{mediaId}/{fileName}", Access::Public, downloadHandler);
        router.add("GET", legacy + "thumbnail/{serverName}/{mediaId}", Access::Public, downloadHandler);
    }
    const std::string v1 = "/_matrix/client/v1/media/";
    router.add("POST", v1 + "upload", Access::User, uploadHandler);
    router.add("GET", v1 + "config", Access::User, config);
    router.add("GET", v1 + "download/{serverName}/{mediaId}", Access::User, downloadHandler);
    router.add("GET", v1 + "download/{serverName}/{mediaId}/{fileName}", Access::User, downloadHandler);
    router.add("GET", v1 + "thumbnail/{serverName}/{mediaId}", Access::User, downloadHandler);
}

} // namespace tessaly::devserver
