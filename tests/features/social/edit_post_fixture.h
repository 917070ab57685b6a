#pragma once

#include "core/veska/post_dto.h"
#include "features/social/screens/edit_post_controller.h"
#include "platform/plugins/plugin_registry.h"
#include "tests/features/chat/scripted_file_selector.h"
#include "tests/features/social/feed_scene_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QPointer>
#include <functional>

namespace tessaly::features::social {

// The feed's post of that id; a failure and an empty post when it has none.
inline const core::PostDto& postIn(core::FeedNotifier& feed, const QString& id)
{
    for (const core::PostDto& post : feed.state().posts) {
        if (post.id() == id)
            return post;
    }
    static const core::PostDto none({.author = core::PostAuthorDto({})});
    ADD_FAILURE() << "the feed holds no post " << id.toStdString();
    return none;
}

// Files on disk for the editor's file dialogs, which answer with the paths
// the test chose; installed for the test's lifetime.
class EditorFileDialogs {
public:
    EditorFileDialogs()
    {
        auto selector = std::make_unique<chat::ScriptedFileSelector>();
        selector_ = selector.get();
        registry_.registerPlugin(std::move(selector));
        plugins::PluginRegistry::install(&registry_);
    }
    ~EditorFileDialogs() { plugins::PluginRegistry::install(nullptr); }

    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(QDir(folder_.path()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // The next dialog answers with these paths.
    void answer(QStringList paths) { selector_->answer = std::move(paths); }
    chat::ScriptedFileSelector& selector() { return *selector_; }

private:
    QTemporaryDir folder_;
    plugins::PluginRegistry registry_;
    chat::ScriptedFileSelector* selector_ = nullptr;
};

// The post editor offscreen over a feed whose backend the test answers: as
// the route's page in a snack bar host, or as the card's dialog over one.
class EditPostSceneTest : public FeedSceneTest {
protected:
    EditPostSceneTest() : FeedSceneTest({900, 1000}) {}

    void showPage(const QString& postId)
    {
        show(QStringLiteral("import Tessaly.Social\nSnackBarHost { objectName: \"page\"; anchors.fill: parent\n"
                            "EditPostScreen { objectName: \"editor\"; anchors.fill: parent; postId: \"%1\" } }")
                 .arg(postId));
    }
    // The dialog opened by the singleton over an item of the page, as the card opens it.
    void showDialog(const QString& postId)
    {
        show(QStringLiteral("import Tessaly.Social\nSnackBarHost { objectName: \"page\"; anchors.fill: parent\n"
                            "Item { id: opener; anchors.fill: parent }\n"
                            "function open(id) { return EditPostDialog.show(opener, id) } }"));
        QVariant made;
        QMetaObject::invokeMethod(scene_, "open", Q_RETURN_ARG(QVariant, made), Q_ARG(QVariant, postId));
        dialog_ = made.value<QObject*>();
        ASSERT_NE(dialog_, nullptr);
        settle();
    }
    EditPostController* editor()
    {
        QObject* found = dialog_ ? dialog_->property("controller").value<QObject*>()
                                 : item(QStringLiteral("editor"))->property("controller").value<QObject*>();
        return qobject_cast<EditPostController*>(found);
    }
    QQuickItem* root() { return dialog_ ? contentOf(dialog_) : item(QStringLiteral("editor")); }
    QQuickItem* saveButton()
    {
        return item(dialog_ ? QStringLiteral("editPostDialogSave") : QStringLiteral("editPostPageSave"), root());
    }
    QString saveLabel() { return text(QStringLiteral("editPostSaveLabel"), saveButton()); }
    bool awaitIdle()
    {
        return until([&] { return !editor()->saving(); });
    }
    bool awaitHeld(int count = 1)
    {
        return until([&] { return backend_->waiting() == count; });
    }

    // One of our posts in a room, so that an edit goes to the server.
    static core::PostDto ownPost(const QString& id, const std::function<void(core::PostDto::Fields&)>& shape = {})
    {
        const QDateTime created = QDateTime::currentDateTime().addSecs(-600);
        core::PostDto::Fields fields{
            .id = id,
            .roomId = QStringLiteral("!wall:hs"),
            .content = QStringLiteral("Bài cũ"),
            .createdAt = created,
            .updatedAt = created,
            .author = core::PostAuthorDto({.id = kMe, .matrixId = kMe, .displayName = QStringLiteral("An Nguyễn")})};
        if (shape)
            shape(fields);
        return core::PostDto(std::move(fields));
    }
    void setPosts(QList<core::PostDto> posts) { setState(core::FeedState{}.copyWith({.posts = std::move(posts)})); }
    const core::PostDto& postInFeed(const QString& id) { return postIn(feed(), id); }

    // Gone once the dialog closed.
    QPointer<QObject> dialog_;
    EditorFileDialogs files_;
};

} // namespace tessaly::features::social
