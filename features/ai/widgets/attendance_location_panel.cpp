/*
 * Takes one location reading at a time and turns it into display lines for the card and a map for
 * its owner. capture clears the old state, raises the generation and spawns run, which awaits the
 * service and writes back only if the generation is still its own. reset raises the same counter
 * to drop a running capture. stateChanged refreshes the card's properties, while locationChanged
 * gives the owner a reading or, with an empty value, withdraws it.
 */
#include "features/ai/widgets/attendance_location_panel.h"

#include "core/services/guarded_zone.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

namespace tessaly::features::ai {
namespace {

QVariant snapshotValue(const core::AttendanceLocationSnapshot& snapshot)
{
    // The JSON is written to text and parsed again by Qt to get a QVariant that QML can read.
    return QJsonDocument::fromJson(QByteArray::fromStdString(snapshot.toJson().dump())).toVariant();
}

} // namespace

AttendanceLocationPanelController::AttendanceLocationPanelController(QObject* parent)
    : QObject(parent)
    , service_(core::AttendanceLocationService::createForPlatform())
{
}

AttendanceLocationPanelController::~AttendanceLocationPanelController()
{
    ++generation_;
}

void AttendanceLocationPanelController::setService(std::shared_ptr<const core::AttendanceLocationService> service)
{
    service_ = std::move(service);
}

QString AttendanceLocationPanelController::latitudeLine() const
{
    // Six decimals are always shown, so 21.0285 reads "21.028500"; without a snapshot the line is
    // empty.
    return snapshot_ ? QStringLiteral("Vĩ độ: ") + QString::number(snapshot_->latitude, 'f', 6) : QString();
}

QString AttendanceLocationPanelController::longitudeLine() const
{
    return snapshot_ ? QStringLiteral("Kinh độ: ") + QString::number(snapshot_->longitude, 'f', 6) : QString();
}

QString AttendanceLocationPanelController::accuracyLine() const
{
    return snapshot_ ? QStringLiteral("Độ chính xác: ") + core::attendanceLocationAccuracyText(snapshot_->accuracy)
                     : QString();
}

QString AttendanceLocationPanelController::capturedAtLine() const
{
    return snapshot_ ? QStringLiteral("Thời điểm cảm biến (UTC): ")
            + core::attendanceLocationTimeText(snapshot_->capturedAt)
                     : QString();
}

void AttendanceLocationPanelController::setResetToken(const QJSValue& token)
{
    // The first token is only a starting point: the sequence A, A, B resets once, at B. Objects
    // are compared by identity, so a new object with equal content also resets.
    const bool first = !hasResetToken_;
    if (!first && token.strictlyEquals(resetToken_))
        return;
    resetToken_ = token;
    hasResetToken_ = true;
    Q_EMIT resetTokenChanged();
    if (!first)
        reset();
}

void AttendanceLocationPanelController::reset()
{
    // Raised so that a running capture drops its result; clearing loading_ then lets a new one
    // start before the old one has returned.
    ++generation_;
    loading_ = false;
    snapshot_.reset();
    errorText_.clear();
    Q_EMIT stateChanged();
    // The owner hears of it after the frame that showed the reset.
    QTimer::singleShot(0, this, [this] { Q_EMIT locationChanged(QVariant()); });
}

void AttendanceLocationPanelController::capture()
{
    if (loading_ || !service_)
        return;
    loading_ = true;
    snapshot_.reset();
    errorText_.clear();
    Q_EMIT stateChanged();
    Q_EMIT locationChanged(QVariant());
    // If the counter was 4, this run carries 5; a reset makes it 6 and the result of run 5 is
    // discarded. The coroutine holds its own share of the service, so setService cannot free it
    // mid-capture.
    core::spawn(run(service_, ++generation_));
}

QCoro::Task<void> AttendanceLocationPanelController::run(std::shared_ptr<const core::AttendanceLocationService> service,
                                                         int generation)
{
    QPointer<AttendanceLocationPanelController> self(this);
    std::optional<core::AttendanceLocationSnapshot> fix;
    QString failure;
    try {
        fix = co_await service->capture();
    } catch (const core::AttendanceLocationException& error) {
        failure = core::attendanceLocationFailureText(error.failure());
    } catch (...) {
        // Any other exception becomes a general failure text, so the card still leaves its loading
        // state.
        failure = core::attendanceLocationFailureText(core::AttendanceLocationFailure::serviceUnavailable);
    }
    // The pointer is tested first, since the generation cannot be read from a controller destroyed
    // during the wait.
    if (!self || self->generation_ != generation)
        co_return;
    self->loading_ = false;
    self->snapshot_ = fix;
    self->errorText_ = failure;
    Q_EMIT self->stateChanged();
    // A failure sends nothing here, because capture already gave the owner an empty value.
    if (fix)
        Q_EMIT self->locationChanged(snapshotValue(*fix));
}

} // namespace tessaly::features::ai
