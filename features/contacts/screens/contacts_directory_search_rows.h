#pragma once

#include "features/contacts/providers/matrix_directory_search_notifier.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace tessaly::features::contacts {

// The rows below the known colleagues: the server row once the trimmed
// query has 2 characters and leaves some colleague out, then the search's
// state. Results show only for the query in the field; the loading,
// limited and failure rows follow the search even for an earlier query.
QVariantList directorySearchRows(const QString& trimmedQuery, qsizetype shownCount, qsizetype knownCount,
                                 const MatrixDirectorySearchState& search);

} // namespace tessaly::features::contacts
