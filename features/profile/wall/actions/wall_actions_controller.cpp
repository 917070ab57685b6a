/*
 * Runs the wall's buttons as coroutines over a WallActionsBackend. A public method checks its
 * input where needed, copies what the action needs and spawns a private coroutine, which awaits
 * the backend and then emits the outcome as signals. Each coroutine holds the backend by shared
 * ownership and the controller by a QPointer, so the service call can finish after the controller
 * is destroyed, while signals are emitted only if it still exists. The two ways of setting a cover
 * and the removal all end in saveCover().
 */
#include "features/profile/wall/actions/wall_actions_controller.h"

#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/room_route_path.h"
#include "features/profile/wall/actions/cover_photos.h"
#include "core/utils/matrix_permalink.h"
#include "features/profile/wall/legacy_profile_keys.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace tessaly::features::profile {
namespace {

// Both are in milliseconds, as notice() expects them. The short one is used for follow changes.
constexpr int kShortNotice = 2000;
constexpr int kNotice = 4000;
// This and the next are the quality handed to pickPicture(); a cover is kept slightly finer than
// an avatar.
constexpr int kAvatarQuality = 80;
constexpr int kCoverQuality = 85;
// One of the tones notice() knows; the views compare this text, so it must stay as the header
// lists it.
const QString kError = QStringLiteral("error");

// Shared by all controllers and empty by default, which stands for the Matrix backend.
WallActionsBackendFactory& backendFactory()
{
    static WallActionsBackendFactory factory;
    return factory;
}

} // namespace

// The factory is asked once, here. Changing it later leaves existing controllers with the backend
// they have. The unique pointer it returns becomes a shared one so that running coroutines can
// keep the backend alive.
WallActionsController::WallActionsController(QObject* parent)
    : QObject(parent), backend_(backendFactory() ? backendFactory()() : matrixWallActionsBackend())
{
}

WallActionsController::~WallActionsController() = default;

void WallActionsController::setBackendFactoryForTesting(WallActionsBackendFactory factory)
{
    backendFactory() = std::move(factory);
}

// Actions already running keep the id they were started with; only later ones use the new one.
void WallActionsController::setUserId(const QString& userId)
{
    if (userId == userId_)
        return;
    userId_ = userId;
    Q_EMIT userIdChanged();
}

// Without a user the answer is false and the backend is not asked.
bool WallActionsController::isDiaryShared() const
{
    return !userId_.isEmpty() && backend_->isDiaryShared(userId_);
}

void WallActionsController::copyId()
{
    QGuiApplication::clipboard()->setText(userId_);
    Q_EMIT notice(QStringLiteral("Đã sao chép Matrix ID"), QString(), kNotice);
}

void WallActionsController::copyPermalink()
{
    QGuiApplication::clipboard()->setText(core::matrixUserPermalink(userId_));
    Q_EMIT notice(QStringLiteral("Đã sao chép liên kết trang cá nhân"), QString(), kNotice);
}

// The direction is not passed in: runFollow() asks the backend whether the user is followed now
// and does the opposite.
void WallActionsController::toggleFollow(const QString& displayName)
{
    if (!userId_.isEmpty())
        core::spawn(runFollow(userId_, displayName));
}

// The parameters are values, so the coroutine owns them. A reference to userId_ could change, or
// dangle, while the service is awaited.
QCoro::Task<void> WallActionsController::runFollow(QString userId, QString displayName)
{
    QPointer<WallActionsController> self(this);
    const std::shared_ptr<WallActionsBackend> backend = backend_;
    // Read before the change and reused for the message. Asked again afterwards it would describe
    // the new state: a followed user is unfollowed, and the notice must then say so.
    const bool following = backend->isFollowing(userId);
    try {
        if (following)
            co_await backend->unfollow(userId);
        else
            co_await backend->follow(userId);
    } catch (const std::exception& error) {
        // The list was not written: nothing changed to tell.
        core::debugConsole(QStringLiteral("⚠️ Wall follow change failed: ") + core::errorText(error));
        // Only the console hears of this failure; the user gets no notice.
        co_return;
    }
    if (!self)
        co_return;
    // Other than a diary change, a follow change needs the wall to load again, and this signal
    // asks for it.
    Q_EMIT wallChanged();
    if (following)
        Q_EMIT notice(QStringLiteral("Đã bỏ theo dõi ") + displayName, QString(), kShortNotice);
    else
        Q_EMIT notice(QStringLiteral("➕ Đang theo dõi bài viết & bảng tin của ") + displayName,
                      QStringLiteral("primary"), kShortNotice);
}

// Connecting and disconnecting share runDiary(); the flag picks both the service call and the
// wording.
void WallActionsController::connectDiary(const QString& displayName)
{
    if (!userId_.isEmpty())
        core::spawn(runDiary(userId_, displayName, true));
}

