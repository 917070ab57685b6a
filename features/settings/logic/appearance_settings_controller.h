#pragma once

#include "core/theme/appearance_settings.h"
#include "features/settings/logic/theme_choice.h"
#include "shared/widgets/feedback/page_controller.h"

#include <QCoroTask>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::settings {

// The appearance page: theme mode and preset, font, text size, accent,
// chat wallpaper (a preset or an own picture), bubble corners and the two
// chat switches. Every choice shows app-wide at once.
class AppearanceSettingsController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    // 0 system, 1 light, 2 dark.
    Q_PROPERTY(int themeMode READ themeMode NOTIFY changed)
    Q_PROPERTY(QString presetId READ presetId NOTIFY changed)
    Q_PROPERTY(QString presetName READ presetName NOTIFY changed)
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)
    Q_PROPERTY(int presetIndex READ presetIndex NOTIFY changed)
    Q_PROPERTY(QVariantList fontOptions READ fontOptions CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY changed)
    Q_PROPERTY(QString fontLabel READ fontLabel NOTIFY changed)
    Q_PROPERTY(QString appliedFontFamily READ appliedFontFamily NOTIFY changed)
    Q_PROPERTY(double fontSizeScale READ fontSizeScale NOTIFY changed)
    Q_PROPERTY(QString sizeLabel READ sizeLabel NOTIFY changed)
    Q_PROPERTY(QVariantList accentOptions READ accentOptions CONSTANT)
    Q_PROPERTY(int accentColorIndex READ accentColorIndex NOTIFY changed)
    // Each wallpaper preset with its fill in light and dark.
    Q_PROPERTY(QVariantList wallpapers READ wallpapers CONSTANT)
    Q_PROPERTY(QString chatWallpaperId READ chatWallpaperId NOTIFY changed)
    // The fill of the wallpaper in use, by brightness.
    Q_PROPERTY(QVariantMap currentWallpaperFill READ currentWallpaperFill NOTIFY changed)
    Q_PROPERTY(bool hasCustomWallpaper READ hasCustomWallpaper NOTIFY changed)
    // The own picture as an address the views can load; empty when it does not decode as Base64.
    Q_PROPERTY(QString customWallpaperSource READ customWallpaperSource NOTIFY changed)
    Q_PROPERTY(double customWallpaperOpacity READ customWallpaperOpacity NOTIFY changed)
    Q_PROPERTY(double customWallpaperBlur READ customWallpaperBlur NOTIFY changed)
    Q_PROPERTY(QString opacityText READ opacityText NOTIFY changed)
    Q_PROPERTY(QString blurText READ blurText NOTIFY changed)
    Q_PROPERTY(double bubbleRadius READ bubbleRadius NOTIFY changed)
    Q_PROPERTY(bool compactMode READ compactMode NOTIFY changed)
    Q_PROPERTY(bool quickReactions READ quickReactions NOTIFY changed)

public:
    explicit AppearanceSettingsController(QObject* parent = nullptr);
    AppearanceSettingsController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~AppearanceSettingsController() override;

    // The longest side and the JPEG quality an own wallpaper is kept at.
    static constexpr int kWallpaperMaxEdge = 1920;
    static constexpr int kWallpaperQuality = 85;

    static QString sizeLabelFor(double scale);
    // The picture re-encoded as the stored wallpaper: at most 1920 px a side, JPEG at quality 85.
    // Raises std::runtime_error when it is no picture.
    static QByteArray wallpaperJpeg(const QByteArray& bytes);

    int themeMode() const;
    QString presetId() const;
    QString presetName() const;
    QVariantList presets() const;
    int presetIndex() const;
    QVariantList fontOptions() const;
    QString fontFamily() const;
    QString fontLabel() const;
    QString appliedFontFamily() const;
    double fontSizeScale() const;
    QString sizeLabel() const;
    QVariantList accentOptions() const;
    int accentColorIndex() const;
    QVariantList wallpapers() const;
    QString chatWallpaperId() const;
    QVariantMap currentWallpaperFill() const;
    bool hasCustomWallpaper() const;
    QString customWallpaperSource() const;
    double customWallpaperOpacity() const;
    double customWallpaperBlur() const;
    QString opacityText() const;
    QString blurText() const;
    double bubbleRadius() const;
    bool compactMode() const;
    bool quickReactions() const;

    Q_INVOKABLE void chooseSystemMode();
    Q_INVOKABLE void chooseLight();
    Q_INVOKABLE void chooseDark();
    Q_INVOKABLE void applyPreset(const QString& id);
    // Where the strip scrolls so the current preset's card sits near its middle.
    Q_INVOKABLE double revealOffset(double viewportWidth, double maxExtent) const;
    Q_INVOKABLE void setFontFamily(const QString& family);
    Q_INVOKABLE void setFontSizeScale(double scale);
    Q_INVOKABLE void setAccentColor(int index);
    Q_INVOKABLE void setChatWallpaper(const QString& id);
    Q_INVOKABLE void setCustomWallpaperOpacity(double opacity);
    Q_INVOKABLE void setCustomWallpaperBlur(double blur);
    // A slider held down: its moves show at once and are stored once it is let go.
    Q_INVOKABLE void setDragging(bool dragging);
    // Back to the preset wallpapers, as "Dùng mẫu sẵn" does.
    Q_INVOKABLE void useWallpaperPresets();
    // The delete button: removes the picture and says so.
    Q_INVOKABLE void removeCustomWallpaper();
    Q_INVOKABLE void setBubbleRadius(double radius);
    Q_INVOKABLE void toggleCompactMode();
    Q_INVOKABLE void toggleQuickReactions();
    Q_INVOKABLE void pickCustomImage();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> pickAndStore();
    const core::AppearanceSettings& settings() const;

    ThemeChoice choice_;
    std::vector<platform::Subscription> subscriptions_;
    bool picking_ = false;
    bool dragging_ = false;
};

} // namespace tessaly::features::settings
