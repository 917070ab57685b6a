/*
 * Turns the presets, theme mode, appearance settings and system palette into colours and fonts for
 * QML. A change in one of these sources runs rebuild(), which builds a new target, compares it
 * with the current one and moves shown_ to it, at once or step by step. Colours and text styles
 * are read from shown_, while isDark() and fontFamily() read target_ and so switch when a change
 * begins. Separate signals keep the steps of a colour fade from re-evaluating the font bindings.
 */
#pragma once

#include "core/theme/app_theme.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace tessaly::app {

class AppRoot;

// The one theme object QML draws with: the theme the root view shows, built
// from the selected preset, the theme mode and the appearance settings.
// Colours move linearly to a new theme over 200 ms.
class ThemeObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    // Off while the waiting app shows: the default themes, following the system.
    Q_PROPERTY(bool usePresets READ usePresets WRITE setUsePresets NOTIFY usePresetsChanged)
    Q_PROPERTY(bool isDark READ isDark NOTIFY themeChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY typographyChanged)
    // The one family emoji are drawn with: a font.family names one family, not a list.
    Q_PROPERTY(QString emojiFontFamily READ emojiFontFamily CONSTANT)
    Q_PROPERTY(QColor primary READ primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor error READ error NOTIFY colorsChanged)
    Q_PROPERTY(QColor onError READ onError NOTIFY colorsChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor background READ background NOTIFY colorsChanged)
    Q_PROPERTY(QColor primaryLight READ primaryLight NOTIFY colorsChanged)
    // The accent for texts and icons drawn on the background or a surface.
    Q_PROPERTY(QColor accentText READ accentText NOTIFY colorsChanged)
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor textTertiary READ textTertiary NOTIFY colorsChanged)
    Q_PROPERTY(QColor border READ border NOTIFY colorsChanged)
    Q_PROPERTY(QColor success READ success NOTIFY colorsChanged)
    Q_PROPERTY(QColor warning READ warning NOTIFY colorsChanged)
    Q_PROPERTY(QColor info READ info NOTIFY colorsChanged)
    Q_PROPERTY(QColor accentSurface READ accentSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor online READ online NOTIFY colorsChanged)
    Q_PROPERTY(QColor offline READ offline NOTIFY colorsChanged)
    Q_PROPERTY(QColor busy READ busy NOTIFY colorsChanged)
    Q_PROPERTY(QColor appBarBackground READ appBarBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor appBarForeground READ appBarForeground NOTIFY colorsChanged)
    Q_PROPERTY(QColor snackBarBackground READ snackBarBackground NOTIFY colorsChanged)
    // Sizes already carry the user's text scale.
    Q_PROPERTY(QFont headlineLarge READ headlineLarge NOTIFY typographyChanged)
    Q_PROPERTY(QFont headlineMedium READ headlineMedium NOTIFY typographyChanged)
    Q_PROPERTY(QFont headlineSmall READ headlineSmall NOTIFY typographyChanged)
    Q_PROPERTY(QFont titleLarge READ titleLarge NOTIFY typographyChanged)
    Q_PROPERTY(QFont titleMedium READ titleMedium NOTIFY typographyChanged)
    Q_PROPERTY(QFont titleSmall READ titleSmall NOTIFY typographyChanged)
    Q_PROPERTY(QFont bodyLarge READ bodyLarge NOTIFY typographyChanged)
    Q_PROPERTY(QFont bodyMedium READ bodyMedium NOTIFY typographyChanged)
    Q_PROPERTY(QFont bodySmall READ bodySmall NOTIFY typographyChanged)
    Q_PROPERTY(QFont labelLarge READ labelLarge NOTIFY typographyChanged)
    Q_PROPERTY(QFont labelMedium READ labelMedium NOTIFY typographyChanged)
    Q_PROPERTY(QFont labelSmall READ labelSmall NOTIFY typographyChanged)