void WallActionsController::disconnectDiary(const QString& displayName)
{
    if (!userId_.isEmpty())
        core::spawn(runDiary(userId_, displayName, false));
}

QCoro::Task<void> WallActionsController::runDiary(QString userId, QString displayName, bool connect)
{
    QPointer<WallActionsController> self(this);
    const std::shared_ptr<WallActionsBackend> backend = backend_;
    try {
        if (connect)
            co_await backend->connectDiary(userId);
        else
            co_await backend->disconnectDiary(userId);
    } catch (const std::exception&) {
        // The message is made from the exception being handled, so this has to stay inside the
        // handler: outside it current_exception() is null.
        if (self)
            Q_EMIT notice(QStringLiteral("Lỗi: ") + widgets::shownError(std::current_exception()), kError, kNotice);
        co_return;
    }
    // The feed state holds the new friends, so the wall follows by itself.
    if (!self)
        co_return;
    Q_EMIT notice((connect ? QStringLiteral("Đã kết nối chia sẻ nhật ký với ")
                           : QStringLiteral("Đã ngắt chia sẻ nhật ký với ")) +
                      displayName,
                  QString(), kNotice);
}

// The id is copied into the coroutine, so the chat opens with the user shown at the click even if
// the wall moves on to another.
void WallActionsController::openDirectChat()
{
    core::spawn(runDirectChat(userId_));
}

QCoro::Task<void> WallActionsController::runDirectChat(QString userId)
{
    QPointer<WallActionsController> self(this);
    const std::shared_ptr<WallActionsBackend> backend = backend_;
    try {
        const QString roomId = co_await backend->createDirectRoom(userId);
        // The signal carries an in-app route made from the room id, not the id itself.
        if (self)
            Q_EMIT chatOpened(core::roomRoutePath(roomId));
    } catch (const std::exception&) {
        if (self)
            Q_EMIT notice(QStringLiteral("Không thể mở cuộc trò chuyện: ") +
                              widgets::shownError(std::current_exception()),
                          kError, kNotice);
    }
}

// Does nothing, and says nothing, while there is no room service. Otherwise the call's details are
// collected now, from the values of this moment, and only the room id is left for runCall() to
// add.
void WallActionsController::startCall(bool video, const QString& displayName, const QString& avatarUrl)
{
    if (!backend_->hasRoomService())
        return;
    core::spawn(runCall(userId_, {{QStringLiteral("calleeUserId"), userId_},
                                  {QStringLiteral("calleeName"), displayName},
                                  {QStringLiteral("calleeAvatarUrl"), avatarUrl},
                                  {QStringLiteral("isVideo"), video}}));
}

// A call takes place in the direct room with the user, so the room is obtained first, by the same
// backend call as for a chat. callReady() then gets the map with all five entries; on failure it
// is not emitted.
QCoro::Task<void> WallActionsController::runCall(QString userId, QVariantMap call)
{
    QPointer<WallActionsController> self(this);
    const std::shared_ptr<WallActionsBackend> backend = backend_;
    // Taken from the map up front, as the failure text differs between a video and a voice call.
    const bool video = call.value(QStringLiteral("isVideo")).toBool();
    try {
        const QString roomId = co_await backend->createDirectRoom(userId);
        call.insert(QStringLiteral("roomId"), roomId);
        if (self)
            Q_EMIT callReady(call);
    } catch (const std::exception&) {
        if (self)
            Q_EMIT notice((video ? QStringLiteral("Không thể gọi video: ") : QStringLiteral("Không thể gọi thoại: ")) +
                              widgets::shownError(std::current_exception()),
                          kError, kNotice);
    }
}

void WallActionsController::block()
{
    core::spawn(runBlock(userId_));
}

// Success is told by a notice alone; wallChanged() is not emitted here.
QCoro::Task<void> WallActionsController::runBlock(QString userId)
{
    QPointer<WallActionsController> self(this);
    const std::shared_ptr<WallActionsBackend> backend = backend_;
    try {
        co_await backend->block(userId);
    } catch (const std::exception&) {
        if (self)
            Q_EMIT notice(QStringLiteral("Không thể chặn người dùng: ") + widgets::shownError(std::current_exception()),
                          kError, kNotice);
        co_return;
    }
    if (self)
        Q_EMIT notice(QStringLiteral("Đã chặn người dùng"), QString(), kNotice);
}

void WallActionsController::changeAvatar()
{
    core::spawn(runAvatar());
}

