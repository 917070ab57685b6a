#include "core/rooms/people/direct_peer_profile_repository.h"

#include "core/matrix/mxc_uri.h"
#include "core/services/connectivity_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/copy_of.h"
#include "core/utils/shared_completion.h"
#include "platform/matrix/matrix_client.h"

#include <QDateTime>
#include <QPointer>

namespace tessaly::core {
namespace {

QString trimmedUsable(const QString& userId)
{
    const QString id = userId.trimmed();
    return id.startsWith('@') && id.size() > 1 ? id : QString();
}

std::optional<QString> text(const std::optional<std::string>& value)
{
    return value ? std::optional<QString>(QString::fromStdString(*value)) : std::nullopt;
}

} // namespace

struct DirectPeerProfileRepository::Request {
    QString userId;
    int generation = 0;
    std::shared_ptr<SharedCompletion> done = std::make_shared<SharedCompletion>();
    DirectPeerProfile profile;

    void answer(const DirectPeerProfile& answered)
    {
        if (done->isDone())
            return;
        profile = answered;
        done->complete();
    }
};

DirectPeerProfileRepository::DirectPeerProfileRepository(Fetch fetch, std::function<bool()> isOnline, Clock nowMs)
    : fetch_(std::move(fetch))
    , isOnline_(std::move(isOnline))
    , nowMs_(nowMs ? std::move(nowMs) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
}

DirectPeerProfileRepository::DirectPeerProfileRepository(platform::matrix::MatrixClient& client)
    : DirectPeerProfileRepository(
          [&client](QString userId) -> QCoro::Task<DirectPeerProfile> {
              // The client outlives its repository; its homeserver is read before the wait.
              const QUrl homeserver = client.homeserver();
              const platform::matrix::UserProfile profile = co_await client.getProfile(userId.toStdString());
              DirectPeerProfile peer{text(profile.displayName), homeserverMediaUrl(homeserver, text(profile.avatarUrl))};
              co_return peer;
          },
          [] { return ConnectivityService::instance().status().quality == ConnectionQuality::online; })
{
}

DirectPeerProfileRepository::~DirectPeerProfileRepository()
{
    answerOpenRequests();
}

std::optional<DirectPeerProfile> DirectPeerProfileRepository::cached(const QString& userId) const
{
    const auto it = cache_.constFind(userId.trimmed());
    return it == cache_.constEnd() ? std::nullopt : std::optional<DirectPeerProfile>(*it);
}

QCoro::Task<DirectPeerProfile> DirectPeerProfileRepository::requestVisible(QString userId)
{
    const QString id = trimmedUsable(userId);
    if (id.isEmpty())
        co_return DirectPeerProfile{};
    if (auto profile = cached(id))
        co_return *profile;
    if (!isOnline_())
        co_return DirectPeerProfile{};
    if (const auto failed = failedAtMs_.constFind(id);
        failed != failedAtMs_.constEnd() && nowMs_() - *failed < kFailureBlockMs)
        co_return DirectPeerProfile{};
    std::shared_ptr<Request> request = pending_.value(id);
    if (!request) {
        request = std::make_shared<Request>();
        request->userId = id;
        request->generation = generation_;
        pending_.insert(id, request);
        queue_.push_back(request);
        drain();
    }
    co_await SharedCompletion::wait(request->done);
    co_return copyOf(request->profile);
}

void DirectPeerProfileRepository::drain()
{
    while (active_ < kMaxInFlight && !queue_.empty()) {
        // The newest first: the peers that scrolled into view last are on screen.
        std::shared_ptr<Request> request = std::move(queue_.back());
        queue_.pop_back();
        if (request->generation != generation_) {
            request->answer({});
            continue;
        }
        ++active_;
        spawn(run(std::move(request)));
    }
}

QCoro::Task<void> DirectPeerProfileRepository::run(std::shared_ptr<Request> request)
{
    QPointer<DirectPeerProfileRepository> self(this);
    DirectPeerProfile profile;
    try {
        profile = co_await fetch_(request->userId);
    } catch (const std::exception&) {
        profile = {};
    }
    const bool current = self && request->generation == generation_;
    if (current) {
        if (profile.hasUsableDisplayName()) {
            cache_.insert(request->userId, profile);
            failedAtMs_.remove(request->userId);
        } else {
            failedAtMs_.insert(request->userId, nowMs_());
        }
        Q_EMIT changed();
    }
    request->answer(profile);
    if (current && self) {
        pending_.remove(request->userId);
        --active_;
        drain();
    }
}

void DirectPeerProfileRepository::ingestMemberIdentity(const QString& userId, const DirectPeerProfile& profile)
{
    const QString id = trimmedUsable(userId);
    if (id.isEmpty())
        return;
    failedAtMs_.remove(id);
    if (profile.hasUsableDisplayName())
        cache_.insert(id, profile);
    Q_EMIT changed();
}

void DirectPeerProfileRepository::answerOpenRequests()
{
    ++generation_;
    for (const auto& request : queue_)
        request->answer({});
    for (const auto& request : pending_)
        request->answer({});
    queue_.clear();
    pending_.clear();
    active_ = 0;
}

void DirectPeerProfileRepository::clear()
{
    answerOpenRequests();
    cache_.clear();
    failedAtMs_.clear();
    Q_EMIT changed();
}

} // namespace tessaly::core
