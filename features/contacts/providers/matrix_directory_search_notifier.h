#pragma once

#include "features/contacts/repositories/matrix_directory_search_gateway.h"
#include "platform/state/computed.h"
#include "platform/state/observable.h"

#include <QCoroTask>
#include <QPointer>
#include <chrono>
#include <memory>
#include <optional>

namespace tessaly::core {
class SharedCompletion;
}

namespace tessaly::features::contacts {

struct MatrixDirectorySearchState {
    // Trimmed.
    QString query;
    QList<core::MatrixProfile> results;
    bool limited = false;
    bool isLoading = false;
    std::optional<MatrixDirectorySearchFailure> failure;

    // Profiles compare by every field, not by their id alone.
    bool operator==(const MatrixDirectorySearchState& other) const;
};

// The homeserver's user directory searched for one query at a time. An
// answer counts only for the latest query of a holder that still lives,
// and only while its session is the signed-in one; nothing is raised.
class MatrixDirectorySearchNotifier : public platform::ObservableValue<MatrixDirectorySearchState> {
public:
    static constexpr int kLimit = 50;
    static constexpr std::chrono::milliseconds kTimeout{10000};

    explicit MatrixDirectorySearchNotifier(std::shared_ptr<MatrixDirectorySearchGateway> gateway,
                                           std::chrono::milliseconds timeout = kTimeout);
    ~MatrixDirectorySearchNotifier() override;

    // Joins the request of the same query while it runs; a query of fewer
    // than 2 characters sends nothing and empties the state.
    QCoro::Task<void> search(QString query);
    // Repeats the query the state belongs to.
    QCoro::Task<void> retry();

private:
    static QCoro::Task<void> run(QPointer<MatrixDirectorySearchNotifier> self,
                                 std::shared_ptr<MatrixDirectorySearchGateway> gateway, QString query, int generation,
                                 std::chrono::milliseconds timeout, std::shared_ptr<core::SharedCompletion> done);
    bool isCurrent(int generation);
    QList<core::MatrixProfile> project(const QList<core::MatrixProfile>& results) const;

    std::shared_ptr<MatrixDirectorySearchGateway> gateway_;
    std::chrono::milliseconds timeout_;
    std::optional<QString> boundUserId_;
    int generation_ = 0;
    std::shared_ptr<core::SharedCompletion> inFlight_;
};

// Made anew for every login, logout and account switch.
extern const platform::Provider<platform::Computed<std::shared_ptr<MatrixDirectorySearchGateway>>>
    matrixDirectorySearchGatewayProvider;
// A fresh holder for every session and gateway; dropped once no view watches it.
extern const platform::Provider<platform::Computed<std::shared_ptr<MatrixDirectorySearchNotifier>>>
    matrixDirectorySearchProvider;

} // namespace tessaly::features::contacts
