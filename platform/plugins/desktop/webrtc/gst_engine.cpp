// The desktop's media engine for calls, over GStreamer's webrtcbin.
#include "platform/plugins/desktop/webrtc/gst_engine.h"
#include "platform/plugins/desktop/webrtc/gst_media.h"
#include "platform/plugins/desktop/webrtc/gst_peer_connection.h"
#include "platform/plugins/desktop/webrtc/gst_renderer.h"
#include "platform/plugins/desktop/webrtc/ice_servers.h"
#include "platform/plugins/webrtc_plugin.h"

#include <QGuiApplication>
#include <QScreen>
#include <mutex>
#include <nlohmann/json.hpp>

namespace tessaly::plugins {
namespace {

using gst::CaptureSource;
using Origin = CaptureSource::Origin;

bool gstreamerReady()
{
    // The answer is worked out once per process and concurrent first callers wait for it, so a
    // plugin installed later is noticed after a restart.
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        GError* error = nullptr;
        ready = gst_init_check(nullptr, nullptr, &error);
        if (error)
            g_error_free(error);
        if (ready) {
            // webrtcbin comes in a plugin that may be absent even where GStreamer itself starts,
            // so its factory is looked up as well.
            GstElementFactory* factory = gst_element_factory_find("webrtcbin");
            ready = factory != nullptr;
            if (factory)
                gst_object_unref(factory);
        }
    });
    return ready;
}

bool wanted(const nlohmann::ordered_json& constraints, const char* kind)
{
    const auto it = constraints.find(kind);
    // True or an object asks for the medium; a missing key, false or null does not.
    return it != constraints.end() && (it->is_object() || (it->is_boolean() && it->get<bool>()));
}

// A number of the constraints, given as text or number.
int number(const nlohmann::ordered_json& object, const char* key, int fallback)
{
    const auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (it->is_number_integer())
        return it->get<int>();
    if (it->is_string()) {
        bool ok = false;
        const int value = QString::fromStdString(it->get<std::string>()).toInt(&ok);
        // The text "640" gives 640, while "0", "-5" and "wide" give the fallback.
        return ok && value > 0 ? value : fallback;
    }
    return fallback;
}

std::shared_ptr<GstDevice> deviceRef(GstDevice* device)
{
    // Takes a reference of its own, because devices() releases those of the list before it
    // returns.
    return {static_cast<GstDevice*>(gst_object_ref(device)), [](GstDevice* d) { gst_object_unref(d); }};
}

// The capture devices of one class ("Audio/Source", "Video/Source"), without
// the monitors of audio outputs.
std::vector<std::shared_ptr<GstDevice>> devices(const char* deviceClass)
{
    std::vector<std::shared_ptr<GstDevice>> found;
    GstDeviceMonitor* monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, deviceClass, nullptr);
    // The monitor is not started, so this call probes the hardware once and no device events
    // follow.
    GList* list = gst_device_monitor_get_devices(monitor);
    for (GList* item = list; item; item = item->next) {
        auto* device = GST_DEVICE(item->data);
        GstStructure* properties = gst_device_get_properties(device);
        const gchar* kind = properties ? gst_structure_get_string(properties, "device.class") : nullptr;
        // A device that states no class is kept; only those marked as monitors drop out.
        if (!kind || g_strcmp0(kind, "monitor") != 0)
            found.push_back(deviceRef(device));
        if (properties)
            gst_structure_free(properties);
    }
    g_list_free_full(list, gst_object_unref);
    gst_object_unref(monitor);
    return found;
}

QString nameOf(const std::shared_ptr<GstDevice>& device)
{
    // A source without a device gets the empty name, which lets nextCamera() compare without a
    // check of its own.
    if (!device)
        return {};
    gchar* name = gst_device_get_display_name(device.get());
    const QString text = QString::fromUtf8(name);
    g_free(name);
    return text;
}

// The camera after the current one; test media cycle through two pictures.
CaptureSource nextCamera(const CaptureSource& current)
{
    CaptureSource next = current;
    if (current.origin == Origin::testVideo) {
        // Only the pattern differs between the two test pictures, and GstLocalTrack::switchCamera
        // compares it to see that something changed.
        next.pattern = current.pattern == 0 ? 24 /* colors */ : 0 /* smpte */;
        return next;
    }
    const auto cameras = devices("Video/Source");
    if (cameras.empty())
        return next;
    std::size_t at = 0;
    // Compared by name, since devices() builds a new list with every call and its pointers need
    // not match the one the track holds.
    while (at < cameras.size() && nameOf(cameras[at]) != nameOf(current.device))
        ++at;
    // With three cameras and the last in use, (2 + 1) % 3 = 0 leads back to the first.
    next.device = cameras[(at + 1) % cameras.size()];
    return next;
}

// Builds the peer connections, streams, tracks and renderers. The methods that open media or a
// connection call requireReady() first, so no GStreamer object is made before gst_init_check has
// passed. Ids come from one counter in the engine.
class GstWebRtc final : public WebRtcPlugin {
public:
    bool isAvailable() const override { return gstreamerReady(); }

    QCoro::Task<PeerConnectionPtr> createPeerConnection(nlohmann::ordered_json configuration) override
    {
        requireReady();
        co_return std::make_shared<gst::GstPeerConnection>(webRtcBinIceServers(configuration), nextId("pc"));
    }

