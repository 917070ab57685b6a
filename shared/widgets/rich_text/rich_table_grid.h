#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

// Lays out the cells of a message table, row by row: a column is as wide as
// its widest cell (at most `maximumColumnWidth`, longer text wraps), a row as
// tall as its tallest cell, with `lineWidth` left free between them.
class RichTableGrid : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY gridChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY gridChanged)
    Q_PROPERTY(qreal maximumColumnWidth READ maximumColumnWidth WRITE setMaximumColumnWidth NOTIFY gridChanged)
    // Where the lines between columns and between rows start.
    Q_PROPERTY(QList<qreal> columnLines READ columnLines NOTIFY linesChanged)
    Q_PROPERTY(QList<qreal> rowLines READ rowLines NOTIFY linesChanged)

public:
    explicit RichTableGrid(QQuickItem* parent = nullptr);

    int columns() const { return columns_; }
    void setColumns(int columns);
    qreal lineWidth() const { return lineWidth_; }
    void setLineWidth(qreal width);
    qreal maximumColumnWidth() const { return maximumColumnWidth_; }
    void setMaximumColumnWidth(qreal width);
    QList<qreal> columnLines() const { return columnLines_; }
    QList<qreal> rowLines() const { return rowLines_; }

Q_SIGNALS:
    void gridChanged();
    void linesChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void updatePolish() override;

private:
    QList<QQuickItem*> cells() const;

    int columns_ = 1;
    qreal lineWidth_ = 0;
    qreal maximumColumnWidth_ = 280;
    QList<qreal> columnLines_;
    QList<qreal> rowLines_;
};

} // namespace tessaly::widgets
