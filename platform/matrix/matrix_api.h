#pragma once

#include "platform/http/http_transport.h"
#include "platform/matrix/uia_state.h"

#include <QCoroTask>
#include <QUrl>
#include <QUrlQuery>
#include <chrono>
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessaly::platform::http {
class CancelToken;
}

namespace tessaly::platform::matrix {

using Json = nlohmann::ordered_json;

struct LoginResult {
    std::string userId;
    std::string accessToken;
    std::string deviceId;
    std::optional<std::string> refreshToken;
};

// Either a session, or the auth the server still wants.
struct RegisterOutcome {
    std::optional<LoginResult> session;
    std::optional<UiaState> auth;
};

struct SyncParams {
    std::optional<std::string> since;
    std::chrono::milliseconds timeout{30000};
    std::optional<Json> filter;
    std::optional<std::string> setPresence;
    std::shared_ptr<http::CancelToken> cancel;
    // How long past its timeout an answer may take; unset, the API's request time-out.
    std::optional<std::chrono::milliseconds> margin;
};

enum class Direction { Backward, Forward };

// Typed client-server calls against one homeserver. The access token is
// only held here in memory. Failures: MatrixError, or HttpError for
// transport (time-out, cancel, no connection).
class MatrixApi {
public:
    MatrixApi(http::HttpTransport& http, QUrl homeserver);

    // The homeserver base URL from https://<server>/.well-known/matrix/client.
    static QCoro::Task<QUrl> discover(http::HttpTransport& http, QUrl serverUrl);

    const QUrl& homeserver() const { return homeserver_; }
    void setAccessToken(std::string token) { accessToken_ = std::move(token); }
    // Unset, requests leave the time-out to the transport.
    void setRequestTimeout(std::chrono::milliseconds timeout) { requestTimeout_ = timeout; }

    QCoro::Task<Json> versions();
    QCoro::Task<Json> loginFlows();
    QCoro::Task<LoginResult> loginWithPassword(const std::string& user, const std::string& password,
                                               const std::string& deviceName = {});
    QCoro::Task<LoginResult> loginWithToken(const std::string& token, const std::string& deviceName = {});
    // body is the register request (username, password, auth, ...).
    QCoro::Task<RegisterOutcome> registerAccount(Json body);
    QCoro::Task<void> logout();
    QCoro::Task<std::string> whoami();
    QCoro::Task<Json> capabilities();
    // The homeserver's TURN credentials: username, password, uris, ttl.
    QCoro::Task<Json> turnServer();
    QCoro::Task<Json> sync(SyncParams params);

    QCoro::Task<std::string> createRoom(Json body);
    QCoro::Task<std::string> join(const std::string& roomIdOrAlias);
    QCoro::Task<void> invite(const std::string& roomId, const std::string& userId);
    QCoro::Task<void> leave(const std::string& roomId);
    QCoro::Task<void> forget(const std::string& roomId);
    QCoro::Task<void> kick(const std::string& roomId, const std::string& userId, const std::string& reason = {});
    QCoro::Task<void> ban(const std::string& roomId, const std::string& userId, const std::string& reason = {});
    QCoro::Task<void> unban(const std::string& roomId, const std::string& userId);

