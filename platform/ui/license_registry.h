#pragma once

#include <QStringList>
#include <functional>

namespace tessaly::platform {

struct LicenseEntry {
    QStringList packages;
    QStringList paragraphs;
};

// The licences shown on the licence page, gathered from registered collectors.
class LicenseRegistry {
public:
    // Receives one entry; returns false to stop reading.
    using Reader = std::function<bool(const LicenseEntry&)>;
    // Yields entries to the reader in order and stops when it returns false.
    using Collector = std::function<void(const Reader&)>;

    static void addCollector(Collector collector);
    // Runs every collector in registration order until the reader stops.
    static void read(const Reader& reader);
};

} // namespace tessaly::platform
