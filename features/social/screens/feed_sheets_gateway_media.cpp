/*
 * Answers the device and AI requests of the gateway: file picker, camera, video length, chat,
 * illustration and consent. A picked file comes back as a path and a camera photo as JPEG bytes,
 * both in PickedMedia. Each AI call awaits the configuration before its request. Consent is a
 * separate call that aiIllustration does not make itself.
 */
#include "features/social/screens/feed_sheets_gateway.h"

#include "core/media/picked_photo_quality.h"
#include "core/ai/ai_config_service.h"
#include "core/ai/direct_ai_client.h"
#include "core/ai/illustration_consent.h"
#include "features/social/utils/video_duration.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/plugin_registry.h"
#include "shared/widgets/media/camera_photo.h"

#include <QFileInfo>
#include <memory>

namespace tessaly::features::social {

std::optional<PickedMedia> ServiceFeedSheetsGateway::pickFile(const QString& title, const QStringList& extensions)
{
    // A missing or unavailable picker throws, which keeps it apart from a cancelled choice,
    // returned as nullopt.
    auto* files = plugins::PluginRegistry::installedPlugin<plugins::FileSelectorPlugin>();
    if (!files || !files->isAvailable())
        throw std::runtime_error("no file picker");
    const QStringList paths = files->openFiles(title, {{title, extensions}}, false);
    if (paths.isEmpty())
        return std::nullopt;
    // Only the first path is used: "/a/b.jpg" gives the name "b.jpg". The bytes stay empty, so the
    // content has still to be read from the path.
    return PickedMedia{.path = paths.first(), .name = QFileInfo(paths.first()).fileName()};
}

bool ServiceFeedSheetsGateway::hasCamera() { return widgets::hasCamera(); }

QCoro::Task<std::optional<PickedMedia>> ServiceFeedSheetsGateway::takeCameraPhoto()
{
    const std::optional<QImage> shot = co_await widgets::takeCameraPicture();
    // No picture and a failed encoding end the same way, as nullopt.
    const std::optional<QByteArray> bytes = shot ? core::encodeJpegAtPickQuality(*shot) : std::nullopt;
    if (!bytes)
        co_return std::nullopt;
    // Path and name stay empty here, so a caller has to look at the bytes before it relies on a
    // path.
    co_return PickedMedia{.bytes = *bytes};
}

QCoro::Task<std::optional<qint64>> ServiceFeedSheetsGateway::videoDurationMs(QString path)
{
    // Not a coroutine itself: the reader's task is handed on unchanged.
    return readVideoDurationMs(std::move(path));
}


QCoro::Task<QString> ServiceFeedSheetsGateway::aiChat(QString system, QString user)
{
    QList<core::DirectAIMessage> messages;
    // The system message goes in before the user's. Both strings are moved out of parameters that
    // the coroutine owns.
    messages.append(core::DirectAIMessage{.role = QStringLiteral("system"), .content = std::move(system)});
    messages.append(core::DirectAIMessage{.role = QStringLiteral("user"), .content = std::move(user)});
    core::AIConfig config = co_await core::AIConfigService::instance().loadConfig();
    co_return co_await core::DirectAIClient::instance().chat(std::move(config), std::move(messages));
}

QCoro::Task<QByteArray> ServiceFeedSheetsGateway::aiIllustration(QString prompt, int width, int height, int paletteIndex)
{
    core::AIConfig config = co_await core::AIConfigService::instance().loadConfig();
    co_return co_await core::DirectAIClient::instance().generateIllustrationBytes(std::move(config), std::move(prompt),
                                                                                  width, height, paletteIndex);
}

QCoro::Task<bool> ServiceFeedSheetsGateway::confirmIllustration(QQuickItem* context)
{
    co_return co_await core::askIllustrationConsent(context);
}

QString ServiceFeedSheetsGateway::aiErrorText(const std::exception& error)
{
    return core::DirectAIClient::formatErrorFor(error);
}

} // namespace tessaly::features::social
