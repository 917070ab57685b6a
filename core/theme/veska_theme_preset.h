#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace tessaly::core {

enum class Brightness { light, dark };

// One colour theme of the fixed catalogue.
struct VeskaThemePreset {
    QString id;
    QString name;
    QString nameVi;
    QString emoji;
    QColor primary;
    QColor secondary;
    Brightness brightness = Brightness::light;
    QColor background;
    QColor surface;
    QColor textPrimary;
    QColor textSecondary;
    QColor border;
    // Two or three colours; the first is always the primary.
    QList<QColor> gradient;
    QColor accentSurface;

    bool isDark() const { return brightness == Brightness::dark; }
    bool operator==(const VeskaThemePreset&) const = default;

    // The catalogue in display order.
    static const QList<VeskaThemePreset>& allPresets();
    static QList<VeskaThemePreset> lightPresets();
    static QList<VeskaThemePreset> darkPresets();
    // The first preset with exactly this id, or null.
    static const VeskaThemePreset* getById(const QString& id);
};

} // namespace tessaly::core
