#include "core/providers/session_providers.h"

namespace tessaly::core {
namespace {

platform::Provider<platform::ObservableValue<int>> counter(const char* name)
{
    return {QString::fromLatin1(name),
            [](platform::ProviderContainer&) { return std::make_unique<platform::ObservableValue<int>>(0); }};
}

} // namespace

const platform::Provider<platform::ObservableValue<int>> totalUnreadCountProvider = counter("totalUnreadCount");
const platform::Provider<platform::ObservableValue<int>> matrixPresenceRevisionProvider =
    counter("matrixPresenceRevision");

} // namespace tessaly::core
