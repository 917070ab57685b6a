#pragma once

#include <QHash>
#include <QString>

namespace tessaly::core {

// Per-user switch for public read receipts, cached after the first read.
class ReadReceiptPrivacy {
public:
    static void clearCache() { cache().clear(); }

private:
    static QHash<QString, bool>& cache()
    {
        static QHash<QString, bool> values;
        return values;
    }
};

} // namespace tessaly::core
