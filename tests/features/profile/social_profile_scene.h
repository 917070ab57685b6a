/*
 * Shows the social profile wall without a session, on a feed the test controls. The feed provider
 * is replaced before the base fixture is set up; setFeed then writes whole states into it, and the
 * wall reacts as it would to a real load. The backend is shared with the test, which can read the
 * calls the wall made or hold them back. NarrowWall and WideWall differ in window width alone, on
 * either side of the layout switch.
 */
#pragma once

#include "core/social/feed/feed_notifier.h"
#include "features/profile/wall/social_profile_controller.h"
#include "tests/core/social/feed/action_feed_backend.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/cover_photo_server.h"

#include <QQuickItem>

namespace tessaly::features::profile {

// The social profile wall offscreen, without a session, over a feed state
// the test writes; any QML warning fails the test.
class SocialProfileScene : public chat::QmlSceneFixture {
protected:
    explicit SocialProfileScene(int width, int height = 1600) : chat::QmlSceneFixture(QSize(width, height)) {}

    void SetUp() override
    {
        // Has to come before the base SetUp, so that whatever reads the feed first already gets
        // this one.
        providers_.override(core::feedProvider, std::make_unique<core::FeedNotifier>(backend_));
        chat::QmlSceneFixture::SetUp();
    }

    // userId empty: the own wall.
    void showWall(const QString& userId)
    {
        show(QStringLiteral("import Tessaly.Profile\nSocialProfileScreen { objectName: \"page\"; anchors.fill: parent }"),
             {{QStringLiteral("userId"), userId}});
    }
    SocialProfileController* wall()
    {
        return item(QStringLiteral("page"))->property("wall").value<SocialProfileController*>();
    }
    core::FeedNotifier& feed() { return providers_.read(core::feedProvider); }
    // Replaces the whole state, not just the posts. Lists left out become empty, so setFeed({})
    // also ends every follow and friendship set earlier.
    void setFeed(QList<core::PostDto> posts, bool loading = false, QStringList following = {},
                 QStringList friends = {})
    {
        core::FeedState state;
        state.posts = std::move(posts);
        state.isLoading = loading;
        state.followingUserIds = std::move(following);
        state.connectedFriendIds = std::move(friends);
        feed().setState(std::move(state));
        settle();
    }
    // False when the item does not exist, is hidden by itself or by a parent, or has no width. It
    // does not tell whether the item is scrolled into view.
    bool isShown(const QString& name)
    {
        QQuickItem* found = find(name, view_.window().contentItem());
        return found && found->isVisible() && found->width() > 0;
    }
    void selectTab(int index) { click(item(QStringLiteral("wallTab") + QString::number(index))); }

    // The author's id serves as the Matrix id as well. The text is derived from the post id, so
    // $mine reads "Bài $mine" and a test can tell posts apart by it.
    static core::PostDto post(const QString& id, const QString& authorId, QStringList media = {},
                              QStringList mentions = {}, qint64 likes = 0,
                              core::PostVisibility visibility = core::PostVisibility::PUBLIC)
    {
        core::PostDto::Fields fields{.author = core::PostAuthorDto({.id = authorId, .matrixId = authorId})};
        fields.id = id;
        fields.content = QStringLiteral("Bài ") + id;
        fields.mediaUrls = std::move(media);
        fields.mentions = std::move(mentions);
        fields.likesCount = likes;
        fields.visibility = visibility;
        fields.createdAt = fields.updatedAt = QDateTime::currentDateTime();
        return core::PostDto(fields);
    }

    // Who the wall counts as signed in without a session.
    static QString me() { return SocialProfileController::placeholderUserId(); }
    static inline const QString kBob = QStringLiteral("@bob:matrix.org");
    // First, so that the wall's default cover photo is a loopback address.
    tessaly::testing::CoverPhotoServer covers_;
    // Held by shared pointer because the notifier uses it too, while the tests go on reading its
    // calls.
    std::shared_ptr<core::ActionFeedBackend> backend_ = std::make_shared<core::ActionFeedBackend>();
};

// One pixel below the width of 900 at which the wide layout begins.
class NarrowWall : public SocialProfileScene {
protected:
    NarrowWall() : SocialProfileScene(899) {}
};

// The narrowest window that gets the wide layout.
class WideWall : public SocialProfileScene {
protected:
    WideWall() : SocialProfileScene(900) {}
};

} // namespace tessaly::features::profile
