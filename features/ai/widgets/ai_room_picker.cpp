/*
 * Lets the user choose one joined room in a QML sheet and hands the choice back to a waiting
 * coroutine. showAIRoomPicker filters the rooms, creates the controller and the sheet, then waits
 * for the finished signal. The controller's rows and pick both read the list from shown, so a row
 * number means the same room in both while the query stays the same. pick and dismiss end in
 * finish, which stores the choice for the coroutine to read.
 */
#include "features/ai/widgets/ai_room_picker.h"

#include "core/rooms/matrix_room_service.h"
#include "core/utils/vietnamese_text.h"

#include <QCoroSignal>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace tessaly::features::ai {

const QString AIRoomPickerController::kNoMatch = QStringLiteral("Không có cuộc trò chuyện phù hợp");

std::vector<core::RoomInfo> aiRoomPickerRooms(const std::vector<core::RoomInfo>& rooms)
{
    std::vector<core::RoomInfo> offered;
    std::copy_if(rooms.begin(), rooms.end(), std::back_inserter(offered),
                 [](const core::RoomInfo& room) { return !room.isSpace && room.membership == QLatin1StringView("join"); });
    return offered;
}

AIRoomPickerController::AIRoomPickerController(QString title, std::vector<core::RoomInfo> rooms, QObject* parent)
    : QObject(parent), title_(std::move(title)), rooms_(std::move(rooms))
{
}

void AIRoomPickerController::setQuery(const QString& text)
{
    // Trimming comes before the comparison, so going from "an" to "an " emits nothing and the rows
    // are not built again.
    const QString trimmed = text.trimmed();
    if (trimmed == query_)
        return;
    query_ = trimmed;
    Q_EMIT queryChanged();
}

std::vector<core::RoomInfo> AIRoomPickerController::shown() const
{
    // The query is stored unfolded and folded here along with each name; one that folds to nothing
    // offers every room.
    const QString folded = core::VietnameseText::fold(query_);
    if (folded.isEmpty())
        return rooms_;
    std::vector<core::RoomInfo> matching;
    std::copy_if(rooms_.begin(), rooms_.end(), std::back_inserter(matching), [&](const core::RoomInfo& room) {
        return core::VietnameseText::fold(room.name).contains(folded);
    });
    return matching;
}

QVariantList AIRoomPickerController::rows() const
{
    QVariantList rows;
    for (const core::RoomInfo& room : shown()) {
        rows.append(QVariantMap{{QStringLiteral("roomId"), room.roomId},
                                {QStringLiteral("name"), room.name},
                                {QStringLiteral("avatarUrl"), room.avatarUrl.value_or(QString())},
                                {QStringLiteral("encrypted"), room.isEncrypted}});
    }
    return rows;
}

void AIRoomPickerController::pick(int row)
{
    // The row counts within the filtered list: when the query leaves only the third room, row 0
    // picks that one. A row out of range leaves the picker open.
    const std::vector<core::RoomInfo> rooms = shown();
    if (row >= 0 && row < int(rooms.size()))
        finish(rooms[row]);
}

void AIRoomPickerController::dismiss()
{
    finish(std::nullopt);
}

void AIRoomPickerController::finish(std::optional<core::RoomInfo> room)
{
    if (finished_)
        return;
    finished_ = true;
    // The choice must be in place before the signal, because the coroutine woken by it reads
    // chosen().
    chosen_ = std::move(room);
    Q_EMIT finished();
}

QCoro::Task<std::optional<core::RoomInfo>> showAIRoomPicker(QQuickItem* context, QString title)
{
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!engine || !context->window())
        co_return std::nullopt;
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    // The controller has no parent until the sheet exists, so the failure path below has to delete
    // it by hand.
    auto* controller = new AIRoomPickerController(
        std::move(title), service ? aiRoomPickerRooms(service->getRooms()) : std::vector<core::RoomInfo>());
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Tessaly/Ai/widgets/AIRoomPickerSheet.qml")));
    QObject* sheet = component.createWithInitialProperties(
        {{QStringLiteral("parent"), QVariant::fromValue(context->window()->contentItem())},
         {QStringLiteral("controller"), QVariant::fromValue(controller)}});
    if (!sheet) {
        qWarning().noquote() << component.errorString();
        delete controller;
        co_return std::nullopt;
    }
    // It goes with its caller, which closes it with no answer.
    sheet->setParent(context);
    // From here the sheet owns the controller, and deleting the sheet frees both.
    controller->setParent(sheet);
    // The context may be destroyed during the wait and take both objects with it; the result is
    // then nothing.
    const QPointer<QObject> shown(sheet);
    const QPointer<AIRoomPickerController> alive(controller);
    // If it finished while the sheet was being created, the signal has already passed and must not
    // be waited for.
    if (!controller->isFinished())
        co_await qCoro(controller, &AIRoomPickerController::finished);
    std::optional<core::RoomInfo> chosen = alive ? alive->chosen() : std::nullopt;
    if (shown)
        shown->deleteLater();
    co_return chosen;
}

} // namespace tessaly::features::ai
