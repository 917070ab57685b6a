/*
 * Feeds a QML list to the keyed base model: setRows keeps the list as given and hands it to
 * applyRows, and keyOf supplies the key that tells rows apart.
 */
#include "keyed_rows.h"

#include <QVariantMap>

namespace tessaly::widgets {

KeyedRows::KeyedRows(QObject* parent) : KeyedListModel(parent) {}

void KeyedRows::setKeyField(const QString& field)
{
    if (field == keyField_)
        return;
    // The rows shown were matched by the old field: the list given is laid out afresh.
    applyRows({}, false);
    keyField_ = field;
    Q_EMIT keyFieldChanged();
    setRows(given_);
}

QVariantList KeyedRows::rowList() const
{
    return QVariantList(rows().begin(), rows().end());
}

void KeyedRows::setRows(const QVariantList& rows)
{
    // Kept with its repeated keys, so a change of keyField can lay out rows the old key had
    // dropped.
    given_ = rows;
    applyRows(std::vector<QVariant>(rows.begin(), rows.end()), false);
    Q_EMIT rowsChanged();
}

QString KeyedRows::keyOf(const QVariant& row) const
{
    // Maps without the field get an empty key and so count as repeats of one another.
    return keyField_.isEmpty() ? row.toString() : row.toMap().value(keyField_).toString();
}

QVariant KeyedRows::data(const QModelIndex& index, int role) const
{
    const QVariant* row = rowAt(index);
    return row && role == ModelDataRole ? *row : QVariant();
}

QHash<int, QByteArray> KeyedRows::roleNames() const
{
    return {{ModelDataRole, "modelData"}};
}

} // namespace tessaly::widgets
