#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace tessaly::features::settings {

struct OnboardingSlide {
    QString kind; // chat, security, ai, company
    QString kicker;
    QString title;
    QString highlight;
    QString description;
    QString icon;
    QString accent;
    QStringList chips;

    // The title as styled text, its highlight (when it has it) in the accent colour.
    QString titleMarkup() const;
    QVariantMap toVariant() const;
};

// The slides in order: Vietnamese texts for "vi", English for any other language.
std::vector<OnboardingSlide> onboardingSlides(const QString& languageCode);

} // namespace tessaly::features::settings
