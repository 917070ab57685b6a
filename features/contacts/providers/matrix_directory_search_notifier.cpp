/*
 * Searches the homeserver's user directory and turns the outcome into a state for the view. search
 * raises the generation, sets loading and starts run, which awaits the gateway within the time-out
 * and then sets results or a classified failure, provided isCurrent accepts its generation.
 * Callers wait on a shared completion, so several can share one request.
 */
#include "features/contacts/providers/matrix_directory_search_notifier.h"

#include "core/providers/session_providers.h"
#include "core/utils/display_name_sanitizer.h"
#include "core/utils/shared_completion.h"
#include "core/utils/with_timeout.h"

#include <QSet>

namespace tessaly::features::contacts {
namespace {

using core::MatrixProfile;

// The four-iterator form compares lengths too, so a list that is only the beginning of the other
// counts as different.
bool sameProfiles(const QList<MatrixProfile>& a, const QList<MatrixProfile>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MatrixProfile& x, const MatrixProfile& y) {
        return x.userId == y.userId && x.displayName == y.displayName && x.avatarUrl == y.avatarUrl &&
               x.availability == y.availability;
    });
}

// The page is filled only when an answer arrives; if the gateway throws, it stays empty.
QCoro::Task<void> fetchPage(std::shared_ptr<MatrixDirectorySearchGateway> gateway, QString query,
                            std::shared_ptr<std::optional<MatrixDirectoryPage>> page)
{
    *page = co_await gateway->searchUserDirectory(query, MatrixDirectorySearchNotifier::kLimit);
}

QCoro::Task<void> completed()
{
    co_return;
}

} // namespace

bool MatrixDirectorySearchState::operator==(const MatrixDirectorySearchState& other) const
{
    return query == other.query && sameProfiles(results, other.results) && limited == other.limited &&
           isLoading == other.isLoading && failure == other.failure;
}

// boundUserId_ is read through the member gateway_, because the parameter has been moved from by
// then; gateway_ must therefore stay declared before it, and the gateway must not be null.
MatrixDirectorySearchNotifier::MatrixDirectorySearchNotifier(std::shared_ptr<MatrixDirectorySearchGateway> gateway,
                                                             std::chrono::milliseconds timeout)
    : gateway_(std::move(gateway)), timeout_(timeout), boundUserId_(gateway_->boundUserId())
{
}

MatrixDirectorySearchNotifier::~MatrixDirectorySearchNotifier() = default;

QCoro::Task<void> MatrixDirectorySearchNotifier::search(QString query)
{
    const QString trimmed = query.trimmed();
    if (value().isLoading && value().query == trimmed && inFlight_)
        return core::SharedCompletion::wait(inFlight_);
    // Raised before the length check, so that shortening the query also makes a running request's
    // answer stale.
    ++generation_;
    // The trimmed text counts: " a " has size 1 and empties the state, while " an " has size 2 and
    // is sent as "an".
    if (trimmed.size() < 2) {
        inFlight_.reset();
        set(MatrixDirectorySearchState());
        return completed();
    }
    set(MatrixDirectorySearchState{trimmed, {}, false, true, std::nullopt});
    // The request may settle before run returns, forgetting inFlight_.
    auto done = std::make_shared<core::SharedCompletion>();
    inFlight_ = done;
    run(this, gateway_, trimmed, generation_, timeout_, done);
    // Waits on the local pointer, since inFlight_ may already be null again.
    return core::SharedCompletion::wait(done);
}

// While the query is still loading, search joins the running request; after a failure it sends a
// new one.
QCoro::Task<void> MatrixDirectorySearchNotifier::retry()
{
    if (value().query.isEmpty())
        return completed();
    return search(value().query);
}

