/*
 * Defines the catalogue of colour presets and the ways to search it. allPresets() builds the list
 * once and keeps it for the life of the process; the other functions all read from it. The
 * brightness lists are filtered copies made at each call, whereas getById points into the
 * catalogue itself. Catalogue order carries through the filtering, so it also decides which preset
 * callers see first.
 */
#include "core/theme/argb_color.h"
#include "core/theme/veska_theme_preset.h"

namespace tessaly::core {
namespace {

using argb_color::c;

// The field order is the column order of the table below. All seven fields are QColor, so two
// swapped values in a row still compile and only show up as wrong colours. VeskaColors::fromPreset
// reads a different type of the same name, which also carries isDark and accentSurface.
struct PresetColors {
    QColor primary, secondary, background, surface, textPrimary, textSecondary, border;
};

// Spreads one table row over the named fields of VeskaThemePreset. The gradient and the accent
// surface are passed apart from the seven colours because they are not columns of PresetColors.
// toString() gives the preset its own copies of the texts.
VeskaThemePreset preset(QStringView id, QStringView name, QStringView nameVi, QStringView emoji,
                        Brightness brightness, const PresetColors& k, QList<QColor> gradient,
                        QColor accentSurface)
{
    return {.id = id.toString(),
            .name = name.toString(),
            .nameVi = nameVi.toString(),
            .emoji = emoji.toString(),
            .primary = k.primary,
            .secondary = k.secondary,
            .brightness = brightness,
            .background = k.background,
            .surface = k.surface,
            .textPrimary = k.textPrimary,
            .textSecondary = k.textSecondary,
            .border = k.border,
            .gradient = std::move(gradient),
            .accentSurface = accentSurface};
}

// Returns copies in catalogue order. The first light preset is therefore "classic_blue" and the
// first dark one "veska_blue", and these are what PresetBrightnessPairing falls back on when no
// accent matches. Moving either entry changes that fallback.
QList<VeskaThemePreset> withBrightness(Brightness brightness)
{
    QList<VeskaThemePreset> out;
    for (const VeskaThemePreset& p : VeskaThemePreset::allPresets()) {
        if (p.brightness == brightness)
            out << p;
    }
    return out;
}

} // namespace

// Ids must be unique, since getById stops at the first match, and they must stay stable:
// accentColorFor compares against "veska_blue", and BrightnessPresetMemory drops a stored id that
// is no longer found here. Primaries may repeat. "cream" and "sunlight" share 0xFFD97706, so a
// dark preset paired by that accent gets "cream", which is listed first. A gradient may have more
// than two colours, as "aurora" does with three, so code that paints it should not assume a pair.
const QList<VeskaThemePreset>& VeskaThemePreset::allPresets()
{
    // Columns: primary, secondary, background, surface, text primary, text secondary, border.
    static const QList<VeskaThemePreset> catalogue{
        preset(u"classic_blue", u"Classic Blue", u"Xanh cổ điển", u"💬", Brightness::light,
               {c(0xFF0068FF), c(0xFF005AE0), c(0xFFEBF0F5), c(0xFFFFFFFF), c(0xFF081C36), c(0xFF6B7280), c(0xFFE0E4E8)},
               {c(0xFF0068FF), c(0xFF005AE0)}, c(0xFFE8F3FF)),
        preset(u"veska_blue", u"Veska Blue", u"Xanh Veska", u"💙", Brightness::dark,
               {c(0xFF006AFD), c(0xFF005AE0), c(0xFF112117), c(0xFF1C2E24), c(0xFFFFFFFF), c(0xFF9DB8A8), c(0xFF3C5345)},
               {c(0xFF006AFD), c(0xFF0046B3)}, c(0xFF272F3A)),
        preset(u"cyberpunk", u"Cyberpunk", u"Tương lai", u"🔮", Brightness::dark,
               {c(0xFFBC00FF), c(0xFF00F0FF), c(0xFF0D0221), c(0xFF1C0A4F), c(0xFFFFFFFF), c(0xFFB388FF), c(0xFF4A148C)},
               {c(0xFFBC00FF), c(0xFF7A00AD)}, c(0xFF2D1B69)),
        preset(u"forest", u"Forest", u"Xanh rừng", u"🌲", Brightness::dark,
               {c(0xFF22C55E), c(0xFF15803D), c(0xFF06150D), c(0xFF0F2D1D), c(0xFFFFFFFF), c(0xFF86EFAC), c(0xFF166534)},
               {c(0xFF22C55E), c(0xFF166534)}, c(0xFF14532D)),
        preset(u"midnight", u"Midnight Gold", u"Vàng đêm", u"✨", Brightness::dark,
               {c(0xFFFFD700), c(0xFFB8860B), c(0xFF000000), c(0xFF1A1A1A), c(0xFFFFFFFF), c(0xFFBDBDBD), c(0xFF424242)},
               {c(0xFFFFD700), c(0xFFDAA520)}, c(0xFF2D2D00)),
        preset(u"sunset", u"Sunset Rose", u"Hoàng hôn", u"🌅", Brightness::dark,
               {c(0xFFFF4E50), c(0xFFF9D423), c(0xFF1A0A0D), c(0xFF321419), c(0xFFFFFFFF), c(0xFFFFB4AB), c(0xFF5D1F1F)},
               {c(0xFFFF4E50), c(0xFFFC913A)}, c(0xFF3D1F1F)),
        preset(u"matrix", u"The Matrix", u"Ma trận", u"💚", Brightness::dark,
               {c(0xFF00FF41), c(0xFF008F11), c(0xFF000000), c(0xFF0D0D0D), c(0xFF00FF41), c(0xFF00AA2D), c(0xFF003B00)},
               {c(0xFF00FF41), c(0xFF003B00)}, c(0xFF001A00)),
        preset(u"ocean", u"Ocean Deep", u"Đại dương", u"🌊", Brightness::dark,
               {c(0xFF0EA5E9), c(0xFF0369A1), c(0xFF0C1929), c(0xFF1E3A5F), c(0xFFFFFFFF), c(0xFF7DD3FC), c(0xFF075985)},
               {c(0xFF0EA5E9), c(0xFF0369A1)}, c(0xFF0C4A6E)),
        preset(u"sakura", u"Cherry Blossom", u"Hoa anh đào", u"🌸", Brightness::dark,
               {c(0xFFFF69B4), c(0xFFDB7093), c(0xFF1A0A14), c(0xFF2D1423), c(0xFFFFFFFF), c(0xFFFFB6C1), c(0xFF4A1942)},
               {c(0xFFFF69B4), c(0xFFDB7093)}, c(0xFF3D1F35)),
        preset(u"aurora", u"Aurora Borealis", u"Cực quang", u"🌌", Brightness::dark,
               {c(0xFF00D9FF), c(0xFF00FF87), c(0xFF0A0F1C), c(0xFF141E30), c(0xFFFFFFFF), c(0xFF94F3E4), c(0xFF1E3A5F)},
               {c(0xFF00D9FF), c(0xFF00FF87), c(0xFF9D00FF)}, c(0xFF1A2F4A)),
        preset(u"volcanic", u"Volcanic Fire", u"Núi lửa", u"🌋", Brightness::dark,
               {c(0xFFFF4500), c(0xFFFF6B00), c(0xFF1A0500), c(0xFF2D0A00), c(0xFFFFFFFF), c(0xFFFFAB91), c(0xFF7F1D00)},
               {c(0xFFFF4500), c(0xFFFF6B00)}, c(0xFF4A1500)),
        preset(u"royal", u"Royal Purple", u"Hoàng gia", u"👑", Brightness::dark,
               {c(0xFF9333EA), c(0xFF7C3AED), c(0xFF0F0A1A), c(0xFF1F1630), c(0xFFFFFFFF), c(0xFFC4B5FD), c(0xFF581C87)},
               {c(0xFF9333EA), c(0xFF7C3AED)}, c(0xFF2E1065)),
        preset(u"tokyo", u"Neon Tokyo", u"Tokyo neon", u"🗼", Brightness::dark,
               {c(0xFFFF0080), c(0xFF00FFFF), c(0xFF0D0D1A), c(0xFF1A1A2E), c(0xFFFFFFFF), c(0xFFE0E0E0), c(0xFF4A0033)},
               {c(0xFFFF0080), c(0xFF00FFFF)}, c(0xFF2D1A3D)),
        preset(u"pure_white", u"Pure White", u"Trắng tinh", u"☁️", Brightness::light,
               {c(0xFF006AFD), c(0xFF0050C8), c(0xFFFFFFFF), c(0xFFF5F5F5), c(0xFF1E293B), c(0xFF64748B), c(0xFFE2E8F0)},
               {c(0xFF006AFD), c(0xFF0050C8)}, c(0xFFE5EFFF)),
        preset(u"cream", u"Cream Dream", u"Kem ngọt", u"🍦", Brightness::light,
               {c(0xFFD97706), c(0xFFB45309), c(0xFFFFFBEB), c(0xFFFEF3C7), c(0xFF78350F), c(0xFF92400E), c(0xFFFDE68A)},
               {c(0xFFD97706), c(0xFFB45309)}, c(0xFFFEF3C7)),
        preset(u"sky", u"Sky Blue", u"Xanh trời", u"🩵", Brightness::light,
               {c(0xFF0891B2), c(0xFF0E7490), c(0xFFECFEFF), c(0xFFCFFAFE), c(0xFF164E63), c(0xFF0E7490), c(0xFFA5F3FC)},
               {c(0xFF0891B2), c(0xFF0E7490)}, c(0xFFCFFAFE)),
        preset(u"mint", u"Mint Fresh", u"Bạc hà", u"🍃", Brightness::light,
               {c(0xFF059669), c(0xFF047857), c(0xFFECFDF5), c(0xFFD1FAE5), c(0xFF065F46), c(0xFF047857), c(0xFFA7F3D0)},
               {c(0xFF059669), c(0xFF047857)}, c(0xFFD1FAE5)),
        preset(u"rose_quartz", u"Rose Quartz", u"Hồng phấn", u"🌸", Brightness::light,
               {c(0xFFDB2777), c(0xFFBE185D), c(0xFFFFF1F5), c(0xFFFFFFFF), c(0xFF831843), c(0xFFA1607F), c(0xFFFBCFE8)},
               {c(0xFFDB2777), c(0xFFBE185D)}, c(0xFFFCE7F3)),
        preset(u"graphite", u"Graphite", u"Xám thanh lịch", u"🗂️", Brightness::light,
               {c(0xFF475569), c(0xFF334155), c(0xFFF1F5F9), c(0xFFFFFFFF), c(0xFF0F172A), c(0xFF64748B), c(0xFFCBD5E1)},
               {c(0xFF475569), c(0xFF334155)}, c(0xFFE2E8F0)),
        preset(u"sunlight", u"Sunlight", u"Nắng ấm", u"🌤️", Brightness::light,
               {c(0xFFD97706), c(0xFFB45309), c(0xFFFFFBEB), c(0xFFFFFFFF), c(0xFF78350F), c(0xFF92702A), c(0xFFFDE68A)},
               {c(0xFFD97706), c(0xFFB45309)}, c(0xFFFEF3C7)),
        preset(u"lavender", u"Lavender", u"Oải hương", u"💜", Brightness::light,
               {c(0xFF7C3AED), c(0xFF6D28D9), c(0xFFFAF5FF), c(0xFFFFFFFF), c(0xFF4C1D95), c(0xFF7E6BA8), c(0xFFE9D5FF)},
               {c(0xFF7C3AED), c(0xFF6D28D9)}, c(0xFFF3E8FF)),
    };
    return catalogue;
}

// Builds a new list at every call; keep the result when looping over it more than once.
QList<VeskaThemePreset> VeskaThemePreset::lightPresets() { return withBrightness(Brightness::light); }
QList<VeskaThemePreset> VeskaThemePreset::darkPresets() { return withBrightness(Brightness::dark); }

// Matches the id exactly, including case, and returns null for an unknown one, so callers must
// check. The pointer refers to the static catalogue: it stays valid after the call and must not be
// deleted.
const VeskaThemePreset* VeskaThemePreset::getById(const QString& id)
{
    for (const VeskaThemePreset& p : allPresets()) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

} // namespace tessaly::core
