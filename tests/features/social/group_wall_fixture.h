/*
 * Lets wall tests run without a server: FakeGroupWallSource answers from plain fields and records
 * what was asked of it, and GroupWallSceneTest puts it and an unstarted feed in place of the real
 * providers. A test sets source_->wall first, then calls showWall. Facts changed later reach the
 * screen when the controller reads them again, through rebuild or roomChanged. The scene can be
 * deleted and shown again within one test, while the source and its recorded calls live on.
 */
#pragma once

#include "core/social/feed/feed_notifier.h"
#include "features/social/screens/group_wall_controller.h"
#include "features/social/screens/group_wall_source.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/await_ceiling.h"

#include <QSignalSpy>
#include <QTest>

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <exception>
#include <optional>
#include <vector>

namespace tessaly::features::social {

// The wall's room as the test sets it, and what the screens asked of it.
class FakeGroupWallSource : public GroupWallSource {
public:
    // The one answer for whichever room id is asked, returned by value; a change here is seen at
    // the next call of facts().
    GroupWallFacts wall;
    QHash<QString, int> levels; // by user id; 0 for anyone else
    QList<core::MatrixProfile> known;
    bool followResult = true;
    bool leaveResult = true;
    int invitedCount = -1; // -1: all of them
    std::exception_ptr refusal; // thrown by the next role change or save

    // The context is held by a QPointer, which turns null when the object is destroyed, so entries
    // of deleted scenes may stay in the list.
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> watchers;
    int memberLoads = 0;
    QStringList roleChanges; // "user=level"
    QList<QStringList> invitations;
    std::vector<core::SocialPageSettings> saved;

    GroupWallFacts facts(const QString&) override { return wall; }
    int userPowerLevel(const QString&, const QString& userId) override { return levels.value(userId, 0); }
    QList<core::MatrixProfile> colleagues() override { return known; }
    QMetaObject::Connection watchRoom(const QString&, QObject* context, std::function<void()> onChange) override
    {
        watchers.emplace_back(context, std::move(onChange));
        // An empty connection, as no signal stands behind it: disconnecting it does nothing, and
        // the context's life alone decides whether the callback still runs.
        return {};
    }
    // A state event of the room came in.
    void roomChanged()
    {
        for (const auto& [context, onChange] : watchers) {
            // A callback may use its context, so it is skipped once that object is gone.
            if (context)
                onChange();
        }
    }
    QCoro::Task<void> loadMembers(QString) override
    {
        // Tests read this count to tell how many refreshes have run.
        ++memberLoads;
        co_return;
    }
    QCoro::Task<bool> follow(QString) override { co_return followResult; }
    QCoro::Task<bool> leave(QString) override { co_return leaveResult; }
    QCoro::Task<void> setRole(QString, QString userId, int powerLevel) override
    {
        // Comes first, so a refused change is not recorded and the member's level stays as it was.
        throwRefusal();
        roleChanges << userId + u'=' + QString::number(powerLevel);
        levels[userId] = powerLevel;
        co_return;
    }
    QCoro::Task<int> invite(QString, QStringList userIds) override
    {
        invitations << userIds;
        // With two ids the default -1 gives 2; an invitedCount of 1 gives 1, as if one of them had
        // been refused. The full list is recorded either way.
        co_return invitedCount < 0 ? static_cast<int>(userIds.size()) : invitedCount;
    }
    QCoro::Task<void> saveSettings(core::SocialPageSettings settings) override
    {
        throwRefusal();
        saved.push_back(std::move(settings));
        co_return;
    }

private:
    void throwRefusal()
    {
        // The stored exception is taken out before it is thrown, so one refusal fails one call and
        // a retry succeeds. Thrown inside the coroutine, it reaches the caller that awaits the
        // task.
        if (refusal)
            std::rethrow_exception(std::exchange(refusal, nullptr));
    }
};

inline core::MatrixProfile profile(const QString& userId, std::optional<QString> name = std::nullopt)
{
    return core::MatrixProfile{.userId = userId, .displayName = std::move(name)};
}

// One wall screen offscreen inside a snack bar host, over a room the test
// describes; any QML warning fails the test.
class GroupWallSceneTest : public chat::QmlSceneFixture {
protected:
    explicit GroupWallSceneTest(QSize size = {900, 1000}) : chat::QmlSceneFixture(size)
    {
        auto source = std::make_unique<FakeGroupWallSource>();
        // Kept before the ownership moves to the provider's holder. The pointer does not own the
        // source and is good for as long as that holder lives.
        source_ = source.get();
        source_->wall.roomKnown = true;
        source_->wall.joined = true;
        source_->wall.listed = true;
        source_->wall.listName = QStringLiteral("Phòng Marketing");
        source_->wall.ownUserId = QStringLiteral("@me:hs");
        source_->wall.canPost = true;
        providers_.override(groupWallSourceProvider, std::make_unique<GroupWallSourceHolder>(std::move(source)));
        // Never started: it shows only the states the test puts in.
        providers_.override(core::feedProvider, std::make_unique<core::FeedNotifier>());
    }

    core::FeedNotifier& feed() { return providers_.read(core::feedProvider); }
    // A post belongs to a room, a group, both or neither, and the wall chooses by these two ids.
    // The text comes from the id, so "$here" reads "Bài $here" and a row can be told by it.
    static core::PostDto post(const QString& id, std::optional<QString> roomId, std::optional<QString> groupId = std::nullopt)
    {
        const QDateTime at = QDateTime::currentDateTimeUtc();
        return core::PostDto({.id = id,
                              .roomId = std::move(roomId),
                              .groupId = std::move(groupId),
                              .content = QStringLiteral("Bài ") + id,
                              .createdAt = at,
                              .updatedAt = at,
                              .author = core::PostAuthorDto({.id = QStringLiteral("@an:hs"),
                                                             .matrixId = QStringLiteral("@an:hs"),
                                                             .displayName = QStringLiteral("An")})});
    }

    // extra goes into the page's QML as further property bindings, such as openedFromChat: true.
    // It is source text, so string values need their own quotes.
    void showWall(const QString& extra = QString())
    {
        show(QStringLiteral("import Tessaly.Social\nSnackBarHost { objectName: \"host\"\n"
                            "GroupSocialFeedScreen { objectName: \"page\"; anchors.fill: parent; "
                            "wallRoomId: \"!wall:hs\"; %1 } }")
                 .arg(extra));
    }
    GroupWallController* wall()
    {
        QQuickItem* page = item(QStringLiteral("page"));
        return page ? page->property("controller").value<GroupWallController*>() : nullptr;
    }
    // The wall read again, as after a change of the feed.
    void rebuild()
    {
        wall()->refresh();
        settle();
    }
    // True when the item exists and neither it nor a parent above it is hidden. A missing item
    // answers false too, so a false result does not tell hidden from not created.
    bool isShown(const QString& name, QQuickItem* root = nullptr)
    {
        QQuickItem* found = find(name, root ? root : view_.window().contentItem());
        if (!found || !found->isVisible())
            return false;
        for (QQuickItem* up = found->parentItem(); up; up = up->parentItem()) {
            if (!up->isVisible())
                return false;
        }
        return true;
    }
    QString snackBar() const { return scene_->property("message").toString(); }
    // The next message shows at once.
    void hideSnackBar()
    {
        QMetaObject::invokeMethod(scene_, "hideCurrent");
        settle();
    }

    FakeGroupWallSource* source_ = nullptr;
};

} // namespace tessaly::features::social
