#pragma once

#include "core/ai/ai_summary_record.h"
#include "platform/state/observable.h"

#include <QCoroTask>
#include <QList>
#include <optional>

namespace tessaly::core {

class AISummaryHistoryService;

// One user's summary history as state: none while the first load runs, then
// the records, newest first, reloaded whenever this user's history changes.
// Without a user it is the empty list and never reads the vault.
class AISummaryHistoryNotifier : public platform::ObservableValue<std::optional<QList<AISummaryRecord>>> {
    Q_OBJECT
public:
    explicit AISummaryHistoryNotifier(std::optional<QString> userId, AISummaryHistoryService& service,
                                      QObject* parent = nullptr);
    explicit AISummaryHistoryNotifier(std::optional<QString> userId, QObject* parent = nullptr);

    const std::optional<QString>& userId() const { return userId_; }
    QCoro::Task<void> reload();
    // The announcements that follow reload the state; failures reach the caller.
    QCoro::Task<void> remove(QString recordId);
    QCoro::Task<void> clear();
    // Stops listening; a load that finishes afterwards changes nothing.
    void dispose();

private:
    std::optional<QString> userId_;
    AISummaryHistoryService& service_;
    QMetaObject::Connection subscription_;
    bool disposed_ = false;
};

} // namespace tessaly::core
