/*
 * Sends the room changes asked for in the pane and turns their results into feedback texts and
 * signals. Member, name, topic and avatar changes hand change() a coroutine that makes the API
 * call; change() runs it, catches what it throws and reports only if this object still exists and
 * PaneRoom still has the same room id. Notification level, direct chat and leaving run coroutines
 * of their own. These also take copies and a QPointer as parameters, since the pane can move on or
 * be destroyed during an await.
 */
#include "features/home/right_pane/room_administration.h"

#include "core/providers/session_providers.h"
#include "core/providers/web_frame_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "features/chat/attachments/chat_attachment_controller.h"
#include "features/chat/room_tools/avatar_jpeg.h"
#include "features/home/right_pane/pane_room.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"
#include "platform/plugins/file_selector_plugin.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QFileInfo>
#include <QPointer>
#include <array>
#include <stdexcept>

namespace tessaly::features::home {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kAdministrationFeedbackMs = 4000;

// Thrown inside the coroutine that setPowerLevel hands over, so it reaches the user through
// change() just as a server's refusal does.
struct NoPowerLevels : std::runtime_error {
    NoPowerLevels() : std::runtime_error("phòng không có bảng quyền") {}
};

// Thrown and caught within changeAvatar, before anything is sent.
struct NotAPicture : std::runtime_error {
    NotAPicture() : std::runtime_error("tệp không phải là ảnh") {}
};

// One state event of the room under the empty state key. Callers build the
// type and content before they await, which the compiler needs of coroutines.
QCoro::Task<void> putState(platform::matrix::MatrixApi& api, std::string room, std::string type, Json content)
{
    // This local and the parameters taken by value sit in the coroutine frame until the send
    // finishes. api is only a reference, kept alive by the shared pointer that change() holds.
    const std::string stateKey;
    co_await api.sendStateEvent(room, type, stateKey, std::move(content));
}

} // namespace

RoomAdministration::RoomAdministration(platform::ProviderContainer& providers, PaneRoom& room, QObject* parent)
    : QObject(parent), providers_(providers), room_(room)
{
}

QString RoomAdministration::currentName() const
{
    const auto live = room_.room();
    return live ? QString::fromStdString(live->displayName()) : QString();
}

QString RoomAdministration::currentTopic() const
{
    const auto live = room_.room();
    return live ? QString::fromStdString(live->topic()) : QString();
}

bool RoomAdministration::mayChangeRoomInfo() const
{
    // Without a room service the answer is false.
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    return service && service->canChangeRoomInfo(room_.roomId());
}

// Starts the send and returns without waiting for the server; the outcome comes later as feedback.
// With no client or no live room nothing is sent and no signal follows.
void RoomAdministration::change(std::function<QCoro::Task<void>(platform::matrix::MatrixApi&, std::string)> send,
                                QString done, QString failureLead, std::function<void()> afterSuccess)
{
    platform::matrix::MatrixClient* client = room_.client();
    if (!client || !room_.room())
        return;
    // The coroutine frame owns api and send for the whole await. The callers' lambdas are
    // coroutines that may read their captures after resuming, and those captures live inside send,
    // so send has to outlast them.
    [](QPointer<RoomAdministration> self, std::shared_ptr<platform::matrix::MatrixApi> api, QString roomId,
       std::function<QCoro::Task<void>(platform::matrix::MatrixApi&, std::string)> send, QString done,
       QString failureLead, std::function<void()> afterSuccess) -> QCoro::Task<void> {
        try {
            co_await send(*api, roomId.toStdString());
        } catch (const std::exception& error) {
            // An answer for room A is dropped once the pane shows room B, where its text would
            // seem to be about B.
            if (self && self->room_.roomId() == roomId)
                Q_EMIT self->feedback(failureLead + widgets::shownError(std::current_exception()),
                                      kAdministrationFeedbackMs, true);
            co_return;
        }
        if (!self || self->room_.roomId() != roomId)
            co_return;
        // Runs only past the check above, so the this that callers capture is still valid. It
        // comes before roomChanged so that directly connected slots find the members snapshot
        // already invalidated, or the new level already set.
        if (afterSuccess)
            afterSuccess();
        Q_EMIT self->roomChanged();
        Q_EMIT self->feedback(done, kAdministrationFeedbackMs, false);
    }(this, client->api(), room_.roomId(), std::move(send), std::move(done), std::move(failureLead),
      std::move(afterSuccess));
}

