/*
 * Backs the room settings dialog with a snapshot of one room. load() copies the room's data,
 * notification level, sound and AI consent into members, and the getters derive texts and indexes
 * from them on each call; changed() announces every property that can change. save(),
 * setNotificationLevel() and setSoundPreset() start coroutines that hold the controller through a
 * QPointer and touch it after the await only if it still exists. Loading waits for
 * componentComplete(), so that the properties set at creation are in place first.
 */
#include "features/chat/room_tools/room_settings_controller.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/four_language_text.h"
#include "core/notifications/notification_settings_service.h"
#include "core/rooms/matrix_room_service.h"
#include "features/chat/media_ai/media_ai_consent.h"
#include "features/chat/room_tools/room_info_edits.h"
#include "features/chat/room_tools/room_settings_rules.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::chat {
namespace {

using core::FourLanguageText;
using core::RoomPushRuleState;

constexpr FourLanguageText kSettingsGroupTitle{"Cài đặt nhóm trò chuyện", "Group Chat Settings", "ការកំណត់ក្រុមជជែក",
                                       "群聊会话设置"};
constexpr FourLanguageText kSettingsDirectTitle{"Cài đặt cuộc trò chuyện", "Direct Chat Settings",
                                        "ការកំណត់ការសន្ទនាផ្ទាល់ខ្លួន", "私聊会话设置"};
constexpr FourLanguageText kSettingsTabs[] = {{"Chung", "General", "ទូទៅ", "常规"},
                                      {"Thông báo", "Notifications", "ការជូនដំណឹង", "通知"},
                                      {"Bảo mật", "Security", "សុវត្ថិភាព", "安全"},
                                      {"Quyền hạn", "Permissions", "សិទ្ធិ", "权限"}};
constexpr FourLanguageText kSettingsAllowed{"Cho phép", "Allowed", "បានអនុញ្ញាត", "已允许"};

// The position in this array is the level the dialog works with: load() turns a state into its
// index and setNotificationLevel() turns an index back into a state. Reordering the entries
// changes what each choice means.
const RoomPushRuleState kSettingsLevels[] = {RoomPushRuleState::notify, RoomPushRuleState::mentionsOnly,
                                     RoomPushRuleState::dontNotify};

using core::NotificationSoundPreset;

// The user's own file is chosen in the notification settings only.
const NotificationSoundPreset kRoomSounds[] = {NotificationSoundPreset::systemDefault,
                                               NotificationSoundPreset::veskaChime, NotificationSoundPreset::subtlePop,
                                               NotificationSoundPreset::waterDrop,
                                               NotificationSoundPreset::enterpriseTone};

QString settingsRoomVersion(const platform::matrix::Room& room)
{
    const auto create = room.state("m.room.create");
    // Each test guards the next, and get<std::string>() would throw on a value of another type. A
    // version given as the number 9 instead of the string "9" therefore falls through to "1".
    if (create && create->content.is_object() && create->content.contains("room_version") &&
        create->content["room_version"].is_string())
        return QString::fromStdString(create->content["room_version"].get<std::string>());
    // Rooms created without a version are version 1.
    return QStringLiteral("1");
}

} // namespace

RoomSettingsController::RoomSettingsController(QObject* parent) : QObject(parent) {}

void RoomSettingsController::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    // Before completion the id is only stored, and componentComplete() does the first load.
    if (completed_)
        load();
    // load() signals on its own, but it is skipped before completion, when the new id still has to
    // be announced.
    Q_EMIT changed();
}

// load() does not refresh this flag, so the caller has to set it again when the user's rights or
// the room change; userMayEdit() gives the current answer.
void RoomSettingsController::setCanEdit(bool canEdit)
{
    if (canEdit == canEdit_)
        return;
    canEdit_ = canEdit;
    Q_EMIT changed();
}

void RoomSettingsController::setLanguageCode(const QString& code)
{
    // The resolved language is compared, not the raw code, so two codes that resolve to the same
    // language cause no signal.
    const QString language = core::resolveL10nLanguage(code);
    if (language == languageCode_)
        return;
    languageCode_ = language;
    Q_EMIT changed();
}

void RoomSettingsController::componentComplete()
{
    completed_ = true;
    load();
}

bool RoomSettingsController::userMayEdit() const
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    return rooms && rooms->canChangeRoomInfo(roomId_);
}

