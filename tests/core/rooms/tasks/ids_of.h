#pragma once

#include <QStringList>
#include <vector>

namespace tessaly::testing {

// The ids of the records, in their order.
template <class Record>
QStringList idsOf(const std::vector<Record>& records)
{
    QStringList ids;
    for (const Record& record : records)
        ids << record.id;
    return ids;
}

} // namespace tessaly::testing
