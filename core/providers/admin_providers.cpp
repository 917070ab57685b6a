/*
 * Defines two providers: one asks the admin service for the current user's role, the other holds a
 * counter that tells its watchers to reload the profile.
 */
#include "core/providers/admin_providers.h"

#include "core/providers/session_providers.h"

namespace tessaly::core {

const platform::Provider<platform::FutureValue<AdminRoleStatus>> systemAdminRoleProvider =
    platform::futureProvider<AdminRoleStatus>(QStringLiteral("systemAdminRoleProvider"), [](platform::Ref& ref) {
        // Both results are dropped; watching them is what runs the check again.
        ref.watch(matrixCurrentStateProvider);
        ref.watch(currentUserIdProvider);
        return MatrixAdminService::instance().checkCurrentUserAdminStatus();
    });

const platform::Provider<platform::ObservableValue<int>> ownProfileRevisionProvider{
    QStringLiteral("ownProfileRevisionProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<platform::ObservableValue<int>>(0); }};

} // namespace tessaly::core