// Every member gets a fallback when the service, the info or the room is absent, so nothing of a
// previously shown room lingers. Without info the name is empty and the power level 0, which reads
// as a member of a group. Info and room are looked up separately: the first gives name, avatar,
// flags and power level, the second topic and version.
void RoomSettingsController::load()
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    const auto info = rooms ? rooms->getRoomInfoById(roomId_) : std::nullopt;
    const auto room = rooms ? rooms->getRoomById(roomId_) : std::nullopt;
    displayName_ = info ? info->name : QString();
    avatarUrl_ = info ? info->avatarUrl.value_or(QString()) : QString();
    direct_ = info && info->isDirectChat;
    encrypted_ = info && info->isEncrypted;
    powerLevel_ = info ? info->ownPowerLevel : 0;
    topic_ = room ? QString::fromStdString(room->topic()) : QString();
    version_ = room ? settingsRoomVersion(*room) : QString();
    // Without a service or a room the state counts as notify, which is level 0.
    const RoomPushRuleState level =
        rooms && room ? rooms->getRoomPushRuleState(roomId_, room) : RoomPushRuleState::notify;
    // The distance from the start is the level, so mentionsOnly gives 1. A state that is not in
    // the list would give 3, the end position.
    level_ = int(std::find(std::begin(kSettingsLevels), std::end(kSettingsLevels), level) - std::begin(kSettingsLevels));
    consent_ = int(MediaAiConsentStore::instance().getConsentStatus(roomId_));
    sound_ = core::NotificationSettingsService::instance().getRoomSoundPreset(roomId_, ownUserId());
    Q_EMIT changed();
}

// Gives nullopt as soon as the service, the client or the user id is absent. load() and
// setSoundPreset() both use it, so a room's sound is read and stored under the same user.
std::optional<QString> RoomSettingsController::ownUserId() const
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    platform::matrix::MatrixClient* client = rooms ? rooms->clientOrNull() : nullptr;
    const std::optional<std::string> userId = client ? client->userId() : std::nullopt;
    return userId ? std::optional<QString>(QString::fromStdString(*userId)) : std::nullopt;
}

QStringList RoomSettingsController::soundPresetNames()
{
    QStringList names;
    for (NotificationSoundPreset preset : kRoomSounds)
        names.append(core::notification_sound_preset::displayNameOf(preset));
    return names;
}

int RoomSettingsController::soundPresetIndex() const
{
    // waterDrop gives 3, the same position its name has in soundPresetNames(); both walk
    // kRoomSounds, so the two cannot drift apart.
    const auto* found = std::find(std::begin(kRoomSounds), std::end(kRoomSounds), sound_);
    return found == std::end(kRoomSounds) ? -1 : int(found - std::begin(kRoomSounds));
}

QString RoomSettingsController::title() const
{
    return (direct_ ? kSettingsDirectTitle : kSettingsGroupTitle).in(*core::lookupL10n(languageCode_));
}

QStringList RoomSettingsController::tabLabels() const
{
    const auto l10n = core::lookupL10n(languageCode_);
    QStringList labels;
    for (const FourLanguageText& tab : kSettingsTabs)
        labels.append(tab.in(*l10n));
    return labels;
}

QString RoomSettingsController::roleBadge() const
{
    return roomRoleBadge(roomRoleOf(direct_, powerLevel_));
}

// Fixed identifiers that do not follow the language, unlike the texts meant for display. The role
// is worked out on each call from direct_ and powerLevel_, so it needs no update of its own after
// load().
QString RoomSettingsController::role() const
{
    switch (roomRoleOf(direct_, powerLevel_)) {
    case RoomRole::leader:
        return QStringLiteral("leader");
    case RoomRole::deputy:
        return QStringLiteral("deputy");
    case RoomRole::member:
        return QStringLiteral("member");
    case RoomRole::direct:
        break;
    }
    return QStringLiteral("direct");
}

QString RoomSettingsController::roleText() const
{
    return roomRoleText(roomRoleOf(direct_, powerLevel_));
}

QString RoomSettingsController::generalNote() const
{
    return roomGeneralNote(roomRoleOf(direct_, powerLevel_), canEdit_);
}

// Repacks the rows as maps that QML can read. The badge holds the word for "allowed" in the
// current language or, for a refused row, who may do it: a member without edit rights sees
// "Trưởng/Phó nhóm" beside the name and topic row.
QVariantList RoomSettingsController::permissionRows() const
{
    const QString allowed = kSettingsAllowed.in(*core::lookupL10n(languageCode_));
    QVariantList rows;
    for (const RoomPermissionRow& row : roomPermissionRows(direct_, powerLevel_, canEdit_))
        rows.append(QVariantMap{{QStringLiteral("title"), row.title},
                                {QStringLiteral("description"), row.description},
                                {QStringLiteral("allowed"), row.allowed},
                                {QStringLiteral("badge"), row.allowed ? allowed : row.whoMay}});
    return rows;
}

QString RoomSettingsController::aiConsent() const
{
    // consent_ keeps the enum's value as an int and is cast back here, so it may only be assigned
    // from a MediaAiConsentStatus.
    switch (MediaAiConsentStatus(consent_)) {
    case MediaAiConsentStatus::alwaysForRoom:
        return QStringLiteral("alwaysForRoom");
    case MediaAiConsentStatus::oneTime:
        return QStringLiteral("oneTime");
    case MediaAiConsentStatus::none:
        break;
    }
    return QStringLiteral("none");
}

