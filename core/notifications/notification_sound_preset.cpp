/*
 * Holds one table that ties each sound preset to its text id and its Vietnamese name and
 * description, and answers lookups in both directions. The getters find their row by preset and
 * fromId finds it by id. Neither direction reports a failure: an unmatched input ends at the
 * system default.
 */
#include "core/notifications/notification_sound_preset.h"

#include <array>

namespace tessaly::core::notification_sound_preset {
namespace {

struct PresetTexts {
    NotificationSoundPreset preset;
    const char16_t* id;
    const char16_t* name;
    const char16_t* description;
};

// systemDefault has to stay first, because textsOf falls back to the front row. The count is
// written by hand: a row removed without lowering it would leave an entry with null texts.
constexpr std::array<PresetTexts, 6> kPresets{{
    {NotificationSoundPreset::systemDefault, u"system_default", u"Mặc định hệ thống",
     u"Âm thanh thông báo chuẩn của thiết bị"},
    {NotificationSoundPreset::veskaChime, u"veska_chime", u"Chuông Tessaly", u"Âm thanh trong trẻo, vui tươi đặc trưng"},
    {NotificationSoundPreset::subtlePop, u"subtle_pop", u"Nhẹ nhàng (Subtle Pop)",
     u"Âm thanh thanh lịch, không gây gián đoạn"},
    {NotificationSoundPreset::waterDrop, u"water_drop", u"Giọt nước (Water Drop)", u"Âm thanh tự nhiên, êm tai"},
    {NotificationSoundPreset::enterpriseTone, u"enterprise_tone", u"Doanh nghiệp (Enterprise)",
     u"Âm thanh chuẩn mực cho môi trường công sở"},
    {NotificationSoundPreset::customFile, u"custom_file", u"Tệp âm thanh tùy chọn",
     u"Âm thanh từ tệp mp3, wav, ogg, m4a của bạn"},
}};

const PresetTexts& textsOf(NotificationSoundPreset preset)
{
    for (const PresetTexts& texts : kPresets)
        if (texts.preset == preset)
            return texts;
    return kPresets.front();
}

} // namespace

QString idOf(NotificationSoundPreset preset) { return QString::fromUtf16(textsOf(preset).id); }

QString displayNameOf(NotificationSoundPreset preset) { return QString::fromUtf16(textsOf(preset).name); }

QString descriptionOf(NotificationSoundPreset preset) { return QString::fromUtf16(textsOf(preset).description); }

NotificationSoundPreset fromId(const QString& id)
{
    // The match is exact and case-sensitive, so "Water_Drop" ends at the default below.
    for (const PresetTexts& texts : kPresets)
        if (id == QString::fromUtf16(texts.id))
            return texts.preset;
    return NotificationSoundPreset::systemDefault;
}

} // namespace tessaly::core::notification_sound_preset