public:
    // Needs a running application, as it installs an event filter on it, and a root that outlives
    // this object. The first theme goes straight into target_ and shown_, without a fade or a
    // signal.
    explicit ThemeObject(AppRoot& root, QObject* parent = nullptr);

    // The root must be installed before QML first uses the theme, since its instance is
    // dereferenced here.
    static ThemeObject* create(QQmlEngine*, QJSEngine*);

    bool usePresets() const { return usePresets_; }
    // Setting the same value does nothing. Otherwise usePresetsChanged goes out before the
    // rebuild, so its handlers still read the old colours.
    void setUsePresets(bool use);
    // Flips together with themeChanged at the start of a fade, not halfway through it.
    bool isDark() const { return target_.isDark(); }
    QString fontFamily() const { return target_.fontFamily; }
    // Looked up once and then kept, so a font installed while the app runs is not noticed. The
    // candidate list must not be empty: its first name is the answer when none is installed.
    static QString emojiFontFamily();

    // During a fade the colour getters return mixed values: 100 ms into the 200 ms, the linear
    // curve gives a lerp factor of 0.5.
    QColor primary() const { return shown_.colorScheme.primary; }
    QColor onPrimary() const { return shown_.colorScheme.onPrimary; }
    QColor secondary() const { return shown_.colorScheme.secondary; }
    QColor onSecondary() const { return shown_.colorScheme.onSecondary; }
    QColor error() const { return shown_.colorScheme.error; }
    QColor onError() const { return shown_.colorScheme.onError; }
    QColor surface() const { return shown_.colorScheme.surface; }
    QColor onSurface() const { return shown_.colorScheme.onSurface; }
    QColor background() const { return shown_.scaffoldBackground; }
    QColor primaryLight() const { return shown_.extension.primaryLight; }
    QColor accentText() const { return shown_.extension.accentText; }
    QColor textPrimary() const { return shown_.extension.textPrimary; }
    QColor textSecondary() const { return shown_.extension.textSecondary; }
    QColor textTertiary() const { return shown_.extension.textTertiary; }
    QColor border() const { return shown_.extension.border; }
    QColor success() const { return shown_.extension.success; }
    QColor warning() const { return shown_.extension.warning; }
    QColor info() const { return shown_.extension.info; }
    QColor accentSurface() const { return shown_.extension.accentSurface; }
    QColor online() const { return shown_.extension.online; }
    QColor offline() const { return shown_.extension.offline; }
    QColor busy() const { return shown_.extension.busy; }
    QColor appBarBackground() const { return shown_.components.appBar.background; }
    QColor appBarForeground() const { return shown_.components.appBar.foreground; }
    QColor snackBarBackground() const { return shown_.components.snackBar.background; }
    // The font getters build a new QFont on each call, so a binding sees a new text scale only
    // after typographyChanged.
    QFont headlineLarge() const { return font(shown_.textTheme.headlineLarge); }
    QFont headlineMedium() const { return font(shown_.textTheme.headlineMedium); }
    QFont headlineSmall() const { return font(shown_.textTheme.headlineSmall); }
    QFont titleLarge() const { return font(shown_.textTheme.titleLarge); }
    QFont titleMedium() const { return font(shown_.textTheme.titleMedium); }
    QFont titleSmall() const { return font(shown_.textTheme.titleSmall); }
    QFont bodyLarge() const { return font(shown_.textTheme.bodyLarge); }
    QFont bodyMedium() const { return font(shown_.textTheme.bodyMedium); }
    QFont bodySmall() const { return font(shown_.textTheme.bodySmall); }
    QFont labelLarge() const { return font(shown_.textTheme.labelLarge); }
    QFont labelMedium() const { return font(shown_.textTheme.labelMedium); }
    QFont labelSmall() const { return font(shown_.textTheme.labelSmall); }

Q_SIGNALS:
    void usePresetsChanged();
    // Sent only when dark and light swap; going from one dark preset to another does not raise it.
    void themeChanged();
    // Sent for the steps of a fade, and once for a rebuild without animation.
    void colorsChanged();
    // Has two sources: a rebuild whose text theme differs, and a new text scale from the root,
    // which needs no rebuild.
    void typographyChanged();

protected:
    // Rebuilds when the application's palette changes, then passes the event on to the base class.
    // With a fixed light or dark mode the new target equals the old one and nothing is sent.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Without presets the system palette alone picks the default dark or light theme; a window
    // colour of lightness 127 is dark, 128 is light. With presets, the theme rule makes a dark and
    // light pair from the selected preset, the last one of opposite brightness and the selected
    // one's counterpart, and the mode picks the side.
    core::AppThemeData buildTarget() const;
    // Animated for a change of theme; at once when the root view itself changes.
    void rebuild(bool animate = true);
    // Fills unset style values with size 14, weight 400 and no letter spacing. The scaled size is
    // rounded and kept at 1 or more, since Qt rejects a pixel size of zero. The system's family
    // goes after the text families and before the emoji ones: A, X Emoji, B becomes A, B, system,
    // X Emoji.
    QFont font(const core::AppTextStyle& style) const;

    AppRoot& root_;
    bool usePresets_ = true;
    // What was on show when the change came, so a change in the middle of a fade continues from
    // the mixed colours without a jump.
    core::AppThemeData from_;
    // Also what rebuild() compares with: an equal new theme returns early and leaves a running
    // fade alone.
    core::AppThemeData target_;
    core::AppThemeData shown_;
    // Its value, from 0 to 1, is the lerp factor between from_ and target_. rebuild() stops it
    // before setting shown_, then starts it again only for an animated change.
    QVariantAnimation change_;
};

} // namespace tessaly::app
