/*
 * Edits a user's notification settings, held as one NotificationSettings value. Changes follow one
 * path: copy the current settings, alter the copy and pass it to save, which publishes it to the
 * view, stores it and then passes social changes on to the Matrix side. The switches are driven by
 * a table of names, while sounds go through choosePreset or the file picker and end with a sample
 * being played. Some coroutines can outlast the controller, so they share the alive_ flag, which
 * the destructor clears.
 */
#include "features/settings/logic/notification_settings_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "core/notifications/notification_settings_service.h"
#include "core/notifications/push_notification_service.h"
#include "core/services/guarded_zone.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/plugin_registry.h"
#include "platform/ui/app_lifecycle.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QFileInfo>
#include <array>
#include <chrono>
#include <utility>

namespace tessaly::features::settings {
namespace {

using core::NotificationSettings;
using core::NotificationSoundPreset;
namespace presets = core::notification_sound_preset;

// Each row ties the name the view uses to the field it stands for, and both values and setValue
// walk this table, so a new switch needs a single row here. The size must be raised with it: a
// thirteenth row doesn't compile while it says 12.
constexpr std::array<std::pair<const char*, bool NotificationSettings::*>, 12> kSwitches{{
    {"enableDirectMessages", &NotificationSettings::enableDirectMessages},
    {"enableGroupMessages", &NotificationSettings::enableGroupMessages},
    {"enableMentions", &NotificationSettings::enableMentions},
    {"enableSocialComments", &NotificationSettings::enableSocialComments},
    {"enableSocialReactions", &NotificationSettings::enableSocialReactions},
    {"enableSocialMentions", &NotificationSettings::enableSocialMentions},
    {"enableSocialNewPosts", &NotificationSettings::enableSocialNewPosts},
    {"enableSound", &NotificationSettings::enableSound},
    {"enableVibration", &NotificationSettings::enableVibration},
    {"showMessagePreview", &NotificationSettings::showMessagePreview},
    {"enableAppBadge", &NotificationSettings::enableAppBadge},
    {"enableChatBubbles", &NotificationSettings::enableChatBubbles},
}};

// Compares just the four social switches, so that save leaves the push rules alone when, say, only
// the vibration changed.
bool socialAlertsDiffer(const NotificationSettings& a, const NotificationSettings& b)
{
    return a.enableSocialComments != b.enableSocialComments || a.enableSocialReactions != b.enableSocialReactions
           || a.enableSocialMentions != b.enableSocialMentions || a.enableSocialNewPosts != b.enableSocialNewPosts;
}

} // namespace

NotificationSettingsController::NotificationSettingsController(QObject* parent) : PageController(parent)
{
    // Passing this as the context object ends the connection with the controller, so the lambda
    // can't run on a destroyed one.
    connect(&platform::AppLifecycle::instance(), &platform::AppLifecycle::stateChanged, this,
            [this](platform::AppLifecycleState state) {
                if (state == platform::AppLifecycleState::resumed)
                    core::spawn(checkPermissions());
            });
    core::spawn(load());
    core::spawn(checkPermissions());
}

// The coroutines hold their own shared pointer to this flag, so they can still read it after the
// controller is gone.
NotificationSettingsController::~NotificationSettingsController() { *alive_ = false; }

QVariantMap NotificationSettingsController::values() const
{
    QVariantMap values;
    // A pointer to member picks the field out of settings_, so the map holds one bool for each row
    // of the table.
    for (const auto& [name, field] : kSwitches)
        values.insert(QString::fromLatin1(name), settings_.*field);
    return values;
}

QString NotificationSettingsController::soundPreset() const { return presets::idOf(settings_.soundPreset); }

QString NotificationSettingsController::soundLabel() const
{
    // A custom file with the name "bell.mp3" is shown as "📁 bell.mp3"; one without a name gets the
    // preset's general label.
    if (settings_.soundPreset == NotificationSoundPreset::customFile && !customSoundName().isEmpty())
        return QStringLiteral("📁 ") + customSoundName();
    return presets::displayNameOf(settings_.soundPreset);
}

QVariantList NotificationSettingsController::presets()
{
    QVariantList rows;
    // The custom file isn't in this list, as it is reached through choosePreset or
    // pickCustomSoundFile.
    for (const NotificationSoundPreset preset :
         {NotificationSoundPreset::systemDefault, NotificationSoundPreset::veskaChime, NotificationSoundPreset::subtlePop,
          NotificationSoundPreset::waterDrop, NotificationSoundPreset::enterpriseTone})
        rows.append(QVariantMap{{QStringLiteral("id"), presets::idOf(preset)},
                                {QStringLiteral("label"), presets::displayNameOf(preset)},
                                {QStringLiteral("description"), presets::descriptionOf(preset)}});
    return rows;
}

QCoro::Task<void> NotificationSettingsController::load()
{
    // Copied before the wait, because alive_ itself is a member and can't be read once the
    // controller is destroyed.
    const std::shared_ptr<bool> alive = alive_;
    const NotificationSettings loaded =
        co_await core::NotificationSettingsService::instance().loadSettingsForUser(core::MatrixService::instance().userId());
    if (!*alive)
        co_return;
    settings_ = loaded;
    loading_ = false;
    Q_EMIT changed();
}

QCoro::Task<void> NotificationSettingsController::checkPermissions()
{
    // Nothing on the page depends on the answer; asking initialises the push service.
    try {
        // The result is dropped on purpose, and a failure is swallowed because the page has
        // nothing to show for it.
        co_await core::PushNotificationService::instance().areNotificationsEnabled();
    } catch (const std::exception&) {
    }
}

void NotificationSettingsController::setValue(const QString& field, bool on)
{
    for (const auto& [name, member] : kSwitches) {
        // A name that is in no row falls out of the loop, and nothing is changed or saved.
        if (field != QLatin1String(name))
            continue;
        // The change goes into a copy because save compares the new value with settings_, which
        // must still hold the old one.
        NotificationSettings next = settings_;
        next.*member = on;
        core::spawn(save(next));
        return;
    }
}

QCoro::Task<void> NotificationSettingsController::save(NotificationSettings next)
{
    // Taken before settings_ is overwritten, since the comparisons after the wait need the old
    // values.
    const NotificationSettings previous = settings_;
    settings_ = next;
    Q_EMIT changed();
    // The view has already been told, so a switch moves without waiting for storage. After this
    // wait only the two local copies and the services are used, no members.
    co_await core::NotificationSettingsService::instance().updateSettings(next, core::MatrixService::instance().userId());
    auto& social = core::MatrixSocialService::instance();
    // Turning enableSocialNewPosts on does both steps, the preference and the push rules. Changing
    // enableSocialComments alone does only the second, and changing enableSound does neither.
    if (previous.enableSocialNewPosts != next.enableSocialNewPosts)
        core::spawn(social.savePreference(QStringLiteral("notify_new_posts"), next.enableSocialNewPosts));
    if (socialAlertsDiffer(previous, next))
        core::spawn(social.ensureSocialPushRulesConfigured(true, next));
}

void NotificationSettingsController::choosePreset(const QString& id)
{
    const NotificationSoundPreset preset = presets::fromId(id);
    // The custom entry opens the picker only when no file is remembered; otherwise the earlier
    // file is selected again like any other preset.
    if (preset == NotificationSoundPreset::customFile && !settings_.customSoundPath) {
        pickCustomSoundFile();
        return;
    }
    core::spawn(selectPreset(preset));
}

QCoro::Task<void> NotificationSettingsController::selectPreset(NotificationSoundPreset preset)
{
    // The custom file stays remembered whichever preset is chosen.
    NotificationSettings next = settings_;
    next.soundPreset = preset;
    // The sample waits for the save, so it plays only after the new choice has been stored.
    co_await save(next);
    co_await core::NotificationSettingsService::instance().playSampleSound(preset);
}

void NotificationSettingsController::pickCustomSoundFile()
{
    try {
        auto* files = plugins::PluginRegistry::installedPlugin<plugins::FileSelectorPlugin>();
        // Thrown so that a missing selector is reported through the same message as an error
        // raised by the dialog.
        if (!files)
            throw std::runtime_error("no file selector on this platform");
        const plugins::FileTypeFilter audio{QStringLiteral("Âm thanh"),
                                            {QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("ogg"),
                                             QStringLiteral("m4a"), QStringLiteral("aac"), QStringLiteral("flac")}};
        const QStringList picked = files->openFiles(QStringLiteral("Chọn tệp âm thanh"), {audio}, false);
        // An empty list means no file was picked, so the current sound stays and no message
        // appears.
        if (picked.isEmpty())
            return;
        const QString path = picked.front();
        core::spawn(selectCustomFile(path, QFileInfo(path).fileName()));
    } catch (const std::exception&) {
        showSnackBar(QStringLiteral("Lỗi chọn tệp âm thanh: ") + widgets::shownError(std::current_exception()),
                     Tone::error);
    }
}

// Path and name are taken by value, as the coroutine goes on after pickCustomSoundFile and its
// locals have ended.
QCoro::Task<void> NotificationSettingsController::selectCustomFile(QString path, QString name)
{
    const std::shared_ptr<bool> alive = alive_;
    NotificationSettings next = settings_;
    // Preset, path and name are set in one copy and saved together, so the view doesn't see the
    // custom preset with an earlier file's name.
    next.soundPreset = NotificationSoundPreset::customFile;
    next.customSoundPath = path;
    next.customSoundName = name;
    co_await save(next);
    co_await core::NotificationSettingsService::instance().playSampleSound(NotificationSoundPreset::customFile, path);
    // The page may have closed while the file was being saved or played, and the snack bar is
    // shown through the controller, so the flag is tested first.
    if (*alive)
        showSnackBar(QStringLiteral("🎵 Đã chọn âm thanh tùy chọn: ") + name, Tone::success, std::chrono::seconds(3));
}

} // namespace tessaly::features::settings