void RoomAdministration::kick(const QString& userId, const QString& name)
{
    // Fixed at the call, so the snapshot invalidated later belongs to the room the request was
    // made for.
    const QString roomId = room_.roomId();
    change([user = userId.toStdString()](platform::matrix::MatrixApi& api,
                                         std::string room) -> QCoro::Task<void> { co_await api.kick(room, user); },
           QStringLiteral("Đã mời ") + name + QStringLiteral(" ra khỏi phòng"),
           QStringLiteral("Không thể xóa thành viên: "),
           [this, roomId] { providers_.invalidate(core::roomMembersSnapshotProvider(roomId).name); });
}

// Takes the same course as kick(), with its own API call and texts.
void RoomAdministration::ban(const QString& userId, const QString& name)
{
    const QString roomId = room_.roomId();
    change([user = userId.toStdString()](platform::matrix::MatrixApi& api,
                                         std::string room) -> QCoro::Task<void> { co_await api.ban(room, user); },
           QStringLiteral("Đã chặn ") + name + QStringLiteral(" khỏi phòng"),
           QStringLiteral("Không thể chặn thành viên: "),
           [this, roomId] { providers_.invalidate(core::roomMembersSnapshotProvider(roomId).name); });
}

void RoomAdministration::unban(const QString& userId, const QString& name)
{
    // No afterSuccess is passed, so the members snapshot is not invalidated here; roomChanged
    // still goes out on success.
    change([user = userId.toStdString()](platform::matrix::MatrixApi& api,
                                         std::string room) -> QCoro::Task<void> { co_await api.unban(room, user); },
           QStringLiteral("Đã gỡ chặn cho ") + name, QStringLiteral("Lỗi gỡ chặn: "));
}

void RoomAdministration::setPowerLevel(const QString& userId, const QString& name, int level,
                                       const QString& roleName)
{
    const auto live = room_.room();
    if (!live)
        return;
    // The room's whole table with the one level changed: the state event replaces it.
    const std::optional<platform::matrix::StoredEvent> table = live->state("m.room.power_levels");
    // Stays empty when the room has no table or its content is not an object; the send step then
    // fails with NoPowerLevels instead of posting anything.
    std::optional<Json> content;
    if (table && table->content.is_object()) {
        content = table->content;
        // operator[] adds a null entry for a missing key, so a table without "users" gets an empty
        // object first. With {"users":{"a":100}}, giving b level 50 yields
        // {"users":{"a":100,"b":50}}, and the table's other keys go along unchanged.
        if (!(*content)["users"].is_object())
            (*content)["users"] = Json::object();
        (*content)["users"][userId.toStdString()] = level;
    }
    // room_.setLevel runs only after the server accepted the table, so a refused change does not
    // touch the level held there.
    change(
        [content](platform::matrix::MatrixApi& api, std::string room) -> QCoro::Task<void> {
            // Without the room's own table a new one would take the creator's rights away.
            if (!content)
                throw NoPowerLevels();
            const std::string type = "m.room.power_levels";
            co_await putState(api, room, type, *content);
        },
        QStringLiteral("Đã cập nhật vai trò của ") + name + QStringLiteral(" thành ") + roleName,
        QStringLiteral("Không thể thay đổi quyền: "), [this, userId, level] { room_.setLevel(userId, level); });
}

