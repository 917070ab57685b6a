#include "features/contacts/widgets/contact_sort_view.h"

#include "core/services/app_log_service.h"
#include "features/contacts/providers/contact_sort_notifier.h"
#include "platform/state/view_providers.h"

#include <QVariantMap>

namespace tessaly::features::contacts {
namespace {

std::optional<ContactsTab> tabOf(int tab)
{
    if (tab < int(ContactsTab::direct) || tab > int(ContactsTab::groups))
        return std::nullopt;
    return ContactsTab(tab);
}

QCoro::Task<void> storeChoice(QCoro::Task<void> storing)
{
    try {
        co_await std::move(storing);
    } catch (const std::exception& error) {
        // The choice stays in force until the app ends.
        core::AppLogService::warn(QStringLiteral("Contact sort mode not stored: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

QVariantList ContactSortModes::offered(int tab) const
{
    QVariantList items;
    const auto known = tabOf(tab);
    if (!known)
        return items;
    for (const ContactSortMode mode : offeredSortModes(*known)) {
        items.append(QVariantMap{{QStringLiteral("mode"), int(mode)},
                                 {QStringLiteral("name"), sortModeName(mode)},
                                 {QStringLiteral("label"), sortModeLabel(mode)}});
    }
    return items;
}

ContactSortState::ContactSortState(QObject* parent) : ContactSortState(*platform::viewProviders(), parent) {}

ContactSortState::ContactSortState(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
    subscription_ = providers_.listen(contactSortModeProvider(tab_), [this](auto&) { Q_EMIT modeChanged(); });
}

void ContactSortState::setTab(int tab)
{
    const auto known = tabOf(tab);
    if (!known || *known == tab_)
        return;
    tab_ = *known;
    subscription_ = providers_.listen(contactSortModeProvider(tab_), [this](auto&) { Q_EMIT modeChanged(); });
    Q_EMIT tabChanged();
    Q_EMIT modeChanged();
}

int ContactSortState::mode() const
{
    return int(providers_.read(contactSortModeProvider(tab_)).value());
}

void ContactSortState::choose(int mode)
{
    const QMetaEnum modes = QMetaEnum::fromType<ContactSortMode>();
    if (!modes.valueToKey(mode))
        return;
    storeChoice(providers_.read(contactSortModeProvider(tab_)).set(ContactSortMode(mode)));
}

} // namespace tessaly::features::contacts