    QCoro::Task<MediaStreamPtr> getUserMedia(nlohmann::ordered_json constraints) override
    {
        requireReady();
        const bool audio = wanted(constraints, "audio");
        const bool video = wanted(constraints, "video");
        if (!audio && !video)
            throw MediaEngineError(QStringLiteral("TypeError"), QStringLiteral("Neither audio nor video requested"));
        CaptureSource microphone{gst::testMedia() ? Origin::testAudio : Origin::microphone};
        CaptureSource camera{gst::testMedia() ? Origin::testVideo : Origin::camera};
        // The key exists here, as wanted() has found it; a plain true leaves sizeCamera() with its
        // defaults.
        if (video)
            sizeCamera(camera, constraints["video"]);
        if (!gst::testMedia()) {
            // Both devices are looked up before either track is built, because a GstLocalTrack
            // starts capturing in its constructor.
            if (audio && !(microphone.device = first("Audio/Source")))
                throw MediaEngineError::deviceNotFound();
            if (video && !(camera.device = first("Video/Source")))
                throw MediaEngineError::deviceNotFound();
        }
        auto stream = std::make_shared<gst::GstStream>(nextId("stream"));
        // No next camera is given, as switchCamera() refuses an audio track before it would ask
        // for one.
        if (audio)
            stream->addTrack(std::make_shared<gst::GstLocalTrack>(microphone, nextId("audio"), nullptr));
        if (video)
            stream->addTrack(std::make_shared<gst::GstLocalTrack>(camera, nextId("video"), &nextCamera));
        co_return stream;
    }

    QCoro::Task<MediaStreamPtr> getDisplayMedia(nlohmann::ordered_json) override
    {
        requireReady();
        CaptureSource screen{gst::testMedia() ? Origin::testScreen : Origin::screen};
        screen.pattern = 18; // ball
        screen.frameRate = 15;
        // A screen's shape, unlike the camera's, so a switch shows at the far end.
        screen.width = 960;
        screen.height = 540;
        if (!gst::testMedia()) {
            if (qEnvironmentVariableIsEmpty("DISPLAY"))
                throw MediaEngineError::deviceNotFound();
            // Overwrites the 960 by 540 above, which thus holds for the test screen alone.
            sizeScreen(screen);
        }
        // The desktop offers no capture of what the machine plays: video only.
        auto stream = std::make_shared<gst::GstStream>(nextId("screen"));
        stream->addTrack(std::make_shared<gst::GstLocalTrack>(screen, nextId("video"), nullptr));
        co_return stream;
    }

    QCoro::Task<MediaStreamPtr> createLocalMediaStream(QString label) override
    {
        co_return std::make_shared<gst::GstStream>(nextId(label));
    }

    std::unique_ptr<VideoRenderer> createRenderer() override { return std::make_unique<gst::GstVideoRenderer>(); }

    QCoro::Task<void> setSpeakerphoneOn(bool on) override
    {
        // One output on a desktop: the wish is kept, nothing is rerouted.
        speakerOn_ = on;
        co_return;
    }

    QCoro::Task<void> setVolume(MediaTrackPtr track, double volume) override
    {
        // Only the peer's tracks have a playing volume here; for a local or null track the cast
        // gives null and nothing happens.
        if (auto* remote = dynamic_cast<gst::GstRemoteTrack*>(track.get()))
            remote->setVolume(volume);
        co_return;
    }

private:
    static void requireReady()
    {
        if (!gstreamerReady())
            throw MediaEngineError::notSupported(QStringLiteral("GStreamer with webrtcbin is not installed"));
    }

    static std::shared_ptr<GstDevice> first(const char* deviceClass)
    {
        auto found = devices(deviceClass);
        // The first device listed serves as the default; null tells the caller that there is none.
        return found.empty() ? nullptr : found.front();
    }

    // The ideal size and rate, else the least; test media stay small.
    static void sizeCamera(CaptureSource& camera, const nlohmann::ordered_json& video)
    {
        // The limits sit in a nested object. Without it an empty one stands in, so each value
        // below takes its default: 640x480 at 30 frames.
        const nlohmann::ordered_json mandatory =
            video.is_object() && video.contains("mandatory") ? video["mandatory"] : nlohmann::ordered_json::object();
        // The inner call supplies the fallback of the outer one: idealWidth 1280 with minWidth 640
        // gives 1280, minWidth 320 alone gives 320, and neither gives 640.
        camera.width = number(mandatory, "idealWidth", number(mandatory, "minWidth", 640));
        camera.height = number(mandatory, "idealHeight", number(mandatory, "minHeight", 480));
        camera.frameRate = number(mandatory, "idealFrameRate", number(mandatory, "minFrameRate", 30));
        if (camera.origin == Origin::testVideo) {
            // Each side is capped by itself, so a wish for 1280x720 becomes 640x480.
            camera.width = std::min(camera.width, 640);
            camera.height = std::min(camera.height, 480);
        }
    }

    static void sizeScreen(CaptureSource& screen)
    {
        const QScreen* primary = QGuiApplication::primaryScreen();
        // Without a primary screen a size of 1280x720 is assumed.
        const QSize size = primary ? primary->size() : QSize(1280, 720);
        screen.width = std::min(size.width(), 1920) & ~1;
        // The height follows the capped width: 3440x1440 becomes 1920 wide and 1440 * 1920 / 3440
        // = 803 high, and clearing the lowest bit makes that 802. I420 halves both sides for its
        // chroma, hence the even numbers. The max() keeps a zero width from dividing.
        screen.height = (size.height() * screen.width / std::max(1, size.width())) & ~1;
    }

    QString nextId(const char* prefix) { return nextId(QLatin1String(prefix)); }
    // The counter is shared by all prefixes, so a first request for sound and picture yields
    // stream-1, audio-2 and video-3.
    QString nextId(const QString& prefix) { return prefix + u'-' + QString::number(++ids_); }

    bool speakerOn_ = true;
    int ids_ = 0;
};

} // namespace

std::unique_ptr<WebRtcPlugin> createGstWebRtc() { return std::make_unique<GstWebRtc>(); }

} // namespace tessaly::plugins