bool RoomAdministration::rename(const QString& name)
{
    // "  Team " is sent as "Team", while "   " returns false. True only means that the name was
    // passed to change(); whether the server took it is told by feedback.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    change(
        [trimmed](platform::matrix::MatrixApi& api, std::string room) -> QCoro::Task<void> {
            const std::string type = "m.room.name";
            // The nested braces build an object, not an array: the name "Team" becomes
            // {"name":"Team"}.
            Json content = {{"name", trimmed.toStdString()}};
            co_await putState(api, room, type, std::move(content));
        },
        QStringLiteral("Đã cập nhật tên phòng thành công"), QStringLiteral("Không thể đổi tên phòng: "));
    return true;
}

void RoomAdministration::setTopic(const QString& topic)
{
    // Unlike in rename(), blank text is sent too: "   " trims to nothing and the content is
    // {"topic":""}.
    change(
        [text = topic.trimmed().toStdString()](platform::matrix::MatrixApi& api, std::string room) -> QCoro::Task<void> {
            const std::string type = "m.room.topic";
            Json content = {{"topic", text}};
            co_await putState(api, room, type, std::move(content));
        },
        QStringLiteral("Đã cập nhật mô tả phòng"), QStringLiteral("Không thể đổi mô tả phòng: "));
}

void RoomAdministration::changeAvatar()
{
    plugins::FileSelectorPlugin* files = chat::ChatAttachmentController::filePicker();
    if (!files || !files->isAvailable()) {
        Q_EMIT feedback(chat::ChatAttachmentController::kFilePickerUnavailableText, kAdministrationFeedbackMs, true);
        return;
    }
    const QString failure = QStringLiteral("Không thể đổi ảnh phòng: ");
    // Covers picking and converting, which happen before the coroutine starts. A failed upload or
    // state event is caught in change() instead, under the same lead text.
    try {
        const std::optional<chat::PickedPicture> picked = chat::pickPicture(*files, QStringLiteral("Chọn ảnh phòng"));
        // Ending without a picture is not an error, so no feedback is given.
        if (!picked)
            return;
        const std::optional<QByteArray> jpeg = chat::avatarJpeg(picked->bytes);
        if (!jpeg)
            throw NotAPicture();
        // The bytes are JPEG by now, so the extension is replaced: "trip.final.png" becomes
        // "trip.final.jpg". A name with an empty base becomes "room_avatar.jpg".
        const QString base = QFileInfo(picked->fileName).completeBaseName();
        const std::string name = (base.isEmpty() ? QStringLiteral("room_avatar") : base).toStdString() + ".jpg";
        // The upload needs the client itself, not just the API object that change() keeps alive.
        // The QPointer turns null if the client is destroyed, which the coroutine checks before
        // using it.
        QPointer<platform::matrix::MatrixClient> matrix(room_.client());
        change(
            [matrix, bytes = *jpeg, name](platform::matrix::MatrixApi& api, std::string room) -> QCoro::Task<void> {
                if (!matrix)
                    throw std::runtime_error("Matrix client not initialized");
                // The upload has to come first because the state event carries the address it
                // returns. If it throws, no event is sent and the avatar stays as it is.
                const std::string url = co_await matrix->uploadContent(bytes, name);
                const std::string type = "m.room.avatar";
                Json content = {{"url", url}};
                co_await putState(api, room, type, std::move(content));
            },
            QStringLiteral("Đã cập nhật ảnh đại diện phòng"), failure);
    } catch (const std::exception& error) {
        Q_EMIT feedback(failure + widgets::shownError(std::current_exception()), kAdministrationFeedbackMs, true);
    }
}

