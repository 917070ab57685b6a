#pragma once

#include <QColor>

namespace tessaly::core {

// Linear interpolation of each ARGB channel, as a theme change animates it;
// with an unset colour on either side the result is the second colour.
QColor lerpColor(const QColor& a, const QColor& b, double t);
// The colour with its opacity replaced.
QColor withOpacity(const QColor& color, double opacity);

// The preset colours a theme carries besides the colour scheme.
struct VeskaColors {
    QColor primary;
    QColor secondary;
    QColor primaryLight;
    // The accent as a text colour: moved towards the text colour until it reads
    // on the background and the surface.
    QColor accentText;
    QColor background;
    QColor surface;
    QColor textPrimary;
    QColor textSecondary;
    QColor textTertiary;
    QColor border;
    QColor success;
    QColor warning;
    QColor error;
    QColor info;
    QColor accentSurface;
    QColor online;
    QColor offline;
    QColor busy;

    bool operator==(const VeskaColors&) const = default;

    static const VeskaColors& light();
    static const VeskaColors& dark();

    struct PresetColors {
        QColor accentSurface;
        QColor background;
        QColor border;
        bool isDark = false;
        QColor primary;
        QColor secondary;
        QColor surface;
        QColor textPrimary;
        QColor textSecondary;
    };
    static VeskaColors fromPreset(const PresetColors& colors);

    VeskaColors lerp(const VeskaColors& other, double t) const;
};

} // namespace tessaly::core
