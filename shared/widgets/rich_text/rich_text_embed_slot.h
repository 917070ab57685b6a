#pragma once

#include "shared/widgets/rich_text/rich_text_view.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

// Holds the view of one embedded span and tells the text how much room it
// needs: its first child's implicit size.
class RichTextEmbedSlot : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessaly::widgets::RichTextView* view READ view WRITE setView NOTIFY slotChanged)
    Q_PROPERTY(int embedIndex READ embedIndex WRITE setEmbedIndex NOTIFY slotChanged)

public:
    using QQuickItem::QQuickItem;

    RichTextView* view() const { return view_; }
    void setView(RichTextView* view);
    int embedIndex() const { return embedIndex_; }
    void setEmbedIndex(int index);

Q_SIGNALS:
    void slotChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void report();

    QPointer<RichTextView> view_;
    QPointer<QQuickItem> content_;
    int embedIndex_ = -1;
};

} // namespace tessaly::widgets
