#pragma once

#include "core/matrix/matrix_service.h"

#include <QObject>
#include <optional>
#include <utility>

namespace tessaly::core {

// One value kept with the key it was made from, for work that many callers
// repeat with the same inputs. Dropped when the session signs out, so nothing
// of an account stays in memory after it.
template <class Key, class Value>
class SignedInMemo {
public:
    explicit SignedInMemo(MatrixService& session) : guard_(new QObject(&session))
    {
        // The guard is the session's: the memo is meant to live as long as the process.
        QObject::connect(&session, &MatrixService::stateChanged, guard_, [this, &session] {
            if (!session.isLoggedIn())
                kept_.reset();
        });
    }
    ~SignedInMemo() { delete guard_; }
    SignedInMemo(const SignedInMemo&) = delete;
    SignedInMemo& operator=(const SignedInMemo&) = delete;

    // The value kept for this key; none for any other.
    const Value* find(const Key& key) const { return kept_ && kept_->first == key ? &kept_->second : nullptr; }
    const Value& remember(Key key, Value value)
    {
        kept_.emplace(std::move(key), std::move(value));
        return kept_->second;
    }

private:
    QObject* guard_;
    std::optional<std::pair<Key, Value>> kept_;
};

} // namespace tessaly::core
