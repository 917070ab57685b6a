/*
 * Answers the own profile screen's questions from a plain state struct that the test fills in. The
 * source only reads that state, at the moment of each call, so a change made between two calls
 * shows up in the next answer.
 */
#pragma once

#include "core/utils/copy_of.h"
#include "features/profile/screens/own_profile_source.h"

#include <stdexcept>

namespace tessaly::features::profile {

// The session's side of the own profile held by hand.
struct FakeOwnProfileState {
    std::optional<QString> userId;
    bool ready = true;
    std::optional<OwnProfileRecord> profile;
    QString memberAvatarUrl;
    ContactMap contact;
    std::optional<ContactMap> extended;
};

// The state is shared with the test, which can go on changing it after the source has been handed
// over. A missing profile is a normal, empty answer from the lookup, not an error.
class FakeOwnProfileSource : public OwnProfileSource {
public:
    explicit FakeOwnProfileSource(std::shared_ptr<FakeOwnProfileState> state) : state_(std::move(state)) {}

    std::optional<QString> userId() override { return state_->userId; }
    bool isReady() override { return state_->ready; }
    QCoro::Task<std::optional<OwnProfileRecord>> lookUpProfile(QString) override { co_return core::copyOf(state_->profile); }
    QString memberAvatarUrl(const QString&) override { return state_->memberAvatarUrl; }
    ContactMap contactInfo(const QString&) override { return state_->contact; }
    QCoro::Task<ContactMap> extendedProfile(QString, QString) override
    {
        // Unset means the request fails, while an empty map is a successful answer with nothing in
        // it.
        if (!state_->extended)
            throw std::runtime_error("extended profile unavailable");
        co_return core::copyOf(*state_->extended);
    }

private:
    std::shared_ptr<FakeOwnProfileState> state_;
};

} // namespace tessaly::features::profile
