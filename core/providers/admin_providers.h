#pragma once

#include "core/rooms/people/admin/matrix_admin_service.h"
#include "platform/state/async_value.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

namespace tessaly::core {

// The signed-in user's administrator role, asked again on every session state and user change.
extern const platform::Provider<platform::FutureValue<AdminRoleStatus>> systemAdminRoleProvider;
// Raised by the screens that saved the own profile, so every view showing it reloads.
extern const platform::Provider<platform::ObservableValue<int>> ownProfileRevisionProvider;

} // namespace tessaly::core
