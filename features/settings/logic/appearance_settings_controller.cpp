/*
 * Turns the app-wide appearance state into QML properties and sends the page's choices back to the
 * providers. Getters read the provider or choice_ afresh and keep no copy. Setters do not emit
 * anything themselves: changed() comes from the listener registered with choice_, and that one
 * signal refreshes every property that is not constant. setDragging brackets a slider drag,
 * holding the provider's writes until release, and the destructor closes a drag that is still
 * open.
 */
#include "features/settings/logic/appearance_settings_controller.h"

#include "core/providers/appearance_settings_provider.h"
#include "core/providers/theme_provider.h"
#include "core/services/guarded_zone.h"
#include "core/theme/appearance_catalogues.h"

#include <algorithm>
#include <cmath>

namespace tessaly::features::settings {
namespace {

// The fill of a wallpaper preset in one brightness: a gradient, else its
// colour, else the page's base colour; a plain colour runs from itself to itself.
QVariantMap wallpaperFill(const core::ChatWallpaperPreset& preset, bool dark)
{
    // A gradient wins over a plain colour of the same brightness; the two brightnesses are
    // resolved independently, so a preset may have a gradient in only one of them.
    const std::optional<core::ChatWallpaperGradient>& gradient = dark ? preset.darkGradient : preset.lightGradient;
    if (gradient)
        return {{QStringLiteral("from"), gradient->from}, {QStringLiteral("to"), gradient->to}};
    QColor colour = dark ? preset.darkColor : preset.lightColor;
    // An invalid QColor stands for a brightness the preset gives no colour for.
    if (!colour.isValid())
        colour = QColor(dark ? 0xFF0F172A : 0xFFEBF1F7);
    return {{QStringLiteral("from"), colour}, {QStringLiteral("to"), colour}};
}

QVariantMap fillsOf(const core::ChatWallpaperPreset& preset)
{
    // Both brightnesses travel together, so a view can switch between them without asking again.
    return {{QStringLiteral("light"), wallpaperFill(preset, false)},
            {QStringLiteral("dark"), wallpaperFill(preset, true)}};
}

} // namespace

AppearanceSettingsController::AppearanceSettingsController(QObject* parent)
    : PageController(parent), choice_(providers())
{
    // The callback captures this, so the subscriptions are kept in a member and do not outlive the
    // controller.
    subscriptions_ = choice_.listen([this] { Q_EMIT changed(); });
}

AppearanceSettingsController::AppearanceSettingsController(platform::ProviderContainer& providers, QObject* parent)
    : PageController(providers, parent), choice_(providers)
{
    subscriptions_ = choice_.listen([this] { Q_EMIT changed(); });
}

// Without an open drag setDragging returns early, so an ordinary close triggers no write. The base
// class is still intact here, which is why providers() can be used.
AppearanceSettingsController::~AppearanceSettingsController()
{
    // A page closed under a held slider still stores where it was left.
    setDragging(false);
}

const core::AppearanceSettings& AppearanceSettingsController::settings() const
{
    // The reference points into the provider's own state, so take the needed field at once instead
    // of holding it across a change or a co_await.
    return providers().read(core::appearanceSettingsProvider).value();
}

QString AppearanceSettingsController::sizeLabelFor(double scale)
{
    // The limits lie halfway between the named sizes, so a value slightly off a step still gets
    // its label: 0.94 reads 90%, 1.02 reads 100%, 1.1 reads 110%, and everything above 1.15 reads
    // 120%.
    if (scale <= 0.95)
        return QStringLiteral("Nhỏ (90%)");
    if (scale <= 1.05)
        return QStringLiteral("Vừa (100%)");
    if (scale <= 1.15)
        return QStringLiteral("Lớn (110%)");
    return QStringLiteral("Rất lớn (120%)");
}

int AppearanceSettingsController::themeMode() const
{
    // QML relies on these numbers, so the order of the ThemeMode values is part of this property's
    // contract.
    return int(choice_.currentMode());
}

QString AppearanceSettingsController::presetId() const
{
    return choice_.currentPreset().id;
}

QString AppearanceSettingsController::presetName() const
{
    return choice_.currentPreset().nameVi;
}

QVariantList AppearanceSettingsController::presets() const
{
    return ThemeChoice::presetViews(core::VeskaThemePreset::allPresets());
}

int AppearanceSettingsController::presetIndex() const
{
    const QString id = presetId();
    const QList<core::VeskaThemePreset>& all = core::VeskaThemePreset::allPresets();
    const auto found = std::find_if(all.begin(), all.end(), [&](const auto& preset) { return preset.id == id; });
    // Gives -1 when the current preset is not in the list, which revealOffset treats as nothing to
    // scroll to.
    return found == all.end() ? -1 : int(found - all.begin());
}

double AppearanceSettingsController::revealOffset(double viewportWidth, double maxExtent) const
{
    const int index = presetIndex();
    if (index < 0)
        return 0;
    // Each card counts as 115 wide and 57.5 is half of that, so the card's centre lands in the
    // middle: index 4 in a viewport of 400 gives 460 - 200 + 57.5 = 317.5, or 300 if maxExtent is
    // 300. The inner max keeps a negative extent from putting the upper bound below the lower one,
    // which std::clamp does not allow.
    return std::clamp(index * 115.0 - viewportWidth / 2 + 57.5, 0.0, std::max(0.0, maxExtent));
}

QVariantList AppearanceSettingsController::fontOptions() const
{
    QVariantList options;
    // Views look these entries up by key, so renaming a key breaks them without a compile error.
    for (const core::AppFontOption& option : core::availableFontOptions())
        options.append(QVariantMap{{QStringLiteral("family"), option.family},
                                   {QStringLiteral("label"), option.label},
                                   {QStringLiteral("description"), option.description},
                                   {QStringLiteral("appliedFamily"), option.appliedFamily}});
    return options;
}

QString AppearanceSettingsController::fontFamily() const
{
    return settings().fontFamily;
}

QString AppearanceSettingsController::fontLabel() const
{
    return settings().currentFontOption().label;
}

QString AppearanceSettingsController::appliedFontFamily() const
{
    return settings().currentFontOption().appliedFamily;
}

double AppearanceSettingsController::fontSizeScale() const
{
    return settings().fontSizeScale;
}

QString AppearanceSettingsController::sizeLabel() const
{
    return sizeLabelFor(settings().fontSizeScale);
}

QVariantList AppearanceSettingsController::accentOptions() const
{
    QVariantList options;
    for (const core::AccentColorOption& option : core::availableAccentColors())
        options.append(QVariantMap{{QStringLiteral("name"), option.name}, {QStringLiteral("color"), option.color}});
    return options;
}

int AppearanceSettingsController::accentColorIndex() const
{
    return settings().accentColorIndex;
}

QVariantList AppearanceSettingsController::wallpapers() const
{
    QVariantList list;
    for (const core::ChatWallpaperPreset& preset : core::availableWallpapers()) {
        // The fills come first and the id and label join the same map, so an entry has four keys:
        // light, dark, id and label.
        QVariantMap entry = fillsOf(preset);
        entry.insert(QStringLiteral("id"), preset.id);
        entry.insert(QStringLiteral("label"), preset.label);
        list.append(entry);
    }
    return list;
}

QString AppearanceSettingsController::chatWallpaperId() const
{
    return settings().chatWallpaperId;
}

QVariantMap AppearanceSettingsController::currentWallpaperFill() const
{
    return fillsOf(settings().currentWallpaper());
}

bool AppearanceSettingsController::hasCustomWallpaper() const
{
    return settings().hasCustomWallpaper();
}

QString AppearanceSettingsController::customWallpaperSource() const
{
    const std::optional<QByteArray> bytes = settings().customWallpaperBytes();
    // Covers both a missing picture and one that decodes to no bytes.
    if (!bytes || bytes->isEmpty())
        return {};
    // Encoded anew on each read, and as changed() is shared, a binding repeats this after
    // unrelated settings change too.
    return QStringLiteral("data:application/octet-stream;base64,") + QString::fromLatin1(bytes->toBase64());
}

double AppearanceSettingsController::customWallpaperOpacity() const
{
    return settings().customWallpaperOpacity;
}

double AppearanceSettingsController::customWallpaperBlur() const
{
    return settings().customWallpaperBlur;
}

QString AppearanceSettingsController::opacityText() const
{
    // Rounds instead of truncating because 0.29 * 100 comes out just below 29 in floating point
    // and should still show 29%.
    return QString::number(std::lround(settings().customWallpaperOpacity * 100)) + u'%';
}

QString AppearanceSettingsController::blurText() const
{
    // One decimal is kept even for whole values, so 2 shows as 2.0px.
    return QString::number(settings().customWallpaperBlur, 'f', 1) + QStringLiteral("px");
}

double AppearanceSettingsController::bubbleRadius() const
{
    return settings().bubbleRadius;
}

bool AppearanceSettingsController::compactMode() const
{
    return settings().isCompactMode;
}

bool AppearanceSettingsController::quickReactions() const
{
    return settings().showQuickReactions;
}

void AppearanceSettingsController::chooseSystemMode()
{
    // Goes straight to the theme-mode provider, since following the system leaves no fixed
    // brightness to hand to applyBrightness.
    core::spawn(providers().read(core::themeModeProvider).setThemeMode(core::ThemeMode::system));
}

void AppearanceSettingsController::chooseLight()
{
    choice_.applyBrightness(core::ThemeMode::light, core::Brightness::light);
}

void AppearanceSettingsController::chooseDark()
{
    choice_.applyBrightness(core::ThemeMode::dark, core::Brightness::dark);
}

void AppearanceSettingsController::applyPreset(const QString& id)
{
    // An unknown id yields null and leaves the current theme as it is.
    if (const core::VeskaThemePreset* preset = core::VeskaThemePreset::getById(id))
        choice_.applyPreset(*preset);
}

void AppearanceSettingsController::setFontFamily(const QString& family)
{
    // Like the setters below, this starts the provider's task without waiting for it, so QML gets
    // control back at once.
    core::spawn(providers().read(core::appearanceSettingsProvider).setFontFamily(family));
}

void AppearanceSettingsController::setFontSizeScale(double scale)
{
    core::spawn(providers().read(core::appearanceSettingsProvider).setFontSizeScale(scale));
}

void AppearanceSettingsController::setAccentColor(int index)
{
    core::spawn(providers().read(core::appearanceSettingsProvider).setAccentColor(index));
}

void AppearanceSettingsController::setChatWallpaper(const QString& id)
{
    core::spawn(providers().read(core::appearanceSettingsProvider).setChatWallpaper(id));
}

void AppearanceSettingsController::setCustomWallpaperOpacity(double opacity)
{
    core::spawn(providers().read(core::appearanceSettingsProvider).setCustomWallpaperOpacity(opacity));
}

void AppearanceSettingsController::setCustomWallpaperBlur(double blur)
{
    core::spawn(providers().read(core::appearanceSettingsProvider).setCustomWallpaperBlur(blur));
}

void AppearanceSettingsController::setDragging(bool dragging)
{
    // Ignoring a repeated state keeps holdWrites and releaseWrites paired, however often a slider
    // reports the same thing.
    if (dragging == dragging_)
        return;
    dragging_ = dragging;
    auto& appearance = providers().read(core::appearanceSettingsProvider);
    // Holding is a plain call, but releasing is a task; it is spawned because the destructor also
    // comes this way and cannot await.
    if (dragging)
        appearance.holdWrites();
    else
        core::spawn(appearance.releaseWrites());
}

void AppearanceSettingsController::useWallpaperPresets()
{
    core::spawn(providers().read(core::appearanceSettingsProvider).clearCustomWallpaper());
}

void AppearanceSettingsController::removeCustomWallpaper()
{
    // Shares the clearing with useWallpaperPresets, which stays silent; the message belongs to the
    // delete button alone.
    useWallpaperPresets();
    showSnackBar(QStringLiteral("Đã gỡ hình nền tùy chỉnh"));
}

void AppearanceSettingsController::setBubbleRadius(double radius)
{
    core::spawn(providers().read(core::appearanceSettingsProvider).setBubbleRadius(radius));
}

void AppearanceSettingsController::toggleCompactMode()
{
    // No value is passed, so the provider flips its own current state and not one the page read
    // earlier.
    core::spawn(providers().read(core::appearanceSettingsProvider).toggleCompactMode());
}

void AppearanceSettingsController::toggleQuickReactions()
{
    core::spawn(providers().read(core::appearanceSettingsProvider).toggleQuickReactions());
}

} // namespace tessaly::features::settings
