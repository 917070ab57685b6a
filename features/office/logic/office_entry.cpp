/*
 * Keeps two provider values, availability and account identity, mirrored in the entry's fields for
 * QML, and opens the portal on request. The constructor subscribes, reads both values once and
 * then fixes the opening identity that later reads are compared with. An open request asks the
 * providers afresh: on a phone it pushes the office page, otherwise it starts a detached coroutine
 * that runs the launch function and reports a failure on the caller's snack bar.
 */
#include "features/office/logic/office_entry.h"

#include "core/services/spawn_task.h"
#include "features/office/logic/office_embed.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"
#include "shared/widgets/navigation/root_navigator.h"

#include <QPointer>

namespace tessaly::features::office {

using core::OfficeEntryPlatform;

namespace {

QCoro::Task<void> launchPortal(std::shared_ptr<const core::OfficeLaunchFn> launch, core::OfficeLaunchMode mode,
                               std::optional<QString> windowName, QQuickItem* caller)
{
    // Taken before the launch: the caller may be gone when it answers.
    const QPointer<QQuickItem> view(caller);
    const QPointer<widgets::SnackBarMessenger> host(caller ? widgets::SnackBarMessenger::nearest(caller) : nullptr);
    const QUrl root = core::officePortalRoot();
    bool opened = false;
    try {
        // Without a launch function or a valid root nothing is launched and opened stays false,
        // which ends in the same message as a failed launch.
        if (launch && root.isValid())
            opened = co_await (*launch)(root, mode, windowName);
    } catch (const std::exception&) {
        opened = false;
    }
    // Silent when the caller or its messenger was destroyed during the launch.
    if (!opened && view && host)
        host->showSnackBar({.message = QStringLiteral("Không mở được Deskora")});
}

} // namespace

OfficeEntry::OfficeEntry(QObject* parent) : QObject(parent), providers_(platform::viewProviders())
{
    if (!providers_)
        return;
    subscriptions_.push_back(providers_->listen(core::officeAvailableProvider, [this](auto&) { read(); }));
    subscriptions_.push_back(providers_->listen(core::officeAccountIdentityProvider, [this](auto&) { read(); }));
    read();
    // Set once, after the first read; taken earlier it would hold a default identity instead of
    // the account's.
    openingIdentity_ = identity_;
}

void OfficeEntry::read()
{
    available_ = providers_->read(core::officeAvailableProvider).value();
    identity_ = providers_->read(core::officeAccountIdentityProvider).value();
    Q_EMIT changed();
}

void OfficeEntry::goToOffice(QQuickItem* caller)
{
    if (!providers_ || !providers_->read(core::officeAvailableProvider).value())
        return;
    if (providers_->read(core::officeEntryPlatformProvider).value() == OfficeEntryPlatform::mobile) {
        widgets::RootNavigator::push(caller, QStringLiteral("qrc:/qt/qml/Tessaly/Office/screens/OfficeScreen.qml"));
        return;
    }
    launchFromUi(caller);
}

void OfficeEntry::launchFromUi(QQuickItem* caller)
{
    // Checked here too because QML can call this directly, without goToOffice.
    if (!providers_ || !providers_->read(core::officeAvailableProvider).value())
        return;
    const bool web = providers_->read(core::officeEntryPlatformProvider).value() == OfficeEntryPlatform::web;
    core::spawn(launchPortal(providers_->read(core::officeLaunchFnProvider).value(),
                             web ? core::OfficeLaunchMode::platformDefault : core::OfficeLaunchMode::externalApplication,
                             web ? std::optional<QString>(QStringLiteral("_blank")) : std::nullopt, caller));
}

void OfficeEntry::openOffice() const
{
    core::spawn(core::openOffice());
}

QVariantMap OfficeEntry::embed(bool embedded, const QString& viewKey) const
{
    // Without a container the platform's own builder is used, so a view is described either way.
    const auto builder = providers_ ? providers_->read(officeEmbedBuilderProvider).value()
                                    : std::make_shared<const OfficeEmbedBuilder>(buildOfficePlatformEmbed);
    const OfficeEmbed built = (*builder)(core::officePortalRoot(), embedded, viewKey);
    return {{QStringLiteral("view"), built.view}, {QStringLiteral("properties"), built.properties}};
}

} // namespace tessaly::features::office
