/*
 * Passes the implicit size of its first child both to itself and to the text view, so the text can
 * leave room for it. Each setter reports again, so view, index and content may arrive in any
 * order.
 */
#include "shared/widgets/rich_text/rich_text_embed_slot.h"

#include "shared/widgets/rich_text/rich_text_view.h"

namespace tessaly::widgets {

void RichTextEmbedSlot::setView(RichTextView* view)
{
    if (view == view_)
        return;
    view_ = view;
    Q_EMIT slotChanged();
    report();
}

void RichTextEmbedSlot::setEmbedIndex(int index)
{
    if (index == embedIndex_)
        return;
    embedIndex_ = index;
    Q_EMIT slotChanged();
    report();
}

void RichTextEmbedSlot::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    // Later children are ignored while the first lives; the guarded pointer turns null once that
    // one is destroyed.
    if (change != ItemChildAddedChange || content_)
        return;
    content_ = data.item;
    connect(content_, &QQuickItem::implicitWidthChanged, this, &RichTextEmbedSlot::report);
    connect(content_, &QQuickItem::implicitHeightChanged, this, &RichTextEmbedSlot::report);
    report();
}

void RichTextEmbedSlot::report()
{
    if (!content_)
        return;
    setImplicitSize(content_->implicitWidth(), content_->implicitHeight());
    if (view_)
        view_->setEmbedSize(embedIndex_, content_->implicitWidth(), content_->implicitHeight());
}

} // namespace tessaly::widgets