void RoomAdministration::setNotificationLevel(int level)
{
    // The level is used as the index into this table, so reordering the rows would change what
    // each level sets.
    static const std::array<std::pair<core::RoomPushRuleState, const char*>, 3> levels{{
        {core::RoomPushRuleState::notify, "Đã bật thông báo phòng"},
        {core::RoomPushRuleState::mentionsOnly, "Chỉ thông báo khi bạn được nhắc trong phòng"},
        {core::RoomPushRuleState::dontNotify, "Đã tắt thông báo phòng"},
    }};
    // Other numbers, such as -1 or 3, are ignored without feedback.
    if (level < 0 || level >= int(levels.size()))
        return;
    const auto [state, done] = levels[size_t(level)];
    [](QPointer<RoomAdministration> self, RoomOptionsOperations ops, QString roomId, core::RoomPushRuleState state,
       QString done) -> QCoro::Task<void> {
        bool set = false;
        try {
            set = co_await ops.setNotificationLevel(roomId, state);
        } catch (const std::exception&) {
            // An exception counts as a plain refusal, so both end in the same failure text.
            set = false;
        }
        if (!self || self->room_.roomId() != roomId)
            co_return;
        if (set)
            Q_EMIT self->feedback(done, kAdministrationFeedbackMs, false);
        else
            Q_EMIT self->feedback(QStringLiteral("Không thể cập nhật thông báo phòng. Vui lòng thử lại."), kAdministrationFeedbackMs,
                                  true);
    }(this, ops_, room_.roomId(), state, QString::fromUtf8(done));
}

void RoomAdministration::startDirectChat(const QString& userId)
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    if (!service)
        return;
    [](QPointer<RoomAdministration> self, core::MatrixRoomService* rooms, QString roomId,
       QString userId) -> QCoro::Task<void> {
        QString opened;
        try {
            opened = co_await rooms->createDM(userId);
        } catch (const std::exception& error) {
            if (self && self->room_.roomId() == roomId)
                Q_EMIT self->feedback(QStringLiteral("Không thể mở chat: ")
                                          + widgets::shownError(std::current_exception()),
                                      kAdministrationFeedbackMs, true);
            co_return;
        }
        // An empty id leaves nothing to open, and no feedback is given. If the pane has moved to
        // another room meanwhile, a late answer must not pull the user away from it.
        if (opened.isEmpty() || !self || self->room_.roomId() != roomId)
            co_return;
        self->providers_.read(core::webSelectedRoomProvider).set(opened);
        Q_EMIT self->feedback(QStringLiteral("Đã mở cuộc trò chuyện 1-1"), kAdministrationFeedbackMs, false);
    }(this, service, room_.roomId(), userId);
}

void RoomAdministration::leave(bool direct)
{
    // Taken before the request, so that a result from an earlier session is dropped: with 4 here
    // and 5 when the answer arrives, neither feedback nor roomLeft follows.
    const int generation = ops_.sessionGeneration();
    [](QPointer<RoomAdministration> self, RoomOptionsOperations ops, QString roomId, int generation,
       bool direct) -> QCoro::Task<void> {
        bool left = false;
        try {
            left = co_await ops.leave(roomId);
        } catch (const std::exception& error) {
            if (self)
                Q_EMIT self->feedback(QStringLiteral("Lỗi: ") + widgets::shownError(std::current_exception()),
                                      kAdministrationFeedbackMs, true);
            co_return;
        }
        if (!self || self->room_.roomId() != roomId || ops.sessionGeneration() != generation)
            co_return;
        if (!left) {
            Q_EMIT self->feedback(QStringLiteral("Không thể rời khỏi phòng. Vui lòng thử lại."), kAdministrationFeedbackMs, true);
            co_return;
        }
        // Said before the frame lets the pane go, in the same turn.
        Q_EMIT self->feedback(direct ? QStringLiteral("Đã xóa cuộc trò chuyện")
                                     : QStringLiteral("Đã rời khỏi phòng trò chuyện"),
                              kAdministrationFeedbackMs, false);
        Q_EMIT self->roomLeft();
    }(this, ops_, room_.roomId(), generation, direct);
}

} // namespace tessaly::features::home
