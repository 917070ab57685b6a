/*
 * Wraps the update service in an observable: the service's state is the starting value, and its
 * change signal has the state read and published again. The provider builds the service with its
 * HTTP client, base address, clock and launcher.
 */
#include "core/providers/app_update_provider.h"

#include "core/services/app_update_service.h"
#include "core/services/system_launcher.h"
#include "platform/http/http_client.h"

namespace tessaly::core {
namespace {

// The organisation's web server that publishes the release manifest.
QString updateBaseUrl()
{
    return qEnvironmentVariable("TESSALY_UPDATE_BASE_URL").trimmed();
}

} // namespace

// The base class is initialised first, so it reads the state before the pointer moves into
// service_; the service must not be null.
AppUpdateNotifier::AppUpdateNotifier(std::unique_ptr<AppUpdateService> service, QObject* parent)
    : ObservableValue(service->state(), parent), service_(std::move(service))
{
    connect(service_.get(), &AppUpdateService::changed, this, [this] { set(service_->state()); });
}

AppUpdateNotifier::~AppUpdateNotifier()
{
    service_->dispose();
}

const platform::Provider<AppUpdateNotifier> appUpdateProvider{
    QStringLiteral("appUpdate"), [](platform::ProviderContainer&) {
        return std::make_unique<AppUpdateNotifier>(std::make_unique<AppUpdateService>(
            std::make_shared<platform::http::HttpClient>(), updateBaseUrl(),
            [] { return QDateTime::currentDateTime(); }, SystemLauncher::open));
    }};

} // namespace tessaly::core
