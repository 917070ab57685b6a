#include "features/social/screens/post_composer_gateway.h"

#include "core/matrix/matrix_social_service/matrix_social_service.h"

namespace tessaly::features::social {
namespace {

PostComposerGateway* installedComposerGateway = nullptr;

class QtDraftSaveTimer : public DraftSaveTimer {
public:
    QtDraftSaveTimer()
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (fire_)
                fire_();
        });
    }
    void start(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        fire_ = std::move(fire);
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

} // namespace tessaly::features::social