    QCoro::Task<std::string> sendMessageEvent(const std::string& roomId, const std::string& type,
                                              const std::string& txnId, Json content);
    QCoro::Task<std::string> sendStateEvent(const std::string& roomId, const std::string& type,
                                            const std::string& stateKey, Json content);
    QCoro::Task<std::string> redact(const std::string& roomId, const std::string& eventId,
                                    const std::string& txnId, const std::string& reason = {});
    // Reports the event to the homeserver's administrators; an empty reason is left out.
    QCoro::Task<void> reportEvent(const std::string& roomId, const std::string& eventId,
                                  const std::string& reason = {});
    // A filter, when given, goes with the request as its RoomEventFilter.
    QCoro::Task<Json> messages(const std::string& roomId, const std::optional<std::string>& from, Direction dir,
                               int limit, const std::optional<Json>& filter = std::nullopt);
    // A receipt of the given type (m.read, m.read.private); a thread id scopes it.
    QCoro::Task<void> sendReceipt(const std::string& roomId, const std::string& receiptType, const std::string& eventId,
                                  const std::optional<std::string>& threadId = std::nullopt);
    // The fully-read marker; with a receipt event also its private receipt,
    // and the public one only when sendPublic.
    QCoro::Task<void> setReadMarkers(const std::string& roomId, const std::string& fullyReadEventId,
                                     const std::optional<std::string>& receiptEventId = std::nullopt,
                                     bool sendPublic = false);
    // Tells the room that the user is typing for the next timeoutMs, or stopped.
    QCoro::Task<void> setTyping(const std::string& roomId, const std::string& userId, bool typing, int timeoutMs);
    QCoro::Task<Json> context(const std::string& roomId, const std::string& eventId, int limit);
    QCoro::Task<Json> event(const std::string& roomId, const std::string& eventId);
    // One page of the events that relate to eventId with that relation and event type, newest first.
    QCoro::Task<Json> relations(const std::string& roomId, const std::string& eventId, const std::string& relType,
                                const std::string& eventType);
    // One page of the room's thread roots, latest activity first; participatedOnly: the user's threads only.
    QCoro::Task<Json> threadRoots(const std::string& roomId, bool participatedOnly,
                                  const std::optional<std::string>& from, int limit);
    // One page of a thread's replies (m.thread relations of its root).
    QCoro::Task<Json> threadRelations(const std::string& roomId, const std::string& rootId,
                                      const std::optional<std::string>& from, int limit, Direction dir);

    QCoro::Task<Json> profile(const std::string& userId);
    // The user's presence status object ("presence", "last_active_ago", ...).
    QCoro::Task<Json> presence(const std::string& userId);
    QCoro::Task<void> setDisplayName(const std::string& userId, const std::string& name);
    QCoro::Task<void> setAvatarUrl(const std::string& userId, const std::string& mxcUrl);
    // Without a limit the server's default applies.
    QCoro::Task<Json> searchUsers(const std::string& term, std::optional<int> limit = std::nullopt);

    // The account's devices as the server lists them ("devices" array).
    QCoro::Task<Json> devices();
    QCoro::Task<void> setDeviceDisplayName(const std::string& deviceId, const std::string& name);
    // Needs user-interactive auth: a 401 MatrixError carries the flows in its body.
    QCoro::Task<void> deleteDevices(const std::vector<std::string>& deviceIds, std::optional<Json> auth);
    // Both need user-interactive auth: a 401 MatrixError carries the flows in its body.
    QCoro::Task<void> changePassword(const std::string& newPassword, std::optional<Json> auth, bool logoutDevices);
    QCoro::Task<void> deactivateAccount(std::optional<Json> auth, bool erase);
    // Asks the server to mail a validation link for a password reset; returns the session id (sid).
    QCoro::Task<std::string> requestPasswordEmailToken(const std::string& clientSecret, const std::string& email,
                                                       long long sendAttempt);

    // Room account data when roomId is set, global otherwise.
    QCoro::Task<Json> accountData(const std::string& userId, const std::string& type,
                                  const std::optional<std::string>& roomId = std::nullopt);
    QCoro::Task<void> setAccountData(const std::string& userId, const std::string& type, Json content,
                                     const std::optional<std::string>& roomId = std::nullopt);
    // The room's tag with its content ({"order": ...}), or its removal.
    QCoro::Task<void> setRoomTag(const std::string& userId, const std::string& roomId, const std::string& tag,
                                 Json content);
    QCoro::Task<void> deleteRoomTag(const std::string& userId, const std::string& roomId, const std::string& tag);
    // A push rule of the account's global rule set ("override", "room", ...);
    // deleting an unknown rule fails with M_NOT_FOUND.
    QCoro::Task<void> setPushRule(const std::string& kind, const std::string& ruleId, Json rule);
    QCoro::Task<void> deletePushRule(const std::string& kind, const std::string& ruleId);
    // Switches a global rule (a server default too) on or off.
    QCoro::Task<void> setPushRuleEnabled(const std::string& kind, const std::string& ruleId, bool enabled);

    // The room directory: an alias for a room; a taken alias fails with the server's refusal.
    QCoro::Task<void> setRoomAlias(const std::string& alias, const std::string& roomId);
    QCoro::Task<void> deleteRoomAlias(const std::string& alias);
    // {"room_id", "servers"}; M_NOT_FOUND for an unknown alias.
    QCoro::Task<Json> resolveRoomAlias(const std::string& alias);
    // The first page of the server's public room directory, {"chunk", ...}; a blank term lists all.
    QCoro::Task<Json> publicRooms(const std::string& searchTerm);
    // A profile field beyond the display name and the avatar: the value under the field's name.
    QCoro::Task<Json> profileField(const std::string& userId, const std::string& field);
    QCoro::Task<void> setProfileField(const std::string& userId, const std::string& field, Json value);
    // The room's current state events; a room the user is not in only when it is world-readable.
    QCoro::Task<Json> roomState(const std::string& roomId);
    // The account's bound third-party ids: {"threepids": [{"medium", "address", ...}]}.
    QCoro::Task<Json> threePids();

