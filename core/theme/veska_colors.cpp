/*
 * Derives a full set of interface colours from a preset and blends two such sets. fromPreset
 * starts from the built-in light or dark set, overwrites what the preset supplies, then computes
 * the text and status colours that depend on the new background and surface. That last stage leans
 * on readableOn, which in turn uses lerpColor from here.
 */
#include "core/theme/veska_colors.h"
#include "core/theme/argb_color.h"
#include "core/theme/color_contrast.h"

#include <cmath>

namespace tessaly::core {
namespace {

using argb_color::c;

// The cast drops the fraction: from 10 to 20 at 0.25 gives 12.5, stored as 12. The clamp keeps the
// channel valid when t lies outside 0 to 1.
int lerpChannel(int a, int b, double t) { return std::clamp(int(a + (b - a) * t), 0, 255); }

// Dark themes raise cards and fields several steps above the surface, which
// takes contrast from their texts: their text colours keep a wider margin.
constexpr double kAccentTextContrast = 4.5;
double tertiaryTextContrast(bool dark) { return dark ? 4.5 : 3.5; }
// The status colours are written as texts too; the bright defaults need
// darkening to read on a light theme (tinted pills under them included).
constexpr double kLightStatusContrast = 3.5;

// Tested against background and surface together, as accent text may sit on either. The result can
// be textPrimary itself when no blend is enough.
QColor accentTextFor(const QColor& accent, const QColor& textPrimary, const QColor& background,
                     const QColor& surface)
{
    return readableOn(accent, textPrimary, {background, surface}, kAccentTextContrast);
}

// Seven neighbouring parameters share one type, so callers must keep their order. The status
// colours go in unadjusted; only fromPreset adapts them.
VeskaColors defaults(QRgb background, QRgb surface, QRgb textPrimary, QRgb textSecondary, QRgb textTertiary,
                     QRgb border, QRgb accentSurface)
{
    const QColor primary = c(0xFF006AFD);
    return {.primary = primary,
            .secondary = c(0xFF005AE0),
            .primaryLight = c(0xFFE5EFFF),
            .accentText = accentTextFor(primary, c(textPrimary), c(background), c(surface)),
            .background = c(background),
            .surface = c(surface),
            .textPrimary = c(textPrimary),
            .textSecondary = c(textSecondary),
            .textTertiary = c(textTertiary),
            .border = c(border),
            .success = c(0xFF22C55E),
            .warning = c(0xFFF59E0B),
            .error = c(0xFFEF4444),
            .info = c(0xFF3B82F6),
            .accentSurface = c(accentSurface),
            .online = c(0xFF22C55E),
            .offline = c(0xFF64748B),
            .busy = c(0xFFEF4444)};
}

} // namespace

// With either colour unset the result is b at any t, even 0, so such a part switches at once
// instead of fading.
QColor lerpColor(const QColor& a, const QColor& b, double t)
{
    // An unset colour (a part a component does not paint) stays unset.
    if (!a.isValid() || !b.isValid())
        return b;
    return QColor(lerpChannel(a.red(), b.red(), t), lerpChannel(a.green(), b.green(), t),
                  lerpChannel(a.blue(), b.blue(), t), lerpChannel(a.alpha(), b.alpha(), t));
}

QColor withOpacity(const QColor& color, double opacity)
{
    QColor out = color;
    out.setAlpha(int(std::lround(opacity * 255)));
    return out;
}

const VeskaColors& VeskaColors::light()
{
    static const VeskaColors colors =
        defaults(0xFFFFFFFF, 0xFFFFFFFF, 0xFF1E293B, 0xFF64748B, 0xFF94A3B8, 0xFFE2E8F0, 0xFFE5EFFF);
    return colors;
}

const VeskaColors& VeskaColors::dark()
{
    static const VeskaColors colors =
        defaults(0xFF112117, 0xFF1C2E24, 0xFFFFFFFF, 0xFF9DB8A8, 0xFF64748B, 0xFF3C5345, 0xFF272F3A);
    return colors;
}

VeskaColors VeskaColors::fromPreset(const PresetColors& k)
{
    // A copy, so the shared defaults stay intact. Fields not assigned below keep their default:
    // offline in both modes, and the status colours in dark mode.
    VeskaColors out = k.isDark ? dark() : light();
    out.primary = k.primary;
    out.secondary = k.secondary;
    out.background = k.background;
    out.surface = k.surface;
    out.textPrimary = k.textPrimary;
    out.textSecondary = k.textSecondary;
    out.border = k.border;
    out.accentSurface = k.accentSurface;
    out.primaryLight = withOpacity(k.primary, k.isDark ? 0.24 : 0.12);
    // Reads k rather than out, so it does not depend on the assignments above.
    out.accentText = accentTextFor(k.primary, k.textPrimary, k.background, k.surface);
    if (!k.isDark) {
        // offline is left out on purpose of the loop's effect: it stays the same grey in light and
        // dark themes.
        for (QColor* status : {&out.success, &out.warning, &out.error, &out.info, &out.online, &out.busy})
            *status = readableOn(*status, k.textPrimary, {k.background, k.surface}, kLightStatusContrast);
    }
    // A faded secondary text, as faded as it can be while it still reads.
    out.textTertiary = readableOn(lerpColor(k.textSecondary, k.background, 0.35), k.textSecondary,
                                  {k.background, k.surface}, tertiaryTextContrast(k.isDark));
    return out;
}

VeskaColors VeskaColors::lerp(const VeskaColors& o, double t) const
{
    // Derived colours such as accentText are blended like the rest, not recomputed, so contrast is
    // not checked again midway. A new field needs its own line here, or blended sets would carry
    // its default.
    return {.primary = lerpColor(primary, o.primary, t),
            .secondary = lerpColor(secondary, o.secondary, t),
            .primaryLight = lerpColor(primaryLight, o.primaryLight, t),
            .accentText = lerpColor(accentText, o.accentText, t),
            .background = lerpColor(background, o.background, t),
            .surface = lerpColor(surface, o.surface, t),
            .textPrimary = lerpColor(textPrimary, o.textPrimary, t),
            .textSecondary = lerpColor(textSecondary, o.textSecondary, t),
            .textTertiary = lerpColor(textTertiary, o.textTertiary, t),
            .border = lerpColor(border, o.border, t),
            .success = lerpColor(success, o.success, t),
            .warning = lerpColor(warning, o.warning, t),
            .error = lerpColor(error, o.error, t),
            .info = lerpColor(info, o.info, t),
            .accentSurface = lerpColor(accentSurface, o.accentSurface, t),
            .online = lerpColor(online, o.online, t),
            .offline = lerpColor(offline, o.offline, t),
            .busy = lerpColor(busy, o.busy, t)};
}

} // namespace tessaly::core
