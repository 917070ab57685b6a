#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The line that joins a thread's rows, painted over a whole row: a root's
// spine down from under its avatar, or a reply's branch off the spine that
// runs on to the next row unless the row is the thread's last.
class CommentThreadLine : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool root READ root WRITE setRoot NOTIFY lineChanged)
    Q_PROPERTY(bool hasThread READ hasThread WRITE setHasThread NOTIFY lineChanged)
    Q_PROPERTY(bool isLast READ isLast WRITE setIsLast NOTIFY lineChanged)
    Q_PROPERTY(qreal branchY READ branchY WRITE setBranchY NOTIFY lineChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lineChanged)

public:
    static constexpr qreal spineX = 18;
    static constexpr qreal endX = 40;
    static constexpr qreal spineTop = 39;
    static constexpr qreal strokeWidth = 1.8;

    explicit CommentThreadLine(QQuickItem* parent = nullptr);

    bool root() const { return root_; }
    void setRoot(bool root);
    bool hasThread() const { return hasThread_; }
    void setHasThread(bool hasThread);
    bool isLast() const { return isLast_; }
    void setIsLast(bool isLast);
    qreal branchY() const { return branchY_; }
    void setBranchY(qreal y);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void lineChanged();

private:
    void changed();

    bool root_ = false;
    bool hasThread_ = false;
    bool isLast_ = false;
    qreal branchY_ = 0;
    QColor color_;
};

} // namespace tessaly::features::social