    // End-to-end encryption: bodies and answers as the Matrix API defines them.
    QCoro::Task<Json> uploadKeys(Json body);
    QCoro::Task<Json> queryKeys(Json body);
    QCoro::Task<Json> claimKeys(Json body);
    // keys/device_signing/upload; needs user-interactive auth once keys exist
    // (a 401 MatrixError carries the flows in its body).
    QCoro::Task<void> uploadCrossSigningKeys(Json body, std::optional<Json> auth);
    // keys/signatures/upload; the answer's "failures" names what was refused.
    QCoro::Task<Json> uploadSignatures(Json body);
    // The member events of those who have not left a room: {"chunk": [event]}.
    QCoro::Task<Json> members(const std::string& roomId);
    QCoro::Task<void> sendToDevice(const std::string& eventType, const std::string& txnId, Json body);
    // Server-side key backup; the current version when none is named.
    QCoro::Task<Json> createBackupVersion(Json body);
    QCoro::Task<Json> getBackupVersion(const std::optional<std::string>& version = std::nullopt);
    QCoro::Task<Json> putBackupKeys(const std::string& version, Json body);
    // All keys, one room's ({sessions}) or one session's (KeyBackupData).
    QCoro::Task<Json> getBackupKeys(const std::string& version, const std::optional<std::string>& roomId = std::nullopt,
                                    const std::optional<std::string>& sessionId = std::nullopt);

    // Returns the mxc:// URI.
    QCoro::Task<std::string> uploadMedia(QByteArray data, QByteArray contentType, const std::string& fileName);
    QCoro::Task<QByteArray> downloadMedia(const std::string& mxcUri);
    // The server's scaled copy of a picture, at most width × height.
    QCoro::Task<QByteArray> thumbnailMedia(const std::string& mxcUri, int width, int height);
    // The authenticated media API's configuration ("m.upload.size", ...).
    QCoro::Task<Json> mediaConfig();

    // Path segments under the given prefix, each percent-encoded.
    QUrl buildUrl(std::string_view prefix, const QUrlQuery& query, std::span<const std::string_view> segments) const;

    template <class... Segments>
    QUrl endpointAt(std::string_view prefix, const QUrlQuery& query, const Segments&... segments) const
    {
        const std::array<std::string_view, sizeof...(Segments)> list{std::string_view(segments)...};
        return buildUrl(prefix, query, list);
    }
    template <class... Segments>
    QUrl endpoint(const Segments&... segments) const
    {
        return endpointAt("/_matrix/client/v3", {}, segments...);
    }

private:
    QCoro::Task<QByteArray> fetchMedia(std::string mxcUri, const char* kind, QUrlQuery query);
    struct RawBody {
        QByteArray data;
        QByteArray contentType;
    };

    QCoro::Task<http::HttpResponse> send(const char* method, QUrl url, std::optional<RawBody> body,
                                         std::optional<std::chrono::milliseconds> timeout,
                                         std::shared_ptr<http::CancelToken> cancel = {});
    QCoro::Task<Json> call(const char* method, QUrl url, std::optional<Json> body = std::nullopt);
    QCoro::Task<void> callVoid(const char* method, QUrl url, Json body);
    QCoro::Task<LoginResult> login(Json body);
    QCoro::Task<void> membership(const std::string& roomId, const char* action, Json body);

    http::HttpTransport& http_;
    QUrl homeserver_;
    std::string accessToken_;
    std::optional<std::chrono::milliseconds> requestTimeout_;
};

// Any answer body; discarded when it is not JSON.
Json parseAnswer(const QByteArray& body);
// The answer body as a JSON object, or MatrixError (MalformedResponse).
Json parseObject(const QByteArray& body);
// A required string member of an answer object.
std::string requireString(const Json& object, const char* key);
// The valid room_id / event_id member of an answer object.
std::string requireRoomIdFrom(const Json& object);
std::string requireEventIdFrom(const Json& object);

} // namespace tessaly::platform::matrix
