#include "core/rooms/people/presence/matrix_presence_repository.h"

#include "core/services/connectivity_service.h"
#include "core/utils/copy_of.h"
#include "core/utils/shared_completion.h"
#include "core/utils/with_timeout.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"

#include <QPointer>

namespace tessaly::core {
namespace {

using platform::matrix::Json;

PresenceUnknownReason reasonForStatus(int status)
{
    if (status == 401 || status == 403)
        return PresenceUnknownReason::restricted;
    return status == 429 ? PresenceUnknownReason::rateLimited : PresenceUnknownReason::networkError;
}

QCoro::Task<PresencePresentation> fetchFromMatrix(std::shared_ptr<platform::matrix::MatrixApi> api, QString userId)
{
    Json answer;
    std::optional<PresenceUnknownReason> failure;
    try {
        answer = co_await api->presence(userId.toStdString());
    } catch (const platform::matrix::MatrixError& error) {
        failure = reasonForStatus(error.httpStatus());
    }
    if (failure)
        throw PresenceFetchException(*failure);
    const auto ago = answer.find("last_active_ago");
    if (ago != answer.end() && !ago->is_number())
        throw PresenceFetchException(PresenceUnknownReason::networkError);
    const auto presence = answer.find("presence");
    const auto shown = presentationFromPresence(
        presence != answer.end() && presence->is_string() ? presence->get<std::string>() : std::string(),
        ago != answer.end() ? std::optional(ago->get<long long>()) : std::nullopt);
    if (!shown)
        throw PresenceFetchException(PresenceUnknownReason::restricted);
    co_return *shown;
}

// A read that takes too long or fails in any other way is a network error.
QCoro::Task<PresencePresentation> fetchWithin(MatrixPresenceRepository::Fetch fetch, QString userId)
{
    auto result = std::make_shared<PresencePresentation>();
    std::function<QCoro::Task<void>()> work = [fetch, userId, result]() -> QCoro::Task<void> {
        const PresencePresentation fetched = co_await fetch(userId);
        *result = fetched;
    };
    std::optional<PresenceUnknownReason> failure;
    try {
        co_await awaitWithin(work, MatrixPresenceRepository::fetchTimeout);
    } catch (const PresenceFetchException& error) {
        failure = error.reason();
    } catch (...) {
        failure = PresenceUnknownReason::networkError;
    }
    if (failure)
        co_return PresencePresentation::unknown(*failure);
    co_return *result;
}

} // namespace

struct MatrixPresenceRepository::Pending {
    int generation = 0;
    std::shared_ptr<SharedCompletion> done = std::make_shared<SharedCompletion>();
    PresencePresentation result;
};

MatrixPresenceRepository::MatrixPresenceRepository(Fetch fetch, std::function<bool()> isOnline, Clock now)
    : fetch_(std::move(fetch)), isOnline_(std::move(isOnline)),
      now_(now ? std::move(now) : Clock(&QDateTime::currentDateTimeUtc))
{
}

MatrixPresenceRepository::MatrixPresenceRepository(platform::matrix::MatrixClient& client)
    : MatrixPresenceRepository(
          [client = QPointer(&client)](QString userId) {
              if (!client || client->homeserver().isEmpty() || !client->isLogged())
                  throw PresenceFetchException(PresenceUnknownReason::restricted);
              return fetchFromMatrix(client->api(), std::move(userId));
          },
          [] { return ConnectivityService::instance().status() == ConnectionStatus::online; })
{
}

MatrixPresenceRepository::~MatrixPresenceRepository() = default;

QMetaObject::Connection MatrixPresenceRepository::watch(const QString& userId, QObject* context,
                                                        std::function<void(const PresencePresentation&)> listener)
{
    // Not after a clear: the value belongs to what was forgotten.
    if (const auto value = cached(userId))
        QMetaObject::invokeMethod(
            context,
            [self = QPointer(this), generation = generation_, listener, value] {
                if (self && self->generation_ == generation)
                    listener(*value);
            },
            Qt::QueuedConnection);
    ++watchers_[userId];
    connect(context, &QObject::destroyed, this, [this, userId, generation = generation_] {
        if (generation == generation_ && --watchers_[userId] <= 0)
            watchers_.remove(userId);
    });
    return connect(this, &MatrixPresenceRepository::published, context,
                   [userId, listener](const QString& changed, const PresencePresentation& presentation) {
                       if (changed == userId)
                           listener(presentation);
                   });
}

QCoro::Task<PresencePresentation> MatrixPresenceRepository::refresh(QString userId, bool force)
{
    if (!force && isFresh(userId))
        co_return cache_.value(userId);
    std::shared_ptr<Pending> pending = inFlight_.value(userId);
    if (!pending) {
        pending = std::make_shared<Pending>();
        pending->generation = generation_;
        inFlight_.insert(userId, pending);
        run(userId, pending);
    }
    co_await SharedCompletion::wait(pending->done);
    co_return copyOf(pending->result);
}

QCoro::Task<void> MatrixPresenceRepository::run(QString userId, std::shared_ptr<Pending> pending)
{
    QPointer<MatrixPresenceRepository> self(this);
    pending->result = co_await fetchWithin(fetch_, userId);
    if (self) {
        if (inFlight_.value(userId) == pending)
            inFlight_.remove(userId);
        if (pending->generation == generation_)
            publish(userId, pending->result);
    }
    pending->done->complete();
}

std::optional<PresencePresentation> MatrixPresenceRepository::cached(const QString& userId) const
{
    if (const auto it = cache_.constFind(userId); it != cache_.constEnd())
        return *it;
    return std::nullopt;
}

bool MatrixPresenceRepository::isFresh(const QString& userId) const
{
    const auto it = fetchedAt_.constFind(userId);
    return it != fetchedAt_.constEnd() && it->msecsTo(now_()) < std::chrono::milliseconds(freshFor).count();
}

void MatrixPresenceRepository::prefetch(const QString& userId)
{
    if (!isOnline_() || isFresh(userId) || inFlight_.contains(userId) || queue_.contains(userId))
        return;
    queue_.append(userId);
    drain();
}

void MatrixPresenceRepository::drain()
{
    if (!isOnline_()) {
        queue_.clear();
        return;
    }
    while (prefetching_ < maxPrefetches && !queue_.isEmpty()) {
        // The latest request first: it is what the user looks at now.
        const QString userId = queue_.takeLast();
        if (isFresh(userId))
            continue;
        ++prefetching_;
        [](QPointer<MatrixPresenceRepository> self, QString id, int generation) -> QCoro::Task<void> {
            co_await self->refresh(id);
            if (self && self->generation_ == generation) {
                --self->prefetching_;
                self->drain();
            }
        }(this, userId, generation_);
    }
}

QCoro::Task<void> MatrixPresenceRepository::refreshWatched()
{
    if (!isOnline_())
        co_return;
    if (watchedRun_) {
        co_await SharedCompletion::wait(watchedRun_);
        co_return;
    }
    const QDateTime started = now_();
    if (lastWatchedRefresh_
        && lastWatchedRefresh_->msecsTo(started) < std::chrono::milliseconds(watchedRefreshEvery).count())
        co_return;
    lastWatchedRefresh_ = started;
    const auto run = std::make_shared<SharedCompletion>();
    watchedRun_ = run;
    auto remaining = std::make_shared<QStringList>(watchers_.keys());
    std::vector<QCoro::Task<void>> workers;
    for (int worker = 0; worker < watchedRefreshWorkers; ++worker)
        workers.push_back(refreshWatchedWorker(this, remaining, generation_));
    QPointer<MatrixPresenceRepository> self(this);
    for (auto& worker : workers)
        co_await std::move(worker);
    if (self && watchedRun_ == run)
        watchedRun_.reset();
    run->complete();
}

QCoro::Task<void> MatrixPresenceRepository::refreshWatchedWorker(QPointer<MatrixPresenceRepository> self,
                                                                 std::shared_ptr<QStringList> remaining, int generation)
{
    while (self && self->generation_ == generation && !remaining->isEmpty()) {
        const QString userId = remaining->takeLast();
        co_await self->refresh(userId, true);
    }
}

void MatrixPresenceRepository::ingest(const QString& userId, const PresencePresentation& presentation)
{
    publish(userId, presentation);
}

void MatrixPresenceRepository::publish(const QString& userId, const PresencePresentation& presentation)
{
    cache_.insert(userId, presentation);
    fetchedAt_.insert(userId, now_());
    Q_EMIT published(userId, presentation);
    Q_EMIT changes(userId);
}

void MatrixPresenceRepository::clear()
{
    ++generation_;
    cache_.clear();
    fetchedAt_.clear();
    inFlight_.clear();
    queue_.clear();
    prefetching_ = 0;
    watchedRun_.reset();
    lastWatchedRefresh_.reset();
    watchers_.clear();
    // Watchers end with the values they followed.
    disconnect(this, &MatrixPresenceRepository::published, nullptr, nullptr);
}

} // namespace tessaly::core
