/*
 * Tests notification settings as a value and as a service that stores them per account. The value
 * tests cover JSON reading, key order and the round trip. The service tests plant text in
 * temporary preferences, load accounts in a chosen order and check both what the service answers
 * and what remains stored. That order matters, because the first account to load may take over
 * settings left under an older key.
 */
#include "core/notifications/notification_settings_service.h"

#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using tessaly::testing::awaitTask;

// This key holds the settings used while nobody is signed in, and a blank user id maps to it as
// well.
const QString kLegacySettingsKey = QStringLiteral("veska_user_notification_settings_v1");

NotificationSettings parsed(const char* json) { return NotificationSettings::fromJson(Json::parse(json)); }

TEST(NotificationSettingsTest, ReadsMissingAndNullKeysAsDefaultsAndRejectsWrongFlags)
{
    // A null counts as a missing key, so only enable_sound differs from the defaults.
    const NotificationSettings soundOff = parsed(R"({"enable_sound": false, "enable_mentions": null})");
    NotificationSettings expected;
    expected.enableSound = false;
    EXPECT_EQ(soundOff, expected);
    EXPECT_FALSE(soundOff.enableChatBubbles);
    EXPECT_TRUE(soundOff.showMessagePreview);

    // Bad values are read leniently here: an unknown tone becomes the system default, and the
    // number 5 is kept as the text "5". A room without an entry of its own uses the global preset.
    const NotificationSettings odd =
        parsed(R"({"sound_preset": "no_such_tone", "room_sound_presets": {"!a:x": 5, "!b:x": "water_drop"}})");
    EXPECT_EQ(odd.soundPreset, NotificationSoundPreset::systemDefault);
    EXPECT_EQ(odd.roomSoundPresets.value(QStringLiteral("!a:x")), QStringLiteral("5"));
    EXPECT_EQ(odd.presetForRoom(QStringLiteral("!b:x")), NotificationSoundPreset::waterDrop);
    EXPECT_EQ(odd.presetForRoom(QStringLiteral("!c:x")), NotificationSoundPreset::systemDefault);
    // A list where an object belongs is read as no room presets, but a flag that is no boolean
    // throws.
    EXPECT_TRUE(parsed(R"({"room_sound_presets": []})").roomSoundPresets.isEmpty());
    EXPECT_THROW(parsed(R"({"enable_sound": "no"})"), std::invalid_argument);
}

TEST(NotificationSettingsTest, WritesEveryKeyInOrderAndReadsItBack)
{
    const Json defaults = NotificationSettings{}.toJson();
    // The ordered JSON type keeps keys in the order they were inserted, so they can be compared as
    // a sequence.
    std::vector<std::string> keys;
    for (const auto& item : defaults.items())
        keys.push_back(item.key());
    const std::vector<std::string> order{"enable_direct_messages", "enable_group_messages", "enable_mentions",
                                         "enable_sound", "enable_vibration", "show_message_preview", "sound_preset",
                                         "enable_app_badge", "enable_chat_bubbles", "room_sound_presets",
                                         "enable_social_comments", "enable_social_reactions",
                                         "enable_social_mentions", "enable_social_new_posts"};
    EXPECT_EQ(keys, order) << "no custom sound keys without a custom sound";

    // The fields set here differ from their defaults, so one that was lost on writing or reading
    // would break the equality. The custom sound fields are written only when set, as the key list
    // above shows.
    NotificationSettings custom;
    custom.soundPreset = NotificationSoundPreset::customFile;
    custom.customSoundPath = QStringLiteral("/home/u/ding.ogg");
    custom.customSoundName = QStringLiteral("ding");
    custom.roomSoundPresets.insert(QStringLiteral("!r:x"), QStringLiteral("veska_chime"));
    custom.enableSocialMentions = false;
    EXPECT_EQ(NotificationSettings::fromJson(custom.toJson()), custom);
}

TEST(NotificationSettingsServiceTest, KeysKeepUserIdsApartThatTheOldKeyMerged)
{
    using Service = NotificationSettingsService;
    // The older key turned both the dot and the underscore into an underscore, so these two
    // accounts shared one entry.
    EXPECT_NE(Service::userKeyFor(QStringLiteral("@a.b:hs")), Service::userKeyFor(QStringLiteral("@a_b:hs")));
    // An @ is written as _40 and a colon as _3A. An underscore in the id has to be escaped too, or
    // the id _40a_3Ahs would get the key of @a:hs.
    EXPECT_NE(Service::userKeyFor(QStringLiteral("@a:hs")), Service::userKeyFor(QStringLiteral("_40a_3Ahs")));
    // Blanks around the id are trimmed, but its upper and lower case letters are kept.
    EXPECT_EQ(Service::userKeyFor(QStringLiteral(" @An:hs ")), QStringLiteral("veska_user_notification_settings_v2__40An_3Ahs"));
    EXPECT_EQ(Service::storageKeyFor(QStringLiteral("  ")), kLegacySettingsKey);
}

