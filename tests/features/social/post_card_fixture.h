#pragma once

#include "app/router_provider.h"
#include "core/social/feed/feed_notifier.h"
#include "core/l10n/relative_time_vi.h"
#include "core/providers/admin_providers.h"
#include "core/utils/shared_completion.h"
#include "tests/core/social/feed/action_feed_backend.h"
#include "platform/router/router.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/await_ceiling.h"

#include <QHash>
#include <QQuickItem>
#include <QTest>

namespace tessaly::features::social {

// The feed backend with the names the test gives its users and the account's bookmarks.
class NamedFeedBackend : public core::ActionFeedBackend {
public:
    QHash<QString, QString> names;
    std::vector<core::PostDto> bookmarks;
    std::vector<core::PostDto> savedPosts() const override { return bookmarks; }
    std::optional<QString> cachedDisplayName(const QString& userId) override
    {
        return names.contains(userId) ? std::optional<QString>(names.value(userId)) : std::nullopt;
    }
};

// Cards offscreen in a snack bar host over a feed state the test writes, signed
// in as kMe to a backend whose answers the test gives.
class PostCardTest : public chat::QmlSceneFixture {
protected:
    PostCardTest() : chat::QmlSceneFixture({900, 1200}) {}

    void SetUp() override
    {
        core::registerVietnameseRelativeTimeMessages();
        backend_->userId = kMe;
        providers_.override(core::feedProvider, std::make_unique<core::FeedNotifier>(backend_));
        chat::QmlSceneFixture::SetUp();
    }

    // The administrator role as the provider gives it; none: still being asked for until
    // pendingRole_ completes, and then an administrator.
    void setAdministrator(std::optional<bool> administrator)
    {
        providers_.override(core::systemAdminRoleProvider,
                            std::make_unique<platform::FutureValue<core::AdminRoleStatus>>(
                                [administrator, pending = pendingRole_](platform::Ref&) -> QCoro::Task<core::AdminRoleStatus> {
                                    if (!administrator)
                                        co_await core::SharedCompletion::wait(pending);
                                    co_return core::AdminRoleStatus{administrator.value_or(true)};
                                }));
    }

    // Cards of the ids, one below the other, the first as "card".
    void showCards(const QStringList& ids, const QString& extra = {})
    {
        QString cards;
        for (qsizetype i = 0; i < ids.size(); ++i)
            cards += QStringLiteral("PostCard { objectName: \"%1\"; width: parent.width; postId: \"%2\"; %3 }\n")
                         .arg(i == 0 ? QStringLiteral("card") : QStringLiteral("card%1").arg(i), ids.at(i), extra);
        show(QStringLiteral("import Tessaly.Social\nSnackBarHost { objectName: \"page\"; anchors.fill: parent\n"
                            "Column { width: parent.width\n%1 } }")
                 .arg(cards));
    }
    core::FeedNotifier& feed() { return providers_.read(core::feedProvider); }
    QString location() { return providers_.read(app::routerProvider).current().location.text; }
    void setPosts(QList<core::PostDto> posts, QHash<QString, QList<core::PostComment>> comments = {})
    {
        core::FeedState state = feed().state();
        state.posts = std::move(posts);
        state.commentsByPost = std::move(comments);
        feed().setState(std::move(state));
        settle();
    }
    QObject* controller(const QString& card = QStringLiteral("card"))
    {
        QQuickItem* found = item(card);
        return found ? found->property("controller").value<QObject*>() : nullptr;
    }
    bool awaitSnackBar(const QString& expected)
    {
        return QTest::qWaitFor(
            [&] {
                settle();
                return item(QStringLiteral("page"))->property("message").toString() == expected;
            },
            tessaly::testing::kAwaitCeilingMs);
    }
    // Snack bars queue: the next one shows once this one is gone.
    void hideSnackBar()
    {
        QMetaObject::invokeMethod(item(QStringLiteral("page")), "hideCurrent");
        settle();
    }
    bool isShown(const QString& name)
    {
        QQuickItem* found = find(name, view_.window().contentItem());
        return found && found->isVisible();
    }

    // A post of five minutes ago by the author, named "Lan", as the test changes it.
    core::PostDto post(const QString& id, const QString& authorId,
                       const std::function<void(core::PostDto::Fields&)>& change = {}) const
    {
        core::PostDto::Fields fields{.id = id,
                                     .roomId = QStringLiteral("!wall:hs"),
                                     .content = QStringLiteral("Bài của ") + authorId,
                                     .createdAt = created_,
                                     .updatedAt = created_,
                                     .author = core::PostAuthorDto(
                                         {.id = authorId, .matrixId = authorId, .displayName = QStringLiteral("Lan")})};
        if (change)
            change(fields);
        return core::PostDto(std::move(fields));
    }
    static core::PostComment comment(const QString& id, const QString& postId)
    {
        return core::PostComment({.id = id, .postId = postId, .authorId = QStringLiteral("@bob:hs"),
                                  .authorName = QStringLiteral("Bob"), .content = QStringLiteral("Hay")});
    }

    static inline const QString kMe = QStringLiteral("@me:hs");
    // One time for every post of a test, so a post written again is the same post.
    const QDateTime created_ = QDateTime::currentDateTime().addSecs(-300);
    std::shared_ptr<NamedFeedBackend> backend_ = std::make_shared<NamedFeedBackend>();
    // Until it completes, a role set as none stays loading.
    std::shared_ptr<core::SharedCompletion> pendingRole_ = std::make_shared<core::SharedCompletion>();
};

} // namespace tessaly::features::social
