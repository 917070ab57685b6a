#pragma once

#include "core/matrix/matrix_service.h"
#include "core/social/records/social_page_config.h"
#include "core/social/records/social_pages.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::features::social {

// What a wall's screen shows of its room, read from what the client holds
// now; nothing here waits.
struct GroupWallFacts {
    bool roomKnown = false;
    bool joined = false;
    // The room list's entry, when the room is in the list.
    bool listed = false;
    QString listName;
    std::optional<QString> listAvatarUrl;
    std::optional<int> listMemberCount;
    // The client's own view of the room.
    QString roomName;
    std::optional<QString> roomAvatarUrl; // as the homeserver serves it
    int summaryJoinedCount = 0;
    QString topic;
    core::SocialPageConfig config;
    bool pageRoom = false; // the room reads as a social page by its id
    int powerLevel = 0;
    bool canPost = false;
    QList<core::MatrixProfile> members;
    // The signed-in user, empty without a client.
    QString ownUserId;
    std::optional<QString> ownAvatarUrl;
    std::optional<QString> ownName;
};

// The social service and the room list as the wall's screens use them; tests
// install their own.
class GroupWallSource {
public:
    virtual ~GroupWallSource() = default;

    virtual GroupWallFacts facts(const QString& roomId) = 0;
    virtual int userPowerLevel(const QString& roomId, const QString& userId) = 0;
    // Everyone the user knows, closest first.
    virtual QList<core::MatrixProfile> colleagues() = 0;
    // Calls back on each state event of the room the client takes in (levels,
    // members, name, topic, configuration), until the context ends.
    virtual QMetaObject::Connection watchRoom(const QString& roomId, QObject* context, std::function<void()> onChange) = 0;

    virtual QCoro::Task<void> loadMembers(QString roomId) = 0;
    virtual QCoro::Task<bool> follow(QString roomId) = 0;
    virtual QCoro::Task<bool> leave(QString roomId) = 0;
    virtual QCoro::Task<void> setRole(QString roomId, QString userId, int powerLevel) = 0;
    // How many invitations went through.
    virtual QCoro::Task<int> invite(QString roomId, QStringList userIds) = 0;
    virtual QCoro::Task<void> saveSettings(core::SocialPageSettings settings) = 0;
};

// Over the process's social service and room service.
std::unique_ptr<GroupWallSource> makeSessionGroupWallSource();

class GroupWallSourceHolder : public platform::Observable {
    Q_OBJECT
public:
    explicit GroupWallSourceHolder(std::unique_ptr<GroupWallSource> source) : source_(std::move(source)) {}
    GroupWallSource& source() const { return *source_; }

private:
    std::unique_ptr<GroupWallSource> source_;
};

extern const platform::Provider<GroupWallSourceHolder> groupWallSourceProvider;

} // namespace tessaly::features::social
