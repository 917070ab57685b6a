// Plug-ins with nothing behind them on this desktop: each reports itself
// unavailable and gives its "unavailable" answer.
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/firebase_core_plugin.h"
#include "platform/plugins/geolocation_plugin.h"
#include "platform/plugins/share_plugin.h"

namespace tessaly::plugins {
namespace {

// Has no token to give, whether or not the caller asked isAvailable() first.
class NoFirebaseCore final : public FirebaseCorePlugin {
public:
    bool isAvailable() const override { return false; }
    std::optional<QString> messagingToken() const override { return std::nullopt; }
};

// Gives no position, so callers must handle nullopt.
class NoGeolocation final : public GeolocationPlugin {
public:
    bool isAvailable() const override { return false; }
    std::optional<GeoPosition> currentPosition() override { return std::nullopt; }
};

// Unlike the other two, its action returns nothing, so it reports the refusal by throwing.
class NoShare final : public SharePlugin {
public:
    bool isAvailable() const override { return false; }
    void share(const QString&, const QStringList&) override
    {
        // Callers that skip isAvailable() must be ready to catch this.
        throw PluginUnavailable(QStringLiteral("This desktop has no share sheet"));
    }
};

} // namespace

// These factories return a real object, not null, so callers can query isAvailable() without a
// null check.
std::unique_ptr<FirebaseCorePlugin> createDesktopFirebaseCore() { return std::make_unique<NoFirebaseCore>(); }
std::unique_ptr<GeolocationPlugin> createDesktopGeolocation() { return std::make_unique<NoGeolocation>(); }
std::unique_ptr<SharePlugin> createDesktopShare() { return std::make_unique<NoShare>(); }

} // namespace tessaly::plugins
