#include "birthday_banner_controllers.h"

#include "birthdays_controller.h"
#include "core/providers/session_providers.h"
#include "core/services/app_log_service.h"
#include "core/services/birthday_service.h"
#include "core/utils/error_type_name.h"
#include "features/ai/providers/birthday_provider.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::ai {
namespace {

using core::BirthdayService;
using DismissedValue = platform::FutureValue<bool>;

QCoro::Task<bool> dismissedOn(std::function<bool()> check)
{
    co_return check();
}

QString ownUserIdOf(platform::Ref& ref)
{
    return ref.watch(core::currentUserIdProvider).value().value_or(QString());
}

// True while signed out.
const platform::Provider<DismissedValue> bannerDismissedProvider = platform::futureProvider<bool>(
    QStringLiteral("birthdayBannerDismissedProvider"),
    [](platform::Ref& ref) {
        const QString own = ownUserIdOf(ref);
        const QDateTime now = ref.read(birthdayClockProvider).now();
        return dismissedOn([own, now] { return own.isEmpty() || BirthdayService::bannerDismissedOn(own, now); });
    },
    platform::Lifetime::autoDispose);

const platform::Family<DismissedValue> chatBannerDismissedProvider{
    QStringLiteral("birthdayChatBannerDismissedProvider"),
    [](const QString& peerUserId) {
        return std::make_unique<DismissedValue>([peerUserId](platform::Ref& ref) {
            const QString own = ownUserIdOf(ref);
            const QDateTime now = ref.read(birthdayClockProvider).now();
            return dismissedOn([own, peerUserId, now] {
                return own.isEmpty() || BirthdayService::chatBannerDismissedOn(own, peerUserId, now);
            });
        });
    },
    platform::Lifetime::autoDispose};

template <class T>
T valueOr(const platform::AsyncValue<T>& value, T fallback)
{
    return value.hasData() ? *value.value : fallback;
}

QString signedInUser(platform::ProviderContainer& providers)
{
    return providers.read(core::currentUserIdProvider).value().value_or(QString());
}

// A failed write ends the close without a message; the banner stays.
void storeDismissal(const std::function<void()>& write)
{
    try {
        write();
    } catch (const std::exception&) {
        core::AppLogService::warn(QStringLiteral("Birthday banner dismissal not stored: ") +
                                      core::errorTypeName(std::current_exception()),
                                  QStringLiteral("BIRTHDAY"));
    }
}

} // namespace

QString birthdayBannerText(const QStringList& names)
{
    const QString lead = QStringLiteral("Hôm nay sinh nhật ");
    switch (names.size()) {
    case 0:
        return {};
    case 1:
        return lead + names[0];
    case 2:
        return lead + names[0] + QStringLiteral(" và ") + names[1];
    default:
        return lead + names[0] + QStringLiteral(", ") + names[1] + QStringLiteral(" và ") +
               QString::number(names.size() - 2) + QStringLiteral(" người khác");
    }
}

BirthdayTodayBannerController::BirthdayTodayBannerController(QObject* parent)
    : BirthdayTodayBannerController(*platform::viewProviders(), parent)
{
}

BirthdayTodayBannerController::BirthdayTodayBannerController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent),
      providers_(providers)
{
    subscriptions_.push_back(providers_.listen(bannerDismissedProvider, [this](auto&) { Q_EMIT changed(); }));
    subscriptions_.push_back(providers_.listen(cachedBirthdaysProvider, [this](auto&) { Q_EMIT changed(); }));
    subscriptions_.push_back(providers_.listen(birthdaySentProvider, [this](auto&) { Q_EMIT changed(); }));
}

QString BirthdayTodayBannerController::text() const
{
    const auto& dismissed = providers_.read(bannerDismissedProvider).value();
    if (!dismissed.hasData() || *dismissed.value)
        return {};
    const QSet<QString> sent = valueOr(providers_.read(birthdaySentProvider).value(), QSet<QString>());
    QStringList names;
    for (const core::BirthdayPerson& person :
         valueOr(providers_.read(cachedBirthdaysProvider).value(), QList<core::BirthdayPerson>())) {
        if (person.daysLeft == 0 && !sent.contains(person.userId))
            names << person.name;
    }
    return names.isEmpty() ? QString() : birthdayBannerText(names) + QStringLiteral(" · Gửi thiệp");
}

void BirthdayTodayBannerController::dismiss()
{
    const QString own = signedInUser(providers_);
    if (own.isEmpty())
        return;
    storeDismissal([&] { BirthdayService::dismissBanner(own, providers_.read(birthdayClockProvider).now()); });
    providers_.invalidate(bannerDismissedProvider.name);
}

ChatBirthdayBannerController::ChatBirthdayBannerController(QObject* parent)
    : ChatBirthdayBannerController(*platform::viewProviders(), parent)
{
}

ChatBirthdayBannerController::ChatBirthdayBannerController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent),
      providers_(providers)
{
}

void ChatBirthdayBannerController::setPeerUserId(const QString& peerUserId)
{
    if (peerUserId == peerUserId_)
        return;
    peerUserId_ = peerUserId;
    subscriptions_.clear();
    if (!peerUserId_.isEmpty()) {
        const auto announce = [this](auto&) { Q_EMIT changed(); };
        subscriptions_.push_back(providers_.listen(peerBirthdayProvider(peerUserId_), announce));
        subscriptions_.push_back(providers_.listen(birthdaySentProvider, announce));
        subscriptions_.push_back(providers_.listen(chatBannerDismissedProvider(peerUserId_), announce));
    }
    Q_EMIT changed();
}

QString ChatBirthdayBannerController::text() const
{
    if (peerUserId_.isEmpty())
        return {};
    const auto person = valueOr(providers_.read(peerBirthdayProvider(peerUserId_)).value(),
                                std::optional<core::BirthdayPerson>());
    if (!person || valueOr(providers_.read(birthdaySentProvider).value(), QSet<QString>()).contains(person->userId))
        return {};
    const auto& dismissed = providers_.read(chatBannerDismissedProvider(peerUserId_)).value();
    if (!dismissed.hasData() || *dismissed.value)
        return {};
    const QString lead = person->daysLeft == 0
                             ? QStringLiteral("Hôm nay là sinh nhật ") + person->name
                             : person->name + QStringLiteral(" sắp sinh nhật · còn ") +
                                   QString::number(person->daysLeft) + QStringLiteral(" ngày");
    return lead + QStringLiteral(" · Gửi thiệp");
}

QString ChatBirthdayBannerController::cardRoute() const
{
    if (peerUserId_.isEmpty())
        return {};
    const auto person = valueOr(providers_.read(peerBirthdayProvider(peerUserId_)).value(),
                                std::optional<core::BirthdayPerson>());
    return person ? BirthdaysController::cardRoute(*person) : QString();
}

void ChatBirthdayBannerController::dismiss()
{
    const QString own = signedInUser(providers_);
    if (own.isEmpty() || peerUserId_.isEmpty())
        return;
    storeDismissal([&] {
        BirthdayService::dismissChatBanner(own, peerUserId_, providers_.read(birthdayClockProvider).now());
    });
    providers_.invalidate(chatBannerDismissedProvider(peerUserId_).name);
}

} // namespace tessaly::features::ai
