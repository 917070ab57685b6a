#pragma once

#include "core/rooms/people/presence/presence_presentation.h"
#include "platform/state/async_value.h"

#include <QString>

namespace tessaly::core {

class MatrixPresenceRepository;

// True for "@localpart:server" after trimming, with neither part empty.
bool _isPresenceUserId(const QString& text);

// One user's presence for the views: the repository's refresh first, then
// every value it publishes for the user; restricted without a repository or
// for a text that is not a user id.
class UserPresenceNotifier : public platform::AsyncHolder<PresencePresentation> {
public:
    explicit UserPresenceNotifier(QString userId) : userId_(std::move(userId)) {}

    // The repository of the current build.
    MatrixPresenceRepository* repository() const { return repository_; }
    void build(platform::Ref& ref) override;

private:
    QString userId_;
    MatrixPresenceRepository* repository_ = nullptr;
};

} // namespace tessaly::core
