#include "devserver/homeserver.h"

#include "devserver/routes.h"

namespace tessaly::devserver {
namespace {

constexpr qint64 kMaxJsonBody = 1024 * 1024;
constexpr std::int64_t kQuietBeforeSaveMs = 1000;
constexpr std::int64_t kLongestUnsavedMs = 5000;

} // namespace

Homeserver::Homeserver(Options options)
    : state_(std::move(options)), rateLimiter_(state_.options.rateLimit),
      hold_(state_, state_.options.holdPaths, state_.options.holdFirst, state_.options.holdMethod)
{
    router_.setAuthenticator([this](RequestContext& context) {
        const auto session = state_.accounts.session(context.accessToken);
        if (!session)
            return false;
        context.userId = session->userId;
        context.deviceId = session->deviceId;
        return true;
    });
    if (state_.options.rateLimit > 0) {
        router_.setRateLimiter([this](const std::string& token) { return rateLimiter_.take(token, steadyNowMs()); });
    }
    addMetaRoutes(router_, state_);
    addAuthRoutes(router_, state_);
    addDeviceRoutes(router_, state_);
    addRoomRoutes(router_, state_);
    addReportRoutes(router_, state_);
    addSyncRoutes(router_, state_);
    addHistoryRoutes(router_, state_);
    addEphemeralRoutes(router_, state_);
    addProfileRoutes(router_, state_);
    addMediaRoutes(router_, state_);
    addPushRoutes(router_, state_);
    addPasswordResetRoutes(router_, state_);
    addAccountRoutes(router_, state_);
    addKeyRoutes(router_, state_);
    addCrossSigningRoutes(router_, state_);
    addKeyBackupRoutes(router_, state_);
    addToDeviceRoutes(router_, state_);
    addPeopleRoutes(router_, state_);
    addSlidingSyncRoutes(router_, state_);
    addDirectoryRoutes(router_, state_);
    hold_.addRoutes(router_);
    refusal_.addRoutes(router_);
    log_.addRoutes(router_);
}

Homeserver::~Homeserver()
{
    if (persistence_ && unsavedChanges_ > 0)
        persistence_->save(state_);
}

bool Homeserver::openDatabase()
{
    if (state_.options.dbPath.empty())
        return true;
    persistence_ = std::make_unique<Persistence>(state_.options.dbPath);
    return persistence_->ok() && persistence_->load(state_);
}

Reply Homeserver::handle(const HttpRequest& request)
{
    log_.note(request);
    const std::uint64_t acknowledged = state_.toDevice.acknowledged();
    if (std::optional<HttpResponse> refused = refusal_.refuse(request.method, request.path))
        return *refused;
    Reply reply = hold_.pass(request.method, request.path, router_.dispatch(request));
    // A sync that acknowledged to-device messages changed the state too.
    if ((request.method != "GET" && request.method != "OPTIONS") || state_.toDevice.acknowledged() != acknowledged) {
        lastChangeMs_ = steadyNowMs();
        if (unsavedChanges_++ == 0)
            firstUnsavedMs_ = lastChangeMs_;
    }
    return reply;
}

void Homeserver::tick()
{
    const std::int64_t now = steadyNowMs();
    // A save writes the whole state and holds every request meanwhile (half a
    // second for a seeded company): it waits for a quiet second, or at most
    // five seconds while changes keep coming. Ending the server saves too.
    const bool due = now - lastChangeMs_ >= kQuietBeforeSaveMs || now - firstUnsavedMs_ >= kLongestUnsavedMs;
    if (persistence_ && unsavedChanges_ > 0 && due && persistence_->save(state_))
        unsavedChanges_ = 0;
    for (Room* room : state_.rooms.all()) {
        if (std::erase_if(room->typingUntil, [now](const auto& entry) { return entry.second <= now; }) > 0)
            room->typingPos = state_.advance();
    }
}

qint64 Homeserver::bodyLimit(const QByteArray& path) const
{
    return path.contains("/media/") && path.endsWith("/upload") ? mediaUploadLimit() : kMaxJsonBody;
}

} // namespace tessaly::devserver
