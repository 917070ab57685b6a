#include "app/theme_object.h"

#include "app/app_root.h"
#include "core/providers/appearance_settings_provider.h"
#include "core/providers/theme_provider.h"
#include "core/theme/app_text_style.h"
#include "core/theme/preset_brightness_pairing.h"
#include "core/theme/theme_rule.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>
#include <algorithm>

namespace tessaly::app {
namespace {

core::Brightness opposite(core::Brightness b)
{
    return b == core::Brightness::dark ? core::Brightness::light : core::Brightness::dark;
}

constexpr int kChangeDurationMs = 200;

// Qt 6.4 has no colour-scheme hint: the platform palette's window colour
// tells whether the system is dark.
bool systemIsDark() { return QGuiApplication::palette().color(QPalette::Window).lightness() < 128; }

} // namespace

ThemeObject::ThemeObject(AppRoot& root, QObject* parent) : QObject(parent), root_(root)
{
    auto& providers = root.providers();
    for (platform::Observable* holder :
         std::initializer_list<platform::Observable*>{&providers.read(core::themePresetProvider),
                                                      &providers.read(core::themeModeProvider),
                                                      &providers.read(core::appearanceSettingsProvider)})
        connect(holder, &platform::Observable::changed, this, [this] { rebuild(); });
    // The fonts carry the text scale, so it must follow the settings too.
    root.followAppearanceSettings();
    connect(&root, &AppRoot::textScalerChanged, this, &ThemeObject::typographyChanged);
    qApp->installEventFilter(this);

    change_.setDuration(kChangeDurationMs);
    change_.setEasingCurve(QEasingCurve::Linear);
    change_.setStartValue(0.0);
    change_.setEndValue(1.0);
    connect(&change_, &QVariantAnimation::valueChanged, this, [this](const QVariant& t) {
        shown_ = from_.lerp(target_, t.toDouble());
        Q_EMIT colorsChanged();
    });
    target_ = shown_ = buildTarget();
}

ThemeObject* ThemeObject::create(QQmlEngine*, QJSEngine*)
{
    Q_ASSERT_X(AppRoot::instance(), "ThemeObject", "the app installs its root before loading views");
    return new ThemeObject(*AppRoot::instance());
}

void ThemeObject::setUsePresets(bool use)
{
    if (use == usePresets_)
        return;
    usePresets_ = use;
    Q_EMIT usePresetsChanged();
    // A new root view appears with its theme, not with a fade into it.
    rebuild(false);
}

bool ThemeObject::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        rebuild();
    return QObject::eventFilter(watched, event);
}

core::AppThemeData ThemeObject::buildTarget() const
{
    if (!usePresets_)
        return systemIsDark() ? core::AppTheme::dark() : core::AppTheme::light();
    auto& providers = root_.providers();
    const core::ThemeMode mode = providers.read(core::themeModeProvider).value();
    const bool dark = mode == core::ThemeMode::system ? systemIsDark() : mode == core::ThemeMode::dark;

    const auto& presets = providers.read(core::themePresetProvider);
    const core::VeskaThemePreset& selected = presets.value();
    const core::ThemePair pair =
        core::applyThemeRule(selected, presets.lastPresetFor(opposite(selected.brightness)),
                             core::PresetBrightnessPairing::counterpartOf(selected));
    const auto& settings = providers.read(core::appearanceSettingsProvider).value();
    return core::AppTheme::fromPreset(dark ? pair.dark : pair.light, settings);
}

void ThemeObject::rebuild(bool animate)
{
    core::AppThemeData next = buildTarget();
    if (next == target_)
        return;
    const bool darkChanged = next.isDark() != target_.isDark();
    const bool typographyDiffers = next.textTheme != target_.textTheme;
    from_ = shown_;
    target_ = std::move(next);
    change_.stop();
    shown_ = from_.lerp(target_, animate ? 0 : 1);
    if (darkChanged)
        Q_EMIT themeChanged();
    if (typographyDiffers)
        Q_EMIT typographyChanged();
    if (animate)
        change_.start();
    else
        Q_EMIT colorsChanged();
}

namespace {

// Qt takes the first installed family of the list as the font (generic names
// such as "sans-serif" do not count) and falls back to the others glyph by
// glyph. Where none of the listed text fonts is installed, an emoji font would
// become the font of all text, with its wide spaces: the system's own text
// font goes before the emoji and symbol families.
QStringList textFamiliesFirst(QStringList families)
{
    const auto symbols = std::stable_partition(families.begin(), families.end(), [](const QString& family) {
        return !family.contains(QStringLiteral("Emoji")) && !family.contains(QStringLiteral("Symbol"));
    });
    // The installed family the system's font resolves to, not its alias.
    static const QString systemFamily = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    families.insert(symbols, systemFamily);
    return families;
}

} // namespace

QString ThemeObject::emojiFontFamily()
{
    // The first installed one; without any, the first, which the text's fallback then stands for.
    static const QString family = [] {
        const QStringList& families = core::emojiFontFamilies();
        const auto installed = std::find_if(families.cbegin(), families.cend(),
                                            [](const QString& name) { return QFontDatabase::hasFamily(name); });
        return installed != families.cend() ? *installed : families.first();
    }();
    return family;
}

QFont ThemeObject::font(const core::AppTextStyle& style) const
{
    QFont f;
    QStringList families{style.family.value_or(QString())};
    families << style.fallback.value_or(QStringList());
    f.setFamilies(textFamiliesFirst(families));
    f.setPixelSize(qMax(1, qRound(root_.scaleFont(style.size.value_or(14)))));
    f.setWeight(QFont::Weight(style.weight.value_or(400)));
    f.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing.value_or(0));
    return f;
}

} // namespace tessaly::app
