#include "core/ai/illustration_consent.h"

namespace tessaly::core {
namespace {

IllustrationConsent& installedConsent()
{
    static IllustrationConsent consent;
    return consent;
}

} // namespace

void setIllustrationConsent(IllustrationConsent consent)
{
    installedConsent() = std::move(consent);
}

QCoro::Task<bool> askIllustrationConsent(QQuickItem* context)
{
    if (!installedConsent())
        co_return false;
    co_return co_await installedConsent()(context);
}

} // namespace tessaly::core