TEST(NotificationSettingsServiceTest, TheSignedOutSettingsMoveToTheFirstUserOnly)
{
    // Declared before the service, so the temporary preferences outlive it.
    tessaly::testing::TemporaryPreferences prefs;
    prefs.store().setString(kLegacySettingsKey, QStringLiteral(R"({"enable_sound": false})"));
    NotificationSettingsService service;
    int changes = 0;
    QObject::connect(&service, &NotificationSettingsService::changes, [&] { ++changes; });

    EXPECT_FALSE(awaitTask(service.initialize()).enableSound);
    const QString first = QStringLiteral("@first:hs");
    // The first account to load takes over the signed-out settings, and the old entry is removed
    // with that. The second account therefore starts from the defaults, with sound on.
    EXPECT_FALSE(awaitTask(service.loadSettingsForUser(first)).enableSound);
    EXPECT_FALSE(prefs.store().contains(kLegacySettingsKey));
    EXPECT_TRUE(prefs.store().contains(NotificationSettingsService::userKeyFor(first)));
    EXPECT_TRUE(awaitTask(service.loadSettingsForUser(QStringLiteral("@second:hs"))).enableSound);
    EXPECT_FALSE(service.getSettingsForUser(first).enableSound) << "cached per user";
    // An account that was never loaded gets the defaults.
    EXPECT_TRUE(service.getSettingsForUser(QStringLiteral("@never:hs")).enableSound);
    // One initialize and two loads have run, so at least three signals are expected; the test
    // allows more.
    EXPECT_GE(changes, 3);
}

TEST(NotificationSettingsServiceTest, StartingUpLeavesTheStoredSettingsCurrent)
{
    tessaly::testing::TemporaryPreferences prefs;
    NotificationSettings stored;
    stored.soundPreset = NotificationSoundPreset::customFile;
    stored.customSoundPath = QStringLiteral("/home/u/ding.ogg");
    stored.customSoundName = QStringLiteral("ding");
    const QString room = QStringLiteral("!r:hs");
    stored.roomSoundPresets.insert(room, QStringLiteral("water_drop"));
    prefs.store().setString(kLegacySettingsKey, QString::fromStdString(stored.toJson().dump()));
    NotificationSettingsService service;

    EXPECT_EQ(awaitTask(service.initialize()), stored);
    EXPECT_EQ(service.current(), stored) << "the answer is a copy; the service keeps its own";
    // Without a user id the lookup uses the service's current settings, which must still hold the
    // room entry after initialize has returned its answer.
    EXPECT_EQ(service.getRoomSoundPreset(room), NotificationSoundPreset::waterDrop);
}

TEST(NotificationSettingsServiceTest, AValueUnderTheOldMergedKeyMovesToOneAccountAndNotTheOther)
{
    tessaly::testing::TemporaryPreferences prefs;
    // Earlier versions wrote "@a.b:hs" and "@a_b:hs" under this one key.
    prefs.store().setString(QStringLiteral("veska_user_notification_settings_v2__a_b_hs"),
                            QStringLiteral(R"({"show_message_preview": false})"));
    NotificationSettingsService service;
    // The old key does not tell the two accounts apart, so the first to load gets the value. It
    // moves to that account's own key, and the next account finds nothing to inherit.
    EXPECT_FALSE(awaitTask(service.loadSettingsForUser(QStringLiteral("@a.b:hs"))).showMessagePreview);
    EXPECT_TRUE(awaitTask(service.loadSettingsForUser(QStringLiteral("@a_b:hs"))).showMessagePreview);

    NotificationSettings off;
    off.showMessagePreview = false;
    // This save goes to the key of @a_b:hs alone. Writing it to the merged key as well would let
    // another account inherit it on its first load.
    awaitTask(service.updateSettings(off, QStringLiteral("@a_b:hs")));
    EXPECT_TRUE(awaitTask(service.loadSettingsForUser(QStringLiteral("@a-b:hs"))).showMessagePreview)
        << "previews off for one account never reach another";
    // The static read goes to the preferences and not through the service, so it shows that the
    // change was really stored.
    EXPECT_FALSE(NotificationSettingsService::readStoredSettings(QStringLiteral("@a_b:hs")).showMessagePreview);
}

TEST(NotificationSettingsServiceTest, ARoomSoundOfTheGlobalPresetOrTheSystemSoundIsDropped)
{
    tessaly::testing::TemporaryPreferences prefs;
    NotificationSettingsService service;
    const QString user = QStringLiteral("@u:hs");
    awaitTask(service.loadSettingsForUser(user));
    const QString room = QStringLiteral("!r:hs");
    // The account's global preset is still the system default, so the chime differs from it and
    // gets an entry of its own.
    awaitTask(service.setRoomSoundPreset(room, NotificationSoundPreset::veskaChime, user));
    EXPECT_EQ(service.getRoomSoundPreset(room, user), NotificationSoundPreset::veskaChime);
    EXPECT_EQ(NotificationSettingsService::readStoredSettings(user).roomSoundPresets.value(room),
              QStringLiteral("veska_chime"));
    // The system sound is also this account's global preset, so the room needs no entry. The old
    // one is removed and not overwritten, and the room follows the global preset again.
    awaitTask(service.setRoomSoundPreset(room, NotificationSoundPreset::systemDefault, user));
    EXPECT_TRUE(service.getSettingsForUser(user).roomSoundPresets.isEmpty());
}

} // namespace
} // namespace tessaly::core
