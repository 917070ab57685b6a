#pragma once

#include "platform/state/provider_container.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::features::contacts {

// The last filtered list of a tab: for an equal source and query the very
// same result instance again, so that the online-first list keyed by it
// keeps running between rebuilds.
template <class Source, class Result>
class FilterMemo {
public:
    template <class Filter>
    std::shared_ptr<const Result> get(const Source& source, const QString& query, Filter filter)
    {
        if (!result_ || source_ != source || query_ != query) {
            source_ = source;
            query_ = query;
            result_ = std::make_shared<const Result>(filter(source, query));
        }
        return result_;
    }

private:
    Source source_;
    QString query_;
    std::shared_ptr<const Result> result_;
};

// Watches the online-first stream of one list instance and keeps its
// latest value; a null list stops watching.
template <class List>
class OnlineFirstFollower {
public:
    using Shared = std::shared_ptr<const List>;

    template <class ProviderOf>
    void follow(platform::ProviderContainer& providers, const Shared& list, ProviderOf providerOf,
                std::function<void()> onValue)
    {
        if (list == followed_)
            return;
        followed_ = list;
        latest_.reset();
        subscription_ = list ? providers.listen(providerOf(list),
                                                [this, onValue](auto& holder) {
                                                    if (!holder.value().hasData())
                                                        return;
                                                    latest_ = *holder.value().value;
                                                    onValue();
                                                })
                             : platform::Subscription();
    }
    // None until the stream's first value, a turn after following.
    const std::optional<List>& latest() const { return latest_; }

private:
    Shared followed_;
    platform::Subscription subscription_;
    std::optional<List> latest_;
};

} // namespace tessaly::features::contacts
