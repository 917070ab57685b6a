#include "core/providers/people_notifiers.h"

#include "core/providers/session_providers.h"

namespace tessaly::core {

using Profiles = platform::AsyncValue<QList<MatrixProfile>>;

void UserSearchNotifier::build(platform::Ref& ref)
{
    ref.watch(matrixUserProvider);
    service_ = ref.watch(matrixServiceProvider).value();
    scope_ = ref.scope();
    clear();
}

void UserSearchNotifier::search(QString query)
{
    restart();
    run(std::move(query), ++generation_);
}

void UserSearchNotifier::clear()
{
    ++generation_;
    deliver(Profiles::withData({}));
}

QCoro::Task<void> UserSearchNotifier::run(QString query, int generation)
{
    const QPointer<QObject> scope = scope_;
    std::optional<Profiles> outcome;
    try {
        QList<MatrixProfile> found = co_await service_->searchUsers(query);
        outcome = Profiles::withData(std::move(found));
    } catch (...) {
        outcome = Profiles::withError(std::current_exception());
    }
    if (scope && generation == generation_)
        deliver(std::move(*outcome));
}

} // namespace tessaly::core
