#pragma once

#include "core/matrix/matrix_service.h"
#include "platform/state/async_value.h"

#include <QList>
#include <QPointer>
#include <functional>

namespace tessaly::core {

// An asynchronous value derived from what it watches, announced on every
// build: profiles compare by user id alone, so a renamed peer must still
// reach the views.
template <class T>
class AsyncDerived : public platform::AsyncHolder<T> {
public:
    using Compute = std::function<platform::AsyncValue<T>(platform::Ref&)>;

    explicit AsyncDerived(Compute compute) : compute_(std::move(compute)) {}
    void build(platform::Ref& ref) override { this->deliver(compute_(ref)); }

private:
    Compute compute_;
};

// The results of the contacts screen's user search: empty until a search,
// the latest search's answer afterwards.
class UserSearchNotifier : public platform::AsyncHolder<QList<MatrixProfile>> {
public:
    void build(platform::Ref& ref) override;
    void search(QString query);
    void clear();

private:
    QCoro::Task<void> run(QString query, int generation);

    MatrixService* service_ = nullptr;
    QPointer<QObject> scope_;
    // Moves with every search and clear: only the latest answer shows.
    int generation_ = 0;
};

} // namespace tessaly::core