QString RoomSettingsController::aiConsentText() const
{
    switch (MediaAiConsentStatus(consent_)) {
    case MediaAiConsentStatus::alwaysForRoom:
        return QStringLiteral("Đã cho phép: Các tệp trong phòng này có thể gửi tới AI khi bạn nhấn Hỏi AI.");
    case MediaAiConsentStatus::oneTime:
        return QStringLiteral("Cấp quyền tạm thời: Sẽ hỏi lại khi sang phiên mới.");
    case MediaAiConsentStatus::none:
        break;
    }
    return QStringLiteral("Chưa cấp quyền: Ứng dụng sẽ hỏi ý kiến bạn trước mỗi lần phân tích.");
}

// Returns without feedback when the user may not edit or a save is still running. The name and
// topic read by load() go along as the baseline that decides which of the two is sent.
void RoomSettingsController::save(const QString& name, const QString& topic)
{
    if (!canEdit_ || saving_)
        return;
    // Set before the coroutine starts, so a second call during the request is turned away by the
    // check above.
    saving_ = true;
    Q_EMIT changed();
    // The lambda captures nothing and takes all it needs as parameters: those are copied into the
    // coroutine, whereas captures would die with the temporary lambda at the first suspension.
    // Nobody awaits the task, so failures have to be handled inside it.
    [](QPointer<RoomSettingsController> self, RoomInfoEdit edit) -> QCoro::Task<void> {
        QString outcome = QStringLiteral("Đã lưu thông tin phòng");
        bool failed = false;
        try {
            core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
            platform::matrix::MatrixClient* client = rooms ? rooms->clientOrNull() : nullptr;
            // Thrown so that a missing client takes the same path to the error feedback as a
            // refusal by the server.
            if (!client)
                throw std::runtime_error("Matrix client not initialized");
            co_await applyRoomInfoEdit(*client, std::move(edit));
        } catch (const std::exception&) {
            // std::current_exception() yields the error only inside the handler, so the text has
            // to be built here and kept for after the check of self.
            outcome = QStringLiteral("Không thể lưu thông tin phòng: ") + widgets::shownError(std::current_exception());
            failed = true;
        }
        if (!self)
            co_return;
        // Runs after success and failure alike, or the dialog would stay in its saving state. It
        // is cleared before feedback(), so a handler of that signal already finds the controller
        // ready for another save.
        self->saving_ = false;
        Q_EMIT self->changed();
        Q_EMIT self->feedback(outcome, kFeedbackMs, failed);
    }(this, {.roomId = roomId_, .currentName = displayName_, .currentTopic = topic_, .name = name, .topic = topic});
}

void RoomSettingsController::setNotificationLevel(int level)
{
    // Accepts 0 to 2; the coroutine indexes kSettingsLevels with this value unchecked.
    if (level < 0 || level >= int(std::size(kSettingsLevels)))
        return;
    [](QPointer<RoomSettingsController> self, QString roomId, int level) -> QCoro::Task<void> {
        bool saved = false;
        try {
            // Without the service saved stays false, so that case, a false result and an exception
            // all end in the same error feedback.
            if (core::MatrixRoomService* rooms = core::MatrixRoomService::existing())
                saved = co_await rooms->setNotificationLevel(roomId, kSettingsLevels[level]);
        } catch (const std::exception&) {
            saved = false;
        }
        if (!self)
            co_return;
        if (saved) {
            // Assigned only once the service has confirmed the change; after a failure the level
            // shown before remains.
            self->level_ = level;
            Q_EMIT self->changed();
            Q_EMIT self->feedback(QStringLiteral("Đã cập nhật thông báo cho phòng này"), kFeedbackMs, false);
        } else {
            Q_EMIT self->feedback(QStringLiteral("Không thể cập nhật thông báo. Vui lòng thử lại."), kFeedbackMs, true);
        }
    }(this, roomId_, level);
}

void RoomSettingsController::setSoundPreset(int index)
{
    if (index < 0 || index >= int(std::size(kRoomSounds)))
        return;
    // The preset and the user id are fixed at the time of the call, so a later change of either
    // does not affect what is stored.
    [](QPointer<RoomSettingsController> self, QString roomId, NotificationSoundPreset preset,
       std::optional<QString> userId) -> QCoro::Task<void> {
        try {
            co_await core::NotificationSettingsService::instance().setRoomSoundPreset(roomId, preset, userId);
        } catch (const std::exception&) {
            // Nothing was stored: the list keeps the sound it showed.
            co_return;
        }
        if (!self)
            co_return;
        // Updated after storing, so playSoundSample() keeps playing the former sound until then.
        self->sound_ = preset;
        Q_EMIT self->changed();
    }(this, roomId_, kRoomSounds[index], ownUserId());
}

void RoomSettingsController::playSoundSample()
{
    core::NotificationSettingsService::instance().playSampleSound(sound_);
}

void RoomSettingsController::revokeAiConsent()
{
    MediaAiConsentStore::instance().revokeConsent(roomId_);
    // Set directly instead of through load(), which would read the whole room again for one value.
    consent_ = int(MediaAiConsentStatus::none);
    Q_EMIT changed();
    Q_EMIT feedback(QStringLiteral("Đã thu hồi quyền phân tích AI cho phòng này"), kFeedbackMs, false);
}

} // namespace tessaly::features::chat
