/*
 * Feeds one user's presence to the views. Each build records the repository it got, then either
 * delivers a restricted value or subscribes and starts a refresh.
 */
#include "core/providers/user_presence_notifier.h"

#include "core/providers/session_providers.h"
#include "core/rooms/people/presence/matrix_presence_repository.h"

namespace tessaly::core {

bool _isPresenceUserId(const QString& text)
{
    const QString id = text.trimmed();
    const qsizetype colon = id.indexOf(u':');
    // For "@a:b" the colon is at 2 and the size is 4, so it passes; "@:b" fails with its colon at
    // 1, and "@a:" because 2 < 2 is false.
    return id.startsWith(u'@') && colon > 1 && colon < id.size() - 1;
}

void UserPresenceNotifier::build(platform::Ref& ref)
{
    restart();
    MatrixPresenceRepository* repository = ref.watch(matrixPresenceRepositoryProvider).value();
    repository_ = repository;
    if (!repository || !_isPresenceUserId(userId_)) {
        deliver(platform::AsyncValue<PresencePresentation>::withData(
            PresencePresentation::unknown(PresenceUnknownReason::restricted)));
        return;
    }
    // A later build may hold another repository; values from the former one are then dropped.
    const auto current = [this, repository] { return repository_ == repository; };
    repository->watch(userId_, ref.scope(), [this, current](const PresencePresentation& presentation) {
        if (current())
            deliver(platform::AsyncValue<PresencePresentation>::withData(presentation));
    });
    settle(repository->refresh(userId_), ref.scope());
}

} // namespace tessaly::core