// Static and given everything by value, so that it can finish after the notifier is gone; self is
// then null and only the waiters are released.
QCoro::Task<void> MatrixDirectorySearchNotifier::run(QPointer<MatrixDirectorySearchNotifier> self,
                                                     std::shared_ptr<MatrixDirectorySearchGateway> gateway,
                                                     QString query, int generation, std::chrono::milliseconds timeout,
                                                     std::shared_ptr<core::SharedCompletion> done)
{
    // A request past the time-out goes on; its answer is never looked at.
    auto page = std::make_shared<std::optional<MatrixDirectoryPage>>();
    std::exception_ptr failure;
    try {
        std::function<QCoro::Task<void>()> work = [gateway, query, page] { return fetchPage(gateway, query, page); };
        co_await core::awaitWithin(std::move(work), timeout);
    } catch (...) {
        failure = std::current_exception();
    }
    // isCurrent also changes the notifier, so it is asked once per request. Beyond it, no failure
    // means that fetchPage ended and the page holds a value.
    if (self && self->isCurrent(generation)) {
        if (failure)
            self->set({query, {}, false, false, classifyMatrixDirectorySearchFailure(failure)});
        else
            self->set({query, self->project((*page)->results), (*page)->limited, false, std::nullopt});
    }
    // Reached for stale and failed requests too; without it their callers would go on waiting.
    done->complete();
}

bool MatrixDirectorySearchNotifier::isCurrent(int generation)
{
    // Compared before anything is touched: if "an" ran as generation 1 and "anh" now runs as 2,
    // the answer for 1 stops here and leaves the inFlight_ of 2 in place.
    if (generation != generation_)
        return false;
    inFlight_.reset();
    // When the session changed during the request, the answer is dropped and the state emptied,
    // which also ends its loading.
    if (gateway_->isSessionCurrent())
        return true;
    set(MatrixDirectorySearchState());
    return false;
}

QList<MatrixProfile> MatrixDirectorySearchNotifier::project(const QList<MatrixProfile>& results) const
{
    QList<MatrixProfile> projected;
    QSet<QString> seen;
    for (const MatrixProfile& profile : results) {
        // Leaves out the signed-in user, if the gateway named one, and repeated ids; the first
        // entry of an id wins.
        if ((boundUserId_ && profile.userId == *boundUserId_) || seen.contains(profile.userId))
            continue;
        seen.insert(profile.userId);
        // The dereference below relies on isRawOrInvalid being true for a missing name.
        const QString name = core::DisplayNameSanitizer::isRawOrInvalid(profile.displayName)
            ? QStringLiteral("Thành viên")
            : profile.displayName->trimmed();
        projected.append({profile.userId, name, profile.avatarUrl, core::PeerAvailabilityStatus::active});
    }
    return projected;
}

const platform::Provider<platform::Computed<std::shared_ptr<MatrixDirectorySearchGateway>>>
    matrixDirectorySearchGatewayProvider = platform::computed<std::shared_ptr<MatrixDirectorySearchGateway>>(
        QStringLiteral("matrixDirectorySearchGatewayProvider"),
        [](platform::Ref& ref) -> std::shared_ptr<MatrixDirectorySearchGateway> {
            ref.watch(core::matrixPresenceRevisionProvider);
            return std::make_shared<SdkMatrixDirectorySearchGateway>(*ref.watch(core::matrixServiceProvider).value());
        },
        platform::Lifetime::autoDispose);

const platform::Provider<platform::Computed<std::shared_ptr<MatrixDirectorySearchNotifier>>>
    matrixDirectorySearchProvider = platform::computed<std::shared_ptr<MatrixDirectorySearchNotifier>>(
        QStringLiteral("matrixDirectorySearchProvider"),
        [](platform::Ref& ref) {
            // A new notifier is needed here too, since boundUserId_ is fixed at construction.
            ref.watch(core::matrixPresenceRevisionProvider);
            return std::make_shared<MatrixDirectorySearchNotifier>(
                ref.watch(matrixDirectorySearchGatewayProvider).value());
        },
        platform::Lifetime::autoDispose);

} // namespace tessaly::features::contacts
