#pragma once

#include "core/utils/shared_completion.h"
#include "features/contacts/repositories/contact_sort_preference_store.h"

#include <QHash>
#include <QStringList>
#include <stdexcept>

namespace tessaly::features::contacts::rows {

// Sort modes in memory; reads and writes run at once or wait until the test
// releases them, and a write can be made to fail.
class FakeSortStorage : public ContactSortStorage {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        ++reads;
        if (holdReads) {
            auto gate = heldReads.emplace_back(std::make_shared<core::SharedCompletion>());
            co_await core::SharedCompletion::wait(gate);
        }
        if (!values.contains(key))
            co_return std::nullopt;
        co_return values.value(key);
    }
    QCoro::Task<void> write(QString key, QString value) override
    {
        writes.append(key + u'=' + value);
        if (holdWrites) {
            auto gate = heldWrites.emplace_back(std::make_shared<core::SharedCompletion>());
            co_await core::SharedCompletion::wait(gate);
        }
        if (failWrites)
            throw std::runtime_error("disk full");
        values.insert(key, value);
    }
    // Lets the oldest held write go on.
    void releaseWrite()
    {
        auto gate = heldWrites.front();
        heldWrites.erase(heldWrites.begin());
        gate->complete();
    }

    QHash<QString, QString> values;
    QStringList writes;
    int reads = 0;
    bool holdReads = false;
    bool holdWrites = false;
    bool failWrites = false;
    std::vector<std::shared_ptr<core::SharedCompletion>> heldReads;
    std::vector<std::shared_ptr<core::SharedCompletion>> heldWrites;
};

} // namespace tessaly::features::contacts::rows
