/*
 * Answers the post composer's calls with the real social service, a Qt timer and the file selector
 * plugin, and keeps the process-wide slot for a replacement gateway. Callers go through
 * instance(), which chooses between the installed gateway and the real one at each call, so a
 * replacement counts from the next call on.
 */
#include "features/social/screens/post_composer_gateway.h"

#include "core/social/matrix_social_service.h"
#include "core/utils/media_extensions.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/plugin_registry.h"

#include <stdexcept>

namespace tessaly::features::social {
namespace {

// Not owned: whoever installs a gateway keeps it alive, and sets null before destroying it.
PostComposerGateway* installedComposerGateway = nullptr;

class QtDraftSaveTimer : public DraftSaveTimer {
public:
    QtDraftSaveTimer()
    {
        timer_.setSingleShot(true);
        // The timer is a member, so this connection ends together with the object the lambda
        // points to.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (fire_)
                fire_();
        });
    }
    void start(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        fire_ = std::move(fire);
        // Starting a running timer restarts it: start(800 ms) at 0 and again at 500 fires once, at
        // 1300, with the second callback.
        timer_.start(delay);
    }
    void cancel() override { timer_.stop(); }

private:
    QTimer timer_;
    std::function<void()> fire_;
};

} // namespace

PostComposerGateway& PostComposerGateway::instance()
{
    // Built at the first call, even when another gateway is installed by then.
    static ServicePostComposerGateway services;
    return installedComposerGateway ? *installedComposerGateway : services;
}

void PostComposerGateway::setInstance(PostComposerGateway* gateway) { installedComposerGateway = gateway; }

QString ServicePostComposerGateway::defaultPostVisibility()
{
    try {
        return core::MatrixSocialService::getPreference(QStringLiteral("default_post_visibility")).toString();
    } catch (const std::exception&) {
        return {};
    }
}

bool ServicePostComposerGateway::isSocialPageRoomId(const QString& roomId)
{
    return core::MatrixSocialService::isSocialPageRoomId(roomId);
}

std::unique_ptr<DraftSaveTimer> ServicePostComposerGateway::draftSaveTimer()
{
    return std::make_unique<QtDraftSaveTimer>();
}

QList<QUrl> ServicePostComposerGateway::pickFiles(PickKind kind, const QString& title)
{
    auto* files = plugins::PluginRegistry::installedPlugin<plugins::FileSelectorPlugin>();
    if (!files || !files->isAvailable())
        throw std::runtime_error("no file picker");
    QList<plugins::FileTypeFilter> filters;
    if (kind == PickKind::photos)
        filters.append({title, core::mediaExtensions(core::MediaExtensionKind::image)});
    else if (kind == PickKind::video)
        filters.append({title, core::mediaExtensions(core::MediaExtensionKind::video)});
    QList<QUrl> picked;
    // The last argument allows several files: true for photos and documents, false for a video.
    // Documents get here with an empty filter list, so no file type is singled out.
    for (const QString& path : files->openFiles(title, filters, kind != PickKind::video))
        picked.append(QUrl::fromLocalFile(path));
    return picked;
}

} // namespace tessaly::features::social
