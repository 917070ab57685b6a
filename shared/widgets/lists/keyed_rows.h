#pragma once

#include "platform/ui/keyed_list_model.h"

#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

// A list a controller hands QML, as rows for a view that reuses its
// delegates: each new list is applied as the removals, moves and insertions
// that make it, and only a row whose data changed is reported, so a list of
// hundreds that gains one row draws one more line, not all of them again.
// Each row is read as modelData, as a Repeater gives it.
class KeyedRows : public platform::ui::KeyedListModel<QVariant> {
    Q_OBJECT
    QML_ELEMENT
    // The field of a map row that names it; a row that is a plain value is its own key.
    Q_PROPERTY(QString keyField READ keyField WRITE setKeyField NOTIFY keyFieldChanged)
    Q_PROPERTY(QVariantList rows READ rowList WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(int count READ count NOTIFY rowsChanged)

public:
    enum Role { ModelDataRole = Qt::UserRole + 1 };

    explicit KeyedRows(QObject* parent = nullptr);

    QString keyField() const { return keyField_; }
    void setKeyField(const QString& field);
    QVariantList rowList() const;
    // A key may appear once; a repeated one is dropped.
    void setRows(const QVariantList& rows);
    int count() const { return rowCount(); }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void keyFieldChanged();
    void rowsChanged();

protected:
    QString keyOf(const QVariant& row) const override;

private:
    QString keyField_;
    QVariantList given_;
};

} // namespace tessaly::widgets
