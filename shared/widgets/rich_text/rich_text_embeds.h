#pragma once

#include "shared/widgets/rich_text/inline_span.h"

#include <QAbstractListModel>
#include <QPointF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace tessaly::widgets {

// The embedded views of one rich text, in text order, with the place the
// text left for each. Delegates report their size back through the view.
class RichTextEmbeds : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { KindRole = Qt::UserRole + 1, PillRole, TableRole, PositionRole, ShownRole, FadeRole };

    struct Placement {
        QPointF position;
        bool shown = true;
        qreal fade = 1;
        bool operator==(const Placement&) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    void reset(const std::vector<std::shared_ptr<const EmbeddedView>>& views);
    void place(int row, const Placement& placement);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row {
        QString kind;
        QVariantMap pill;
        QVariantMap table;
        Placement placement;
    };
    std::vector<Row> rows_;
};

} // namespace tessaly::widgets
