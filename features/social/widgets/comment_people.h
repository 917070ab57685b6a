#pragma once

#include "core/social/feed/feed_notifier.h"
#include "core/matrix/matrix_service.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QList>
#include <QString>

#include <optional>

namespace tessaly::features::social {

// Who a comment names: the names and pictures the feed's backend has at hand
// and the colleagues the social service knows, asked again at every rebuild.
class CommentPeople : public platform::Observable {
    Q_OBJECT
public:
    explicit CommentPeople(core::FeedNotifier& feed) : feed_(feed) {}

    virtual std::optional<QString> cachedDisplayName(const QString& userId);
    virtual std::optional<QString> cachedAvatarUrl(const QString& userId);
    // The member's own avatar in the room as its state has it; none when unknown.
    virtual std::optional<QString> memberAvatarUrl(const QString& roomId, const QString& userId);
    // An mxc reference at the homeserver's media address; other texts unchanged; none for a blank one.
    virtual std::optional<QString> mediaUrl(const QString& url);
    // Colleagues closest first for a mention typed in that room.
    virtual QList<core::MatrixProfile> knownColleagues(const QString& roomId, const QString& query);
    // Never empty.
    virtual QString resolveUserDisplayName(const QString& userId);

private:
    core::FeedNotifier& feed_;
};

extern const platform::Provider<CommentPeople> commentPeopleProvider;

// The name to show for a comment's author: the stored one unless it is a placeholder or a raw id.
QString resolveCleanName(CommentPeople& people, const QString& userId, const std::optional<QString>& storedName);
// The stored picture, the cached one, else the member's in the room; none shows the initials.
std::optional<QString> resolveAvatarUrl(CommentPeople& people, const QString& userId,
                                        const std::optional<QString>& storedAvatar, const QString& roomId);

} // namespace tessaly::features::social
