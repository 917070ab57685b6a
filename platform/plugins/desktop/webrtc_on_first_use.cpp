// The call engine behind a plug-in that loads it on the first call needing it:
// until a call, no media library is mapped into the process.
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/desktop/lazy_module.h"
#include "platform/plugins/desktop/webrtc_engine_module.h"
#include "platform/plugins/webrtc_plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QVideoSink>

namespace tessaly::plugins {
namespace {

// The engine module, loaded once; its calls fail as unsupported when it did not load.
class EngineModule : public LazyModule<WebRtcPlugin> {
public:
    explicit EngineModule(QString path) : LazyModule(std::move(path), kWebRtcEngineEntryPointName) {}

    WebRtcPlugin& engine()
    {
        WebRtcPlugin* engine = get();
        if (!engine)
            throw MediaEngineError::notSupported(
                QStringLiteral("The call engine could not be loaded: %1").arg(failure()));
        return *engine;
    }
};

// A renderer that asks for the engine's own only when it is first needed: the
// call service makes its renderers at start, long before any call.
class DeferredRenderer final : public VideoRenderer {
public:
    explicit DeferredRenderer(std::shared_ptr<EngineModule> module) : module_(std::move(module)) {}

    QCoro::Task<void> initialize() override { co_await real().initialize(); }

    void setStream(MediaStreamPtr stream) override
    {
        if (stream || real_)
            real().setStream(std::move(stream));
    }

    MediaStreamPtr stream() const override { return real_ ? real_->stream() : nullptr; }
    QObject* videoSink() const override { return sink_; }

    void setVideoSink(QObject* sink) override
    {
        auto* videoSink = qobject_cast<QVideoSink*>(sink);
        if (sink_ == videoSink)
            return;
        sink_ = videoSink;
        if (real_)
            real_->setVideoSink(sink_);
        Q_EMIT videoSinkChanged();
    }

    QCoro::Task<void> dispose() override
    {
        if (real_)
            co_await real_->dispose();
    }

private:
    VideoRenderer& real()
    {
        if (!real_) {
            real_ = module_->engine().createRenderer();
            real_->setVideoSink(sink_);
        }
        return *real_;
    }

    std::shared_ptr<EngineModule> module_;
    std::unique_ptr<VideoRenderer> real_;
    QPointer<QVideoSink> sink_;
};

class WebRtcOnFirstUse final : public WebRtcPlugin {
public:
    explicit WebRtcOnFirstUse(QString modulePath) : module_(std::make_shared<EngineModule>(std::move(modulePath))) {}

    // Available until a load says otherwise; then the engine answers.
    bool isAvailable() const override
    {
        if (const WebRtcPlugin* engine = module_->loaded())
            return engine->isAvailable();
        return !module_->failed();
    }

    QCoro::Task<PeerConnectionPtr> createPeerConnection(nlohmann::ordered_json configuration) override
    {
        co_return co_await module_->engine().createPeerConnection(std::move(configuration));
    }

    QCoro::Task<MediaStreamPtr> getUserMedia(nlohmann::ordered_json constraints) override
    {
        co_return co_await module_->engine().getUserMedia(std::move(constraints));
    }

    QCoro::Task<MediaStreamPtr> getDisplayMedia(nlohmann::ordered_json constraints) override
    {
        co_return co_await module_->engine().getDisplayMedia(std::move(constraints));
    }

    QCoro::Task<MediaStreamPtr> createLocalMediaStream(QString label) override
    {
        co_return co_await module_->engine().createLocalMediaStream(std::move(label));
    }

    std::unique_ptr<VideoRenderer> createRenderer() override { return std::make_unique<DeferredRenderer>(module_); }

    QCoro::Task<void> setSpeakerphoneOn(bool on) override { co_await module_->engine().setSpeakerphoneOn(on); }

    // Tracks come from the engine, so it is loaded whenever there is one.
    QCoro::Task<void> setVolume(MediaTrackPtr track, double volume) override
    {
        if (WebRtcPlugin* engine = module_->loaded())
            co_await engine->setVolume(std::move(track), volume);
    }

private:
    std::shared_ptr<EngineModule> module_;
};

} // namespace

std::unique_ptr<WebRtcPlugin> createDesktopWebRtc(const QString& modulePath)
{
    return std::make_unique<WebRtcOnFirstUse>(modulePath);
}

QString desktopWebRtcModulePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kWebRtcEngineModuleName));
}

} // namespace tessaly::plugins
