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

constexpr std::array<PresetTexts, 6> kPresets{{
    {NotificationSoundPreset::systemDefault, u"system_default", u"Âm thanh hệ thống",
     u"Dùng âm báo mặc định của thiết bị"},
    {NotificationSoundPreset::veskaChime, u"veska_chime", u"Chuông Tessaly", u"Hai nốt chuông trong trẻo"},
    {NotificationSoundPreset::subtlePop, u"subtle_pop", u"Nhẹ nhàng (Subtle Pop)", u"Tiếng bật ngắn và êm"},
    {NotificationSoundPreset::waterDrop, u"water_drop", u"Giọt nước (Water Drop)", u"Tiếng giọt nước rơi"},
    {NotificationSoundPreset::enterpriseTone, u"enterprise_tone", u"Doanh nghiệp (Enterprise)",
     u"Hai nốt trang trọng cho công việc"},
    {NotificationSoundPreset::customFile, u"custom_file", u"Tệp âm thanh riêng", u"Chọn một tệp âm thanh của bạn"},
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
    for (const PresetTexts& texts : kPresets)
        if (id == QString::fromUtf16(texts.id))
            return texts.preset;
    return NotificationSoundPreset::systemDefault;
}

} // namespace tessaly::core::notification_sound_preset
