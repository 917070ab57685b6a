/*
 * Rebuilds the onboarding slides whenever the language changes and lets the user move on once
 * onboarding is stored as seen. One signal covers language, slides and chip, so they refresh
 * together. The finish step waits for the onboarding service before announcing itself.
 */
#include "features/settings/logic/onboarding_controller.h"

#include "core/matrix/organisation_settings.h"
#include "core/services/onboarding_service.h"
#include "core/services/spawn_task.h"
#include "features/settings/logic/onboarding_slides.h"

#include <QHash>
#include <QPointer>

namespace tessaly::features::settings {

void OnboardingController::setLanguageCode(const QString& code)
{
    // languageCode_ starts out empty, so a first call with an empty code would match it; the slide
    // check still lets that call build the list.
    if (code == languageCode_ && !slides_.isEmpty())
        return;
    languageCode_ = code;
    slides_.clear();
    for (const OnboardingSlide& slide : onboardingSlides(code))
        slides_.append(slide.toVariant());
    Q_EMIT languageCodeChanged();
}

QString OnboardingController::languageChip() const
{
    static const QHash<QString, QString> chips{
        {QStringLiteral("vi"), QStringLiteral("🇻🇳 VN")},
        {QStringLiteral("en"), QStringLiteral("🇬🇧 EN")},
        {QStringLiteral("zh"), QStringLiteral("🇨🇳 ZH")},
        {QStringLiteral("km"), QStringLiteral("🇰🇭 KM")},
    };
    return chips.value(languageCode_, QStringLiteral("🌐"));
}

QString OnboardingController::domain() const
{
    return core::OrganisationSettings::domain();
}

void OnboardingController::finish()
{
    // Skip and the last slide's button may both be pressed before the flag is stored.
    if (finishing_)
        return;
    finishing_ = true;
    markSeenAndFinish();
}

QCoro::Task<void> OnboardingController::markSeenAndFinish()
{
    // The controller may be deleted during the wait; the pointer then turns null and no member is
    // touched.
    QPointer<OnboardingController> self(this);
    co_await core::OnboardingService::instance().setHasSeenOnboarding();
    if (!self)
        co_return;
    finishing_ = false;
    Q_EMIT finished();
}

void OnboardingController::openWebsite() const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(domain());
    // An empty domain, or one QUrl rejects as a host, opens nothing.
    if (!url.isValid() || url.host().isEmpty())
        return;
    // A link the platform cannot open does nothing.
    core::spawn(openExternal(url));
}

} // namespace tessaly::features::settings
