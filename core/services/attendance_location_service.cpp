/*
 * Takes one location fix from a provider and reports a failed fix as an
 * AttendanceLocationException with a single failure value. capture() first asks whether the
 * provider is supported, then awaits the fix, and checks its plausibility before its age. The
 * platform provider reads the geolocation plug-in and stamps the position with the current UTC
 * time. The service holds no result between calls.
 */
#include "core/services/attendance_location_service.h"

#include "core/utils/with_timeout.h"
#include "platform/plugins/geolocation_plugin.h"
#include "platform/plugins/plugin_registry.h"

#include <cmath>

namespace tessaly::core {
namespace {

class PlatformLocationProvider final : public AttendanceLocationProvider {
public:
    bool isSupported() const override
    {
        // Looked up at every call and not kept, so the answer follows what the registry holds at
        // that moment.
        auto* source = plugins::PluginRegistry::installedPlugin<plugins::GeolocationPlugin>();
        return source && source->isAvailable();
    }
    // The co_return makes this a coroutine, so the exception travels in the task and reaches the
    // caller at co_await.
    QCoro::Task<AttendanceLocationSnapshot> currentFix() override
    {
        auto* source = plugins::PluginRegistry::installedPlugin<plugins::GeolocationPlugin>();
        // The plug-in may be gone since isSupported() was asked; a null pointer then counts as no
        // position and ends as serviceUnavailable.
        const std::optional<plugins::GeoPosition> position = source ? source->currentPosition() : std::nullopt;
        if (!position)
            throw AttendanceLocationException(AttendanceLocationFailure::serviceUnavailable);
        co_return AttendanceLocationSnapshot{.latitude = position->latitude,
                                             .longitude = position->longitude,
                                             .accuracy = position->accuracyMeters,
                                             .capturedAt = QDateTime::currentDateTimeUtc()};
    }
};

// The limits are inclusive: latitude 90 passes, 90.1 does not. Accuracy needs its finite check
// because infinity would pass the >= 0 test. A default-made snapshot has numbers in range and
// fails only through its invalid capturedAt.
bool plausible(const AttendanceLocationSnapshot& fix)
{
    return std::isfinite(fix.latitude) && std::isfinite(fix.longitude) && std::isfinite(fix.accuracy)
        && std::abs(fix.latitude) <= 90 && std::abs(fix.longitude) <= 180 && fix.accuracy >= 0
        && fix.capturedAt.isValid();
}

} // namespace

QString attendanceLocationFailureName(AttendanceLocationFailure failure)
{
    // Without a default label, compilers that check enum switches can point out a value added
    // without a name. The return below serves numbers outside the enum.
    switch (failure) {
    case AttendanceLocationFailure::unsupported: return QStringLiteral("unsupported");
    case AttendanceLocationFailure::denied: return QStringLiteral("denied");
    case AttendanceLocationFailure::deniedForever: return QStringLiteral("deniedForever");
    case AttendanceLocationFailure::serviceUnavailable: return QStringLiteral("serviceUnavailable");
    case AttendanceLocationFailure::timeout: return QStringLiteral("timeout");
    case AttendanceLocationFailure::stale: return QStringLiteral("stale");
    case AttendanceLocationFailure::invalid: return QStringLiteral("invalid");
    }
    return QStringLiteral("serviceUnavailable");
}

QString attendanceLocationFailureText(AttendanceLocationFailure failure)
{
    switch (failure) {
    case AttendanceLocationFailure::unsupported: return QStringLiteral("Nền tảng này chưa hỗ trợ lấy vị trí.");
    case AttendanceLocationFailure::denied:
        return QStringLiteral("Bạn chưa cho phép truy cập vị trí. Có thể thử lại khi sẵn sàng.");
    case AttendanceLocationFailure::deniedForever:
        return QStringLiteral("Quyền vị trí đã bị chặn. Hãy bật quyền trong cài đặt ứng dụng rồi thử lại.");
    // Leaves the switch for the text at the end, which also answers for numbers outside the enum.
    case AttendanceLocationFailure::serviceUnavailable: break;
    case AttendanceLocationFailure::timeout: return QStringLiteral("Lấy vị trí quá thời gian. Vui lòng thử lại.");
    case AttendanceLocationFailure::stale: return QStringLiteral("Vị trí cảm biến đã quá cũ. Vui lòng lấy lại vị trí.");
    case AttendanceLocationFailure::invalid:
        return QStringLiteral("Dữ liệu vị trí không hợp lệ. Vui lòng lấy lại vị trí.");
    }
    return QStringLiteral("Dịch vụ vị trí không khả dụng. Hãy kiểm tra cài đặt vị trí rồi thử lại.");
}

AttendanceLocationException::AttendanceLocationException(AttendanceLocationFailure failure)
    : std::runtime_error(
          (QStringLiteral("AttendanceLocationException(") + attendanceLocationFailureName(failure) + u')').toStdString())
    , failure_(failure)
{
}

std::shared_ptr<AttendanceLocationProvider> platformAttendanceLocationProvider()
{
    return std::make_shared<PlatformLocationProvider>();
}

AttendanceLocationService::AttendanceLocationService(std::shared_ptr<AttendanceLocationProvider> provider,
                                                     Clock clock, AttendanceLocationFreshnessPolicy freshness)
    : provider_(std::move(provider))
    , clock_(std::move(clock))
    , freshness_(freshness)
{
}

std::shared_ptr<const AttendanceLocationService> AttendanceLocationService::createForPlatform()
{
    return std::make_shared<const AttendanceLocationService>(platformAttendanceLocationProvider(),
                                                             [] { return QDateTime::currentDateTimeUtc(); });
}

// Every throw in here is kept in the task, so callers see it when they await, even for an
// unsupported platform.
QCoro::Task<AttendanceLocationSnapshot> AttendanceLocationService::capture() const
{
    // Without a source nothing else is asked: not the clock, not the policy.
    if (!provider_ || !provider_->isSupported())
        throw AttendanceLocationException(AttendanceLocationFailure::unsupported);
    // Held in the coroutine frame so that the provider lives through the co_await. The service
    // must outlive the capture as well, since clock_ and freshness_ are read after it.
    const std::shared_ptr<AttendanceLocationProvider> provider = provider_;
    std::optional<AttendanceLocationFailure> failure;
    AttendanceLocationSnapshot fix;
    try {
        fix = co_await provider->currentFix();
    } catch (const AttendanceLocationException& error) {
        // The provider's own failure value is passed on unchanged; this handler has to stay ahead
        // of the catch-all, which would turn it into serviceUnavailable.
        failure = error.failure();
    } catch (const TimeoutError&) {
        failure = AttendanceLocationFailure::timeout;
    } catch (...) {
        failure = AttendanceLocationFailure::serviceUnavailable;
    }
    if (failure)
        throw AttendanceLocationException(*failure);
    if (!plausible(fix))
        throw AttendanceLocationException(AttendanceLocationFailure::invalid);
    // With a limit of 30000 ms a fix exactly that old still passes and one of 30001 ms is stale.
    // msecsTo() yields 0 for an invalid date-time, so plausible() has to reject those first.
    if (fix.capturedAt.msecsTo(clock_()) > freshness_.maxAge.count())
        throw AttendanceLocationException(AttendanceLocationFailure::stale);
    co_return fix;
}

} // namespace tessaly::core
