/*
 * Resolves the user's own chat room and publishes the outcome through changed(). Each resolve()
 * takes a new attempt number and starts run(), a coroutine that awaits the room service and hands
 * its result to finish(), which stores it.
 */
#include "features/cloud/logic/my_cloud_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/services/guarded_zone.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QCoroTask>
#include <QPointer>

#include <stdexcept>

namespace tessaly::features::cloud {

MyCloudController::MyCloudController(QObject* parent) : QObject(parent) {}

void MyCloudController::resolve()
{
    loading_ = true;
    errorText_.clear();
    Q_EMIT changed();
    core::spawn(run(++attempt_));
}

QCoro::Task<void> MyCloudController::run(int attempt)
{
    // The object can be destroyed while the await is pending, so this guard is tested before
    // finish() touches any member.
    QPointer<MyCloudController> self(this);
    QString roomId;
    QString failure;
    try {
        core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
        if (!rooms || !core::MatrixService::instance().isLoggedIn())
            throw std::runtime_error("Dịch vụ Matrix chưa sẵn sàng");
        roomId = co_await rooms->getOrCreateSelfChatRoom();
    } catch (const std::exception&) {
        // finish() reads an empty failure text as success, so a blank message has to be replaced
        // with a general one.
        failure = widgets::shownError(std::current_exception());
        if (failure.isEmpty())
            failure = QStringLiteral("Lỗi không xác định");
    }
    if (self)
        finish(attempt, roomId, failure);
}

void MyCloudController::finish(int attempt, const QString& roomId, const QString& errorText)
{
    // Only the latest attempt speaks: an earlier one that ends late changes nothing.
    if (attempt != attempt_)
        return;
    loading_ = false;
    roomId_ = errorText.isEmpty() ? roomId : QString();
    errorText_ = errorText;
    Q_EMIT changed();
}

} // namespace tessaly::features::cloud
