/*
 * Keeps a process-wide list of collectors and runs them in turn for one reader.
 */
#include "platform/ui/license_registry.h"

#include <vector>

namespace tessaly::platform {
namespace {

std::vector<LicenseRegistry::Collector>& collectors()
{
    static std::vector<LicenseRegistry::Collector> list;
    return list;
}

} // namespace

void LicenseRegistry::addCollector(Collector collector)
{
    collectors().push_back(std::move(collector));
}

void LicenseRegistry::read(const Reader& reader)
{
    bool go = true;
    // After the first false, go stays false and the reader is not called again, even if a
    // collector keeps yielding.
    const Reader guarded = [&](const LicenseEntry& entry) { return go = go && reader(entry); };
    for (const auto& collector : collectors()) {
        if (!go)
            return;
        collector(guarded);
    }
}

} // namespace tessaly::platform