// Picking and updating have separate try blocks because their failures are treated differently:
// one from the picker goes to the console only, one from the update is shown to the user. A
// cancelled pick ends silently.
QCoro::Task<void> WallActionsController::runAvatar()
{
    QPointer<WallActionsController> self(this);
    const std::shared_ptr<WallActionsBackend> backend = backend_;
    std::optional<PickedPicture> picked;
    try {
        // False selects the file dialog; an avatar is not taken from the camera here.
        picked = co_await backend->pickPicture(false, kAvatarQuality);
    } catch (const std::exception& error) {
        core::debugConsole(QStringLiteral("⚠️ Avatar picker: ") + core::errorText(error));
        co_return;
    }
    if (!picked)
        co_return;
    try {
        // The picture is moved out, so picked must not be read after this line.
        co_await backend->updateAvatar(std::move(*picked));
    } catch (const std::exception&) {
        if (self)
            Q_EMIT notice(QStringLiteral("Không thể cập nhật ảnh đại diện: ") +
                              widgets::shownError(std::current_exception()),
                          kError, kNotice);
        co_return;
    }
    // The update may have outlasted the controller. The avatar is then changed all the same, but
    // there is no one left to tell.
    if (!self)
        co_return;
    Q_EMIT wallChanged();
    Q_EMIT notice(QStringLiteral("✅ Đã cập nhật ảnh đại diện Matrix thành công!"), QString(), kNotice);
}

void WallActionsController::pickCover(bool camera)
{
    core::spawn(runCoverPick(camera));
}

// Picks, uploads, turns the content URI into a download address and passes that to saveCover().
// Unlike for the avatar, one try covers picking and uploading, so a missing camera is shown to the
// user too.
QCoro::Task<void> WallActionsController::runCoverPick(bool camera)
{
    QPointer<WallActionsController> self(this);
    const std::shared_ptr<WallActionsBackend> backend = backend_;
    const QString failurePrefix = QStringLiteral("Lỗi cập nhật ảnh bìa: ");
    QString url;
    try {
        std::optional<PickedPicture> picked = co_await backend->pickPicture(camera, kCoverQuality);
        // Cancelling leaves the stored cover as it is and shows nothing.
        if (!picked)
            co_return;
        // Only an uploaded picture is published: a local path means nothing to anyone else.
        url = backend->downloadUrl(co_await backend->uploadPicture(std::move(*picked)));
    } catch (const std::exception& error) {
        core::debugConsole(QStringLiteral("⚠️ Cover upload to Matrix: ") + core::errorText(error));
        if (self)
            Q_EMIT notice(failurePrefix + widgets::shownError(std::current_exception()), kError, kNotice);
        co_return;
    }
    // Outside the try, since saveCover() reports its own failures; it is static, so it may run
    // even if the controller is gone by now.
    co_await saveCover(self, backend, url, QStringLiteral("✅ Đã cập nhật ảnh bìa thành công!"));
}

// The index comes from the views and is checked before use: with six presets 0 to 5 are taken,
// while -1 and 6 are ignored.
void WallActionsController::choosePreset(int index)
{
    const std::vector<CoverPreset> presets = CoverPhotoSettings::deployed().presets();
    if (index < 0 || index >= int(presets.size()))
        return;
    const CoverPreset& preset = presets[size_t(index)];
    // The preset refers into a local vector that ends with this method. saveCover() takes its
    // texts by value, so the coroutine has its own copies.
    core::spawn(saveCover(this, backend_, preset.url,
                          QStringLiteral("✅ Đã chọn ảnh bìa \"") + preset.label + QStringLiteral("\"!")));
}

void WallActionsController::removeCover()
{
    // An empty address is how saveCover() is told to remove the cover.
    core::spawn(saveCover(this, backend_, QString(), QStringLiteral("Đã gỡ ảnh bìa")));
}

// An empty url removes the cover, any other sets it. Being static, it has no members to reach by
// accident: the controller is used only through self, after a check.
QCoro::Task<void> WallActionsController::saveCover(QPointer<WallActionsController> self,
                                                   std::shared_ptr<WallActionsBackend> backend, QString url,
                                                   QString successText)
{
    try {
        // The service comes first. If it fails, the device's copy is left alone and still matches
        // the cover stored before.
        co_await backend->saveCoverUrl(url);
        // The device's copy, which the wall shows before the social profile has loaded.
        if (url.isEmpty())
            removeLegacyProfileText(LegacyProfileText::cover, backend->currentUserId());
        else
            writeLegacyProfileText(LegacyProfileText::cover, backend->currentUserId(), url);
    } catch (const std::exception&) {
        if (self)
            Q_EMIT self->notice(QStringLiteral("Lỗi: ") + widgets::shownError(std::current_exception()), kError,
                                kNotice);
        co_return;
    }
    if (!self)
        co_return;
    // Sent only after both stores were written. An empty url tells the wall that the cover was
    // removed.
    Q_EMIT self->coverChanged(url);
    Q_EMIT self->notice(successText, QString(), kNotice);
}

} // namespace tessaly::features::profile
