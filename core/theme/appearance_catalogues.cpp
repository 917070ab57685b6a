/*
 * Holds the fixed lists of fonts, wallpapers and accent colours the user can choose from, and
 * turns a font option into a function that restyles text. Each list is a function-local static,
 * built at the first call and handed out by const reference, so references into it stay valid
 * while the program runs. AppearanceSettings looks fonts and wallpapers up by key and accents by
 * position, which makes both the keys and the order of entries part of the contract.
 */
#include "core/theme/appearance_catalogues.h"

#include "core/theme/app_fonts.h"
#include "core/theme/argb_color.h"

namespace tessaly::core {
namespace {

using argb_color::c;

// Leaves both gradients unset, which is what tells a solid wallpaper from a gradient one.
ChatWallpaperPreset solid(const QString& id, const QString& label, QRgb light, QRgb dark)
{
    return {.id = id, .label = label, .lightColor = c(light), .darkColor = c(dark)};
}

// The solid colours of a gradient wallpaper are its start colours.
ChatWallpaperPreset gradient(const QString& id, const QString& label, ChatWallpaperGradient light,
                             ChatWallpaperGradient dark)
{
    return {.id = id, .label = label, .lightColor = light.from, .darkColor = dark.from,
            .lightGradient = light, .darkGradient = dark};
}

} // namespace

const QStringList& emojiFontFamilies()
{
    static const QStringList list{QStringLiteral("Noto Color Emoji"), QStringLiteral("Apple Color Emoji"),
                                  QStringLiteral("Segoe UI Emoji")};
    return list;
}

const QStringList& fontFallbackFamilies()
{
    // The order is the order of preference: text families, then emoji, then symbols and the
    // generic family. Building on emojiFontFamilies() keeps the emoji names in one place.
    static const QStringList list = QStringList{QStringLiteral("Inter"),         QStringLiteral("Be Vietnam Pro"),
                                                QStringLiteral("Segoe UI"),      QStringLiteral("SF Pro Display"),
                                                QStringLiteral("VeskaRoboto"),   QStringLiteral("Helvetica Neue"),
                                                QStringLiteral("Arial")}
                                    + emojiFontFamilies()
                                    + QStringList{QStringLiteral("Segoe UI Symbol"), QStringLiteral("sans-serif")};
    return list;
}

AppTextStyle AppFontOption::applyFont(const std::optional<AppTextStyle>& baseStyle) const
{
    // Only family and fallback are replaced. A size or weight in the base style survives, and
    // without a base the remaining fields keep their defaults.
    AppTextStyle style = baseStyle.value_or(AppTextStyle{});
    style.family = appliedFamily;
    style.fallback = fontFallbackFamilies();
    return style;
}

FontFunction AppFontOption::fontFunction() const
{
    // Captures a copy of the option, so the function can outlive the object it was made from.
    return [option = *this](const std::optional<AppTextStyle>& baseStyle) { return option.applyFont(baseStyle); };
}

const QList<AppFontOption>& availableFontOptions()
{
    // Each entry gives key, label, description and applied family, in that order. The key "Roboto"
    // applies "VeskaRoboto", so looking up by applied family would miss it. The system family is
    // read once, when the list is built, and a later change to it is not picked up.
    static const QList<AppFontOption> options{
        {QStringLiteral("system"), QStringLiteral("Font hệ thống"),
         QStringLiteral("Font chữ chuẩn theo cài đặt thiết bị của bạn (Android, iOS, Windows)"),
         AppFonts::systemFontFamily()},
        {QStringLiteral("Inter"), QStringLiteral("Inter"),
         QStringLiteral("Sắc nét, hiện đại, tối ưu cho giao diện Web & Chat"), QStringLiteral("Inter")},
        {QStringLiteral("Segoe UI"), QStringLiteral("Segoe UI (Windows)"),
         QStringLiteral("Dấu tiếng Việt đứng thẳng, sắc nét trên Windows"), QStringLiteral("Segoe UI")},
        {QStringLiteral("Roboto"), QStringLiteral("Roboto (cổ điển)"),
         QStringLiteral("Thoáng, dễ đọc trong mọi cỡ chữ"), QStringLiteral("VeskaRoboto")},
        {QStringLiteral("Be Vietnam Pro"), QStringLiteral("Be Vietnam Pro"),
         QStringLiteral("Nét chữ thanh tao, đậm chất thiết kế Việt"), QStringLiteral("Be Vietnam Pro")},
        {QStringLiteral("Nunito"), QStringLiteral("Nunito"),
         QStringLiteral("Nét chữ bo tròn nhẹ, thân thiện, dễ thương"), QStringLiteral("Nunito")},
        {QStringLiteral("Open Sans"), QStringLiteral("Open Sans"),
         QStringLiteral("Trung tính, rõ ràng, tối ưu cho màn hình độ phân giải cao"), QStringLiteral("Open Sans")},
    };
    return options;
}

const QList<ChatWallpaperPreset>& availableWallpapers()
{
    // An id without an entry here, such as "custom", makes currentWallpaper() return the "default"
    // entry, so that one must stay first.
    static const QList<ChatWallpaperPreset> wallpapers{
        solid(QStringLiteral("default"), QStringLiteral("Mặc định"), 0xFFEBF1F7, 0xFF0F172A),
        solid(QStringLiteral("slate"), QStringLiteral("Xám Tro"), 0xFFE5E9F0, 0xFF1E293B),
        solid(QStringLiteral("cream"), QStringLiteral("Trắng Ngà"), 0xFFFBF8F2, 0xFF1C1917),
        solid(QStringLiteral("mint"), QStringLiteral("Xanh Bạc Hà"), 0xFFE8F5E9, 0xFF064E3B),
        solid(QStringLiteral("sky"), QStringLiteral("Xanh Mây Trời"), 0xFFE0F2FE, 0xFF0C4A6E),
        solid(QStringLiteral("lavender"), QStringLiteral("Tím Oải Hương"), 0xFFF3E8FF, 0xFF3B0764),
        gradient(QStringLiteral("sunset_gradient"), QStringLiteral("Hoàng Hôn"), {c(0xFFFFEDD5), c(0xFFFCE7F3)},
                 {c(0xFF431407), c(0xFF4C0519)}),
        gradient(QStringLiteral("ocean_gradient"), QStringLiteral("Biển Sâu"), {c(0xFFE0F2FE), c(0xFFE0E7FF)},
                 {c(0xFF0F172A), c(0xFF1E1B4B)}),
    };
    return wallpapers;
}

const QList<AccentColorOption>& availableAccentColors()
{
    // Chosen by index: inserting a colour before the end shifts the meaning of accentColorIndex
    // for the entries after it.
    static const QList<AccentColorOption> colors{
        {QStringLiteral("Veska Blue"), c(0xFF0068FF)},    {QStringLiteral("Emerald Green"), c(0xFF10B981)},
        {QStringLiteral("Indigo Purple"), c(0xFF8B5CF6)}, {QStringLiteral("Sunset Orange"), c(0xFFF97316)},
        {QStringLiteral("Rose Red"), c(0xFFEF4444)},      {QStringLiteral("Teal Cyan"), c(0xFF06B6D4)},
    };
    return colors;
}

} // namespace tessaly::core
