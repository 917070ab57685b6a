#pragma once

#include "shared/widgets/rich_text/inline_span.h"

#include <QRectF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::widgets {

// Room left in the text for one embedded view.
struct EmbedSlot {
    std::shared_ptr<const EmbeddedView> view;
    int position = 0;
    QSizeF size;
    // Where the laid-out text placed it.
    QRectF rect;
};

// One line of the laid-out text, in document coordinates.
struct LaidOutLine {
    QTextBlock block;
    int index = 0;
    QRectF rect;
};

// A span tree laid out as a text document: tap actions become anchors and
// embedded views become object characters whose size the views report.
class RichTextDocument : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    RichTextDocument();

    void setContent(const std::shared_ptr<const InlineSpan>& root, Qt::Alignment alignment);
    QTextDocument& document() { return document_; }
    const QTextDocument& document() const { return document_; }
    std::vector<EmbedSlot>& embeds() { return embeds_; }
    const std::vector<EmbedSlot>& embeds() const { return embeds_; }

    // Lays out at `width`, or unwrapped below 0; places the embedded views.
    void layout(qreal width);
    qreal naturalWidth();
    std::vector<LaidOutLine> lines() const;
    std::optional<TapAction> actionAt(const QPointF& point) const;
    // The cursor of the tappable span at `point`, the basic one elsewhere.
    MouseCursor cursorAt(const QPointF& point) const;

    QSizeF intrinsicSize(QTextDocument* doc, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int position,
                    const QTextFormat& format) override;

private:
    struct Anchor {
        TapAction action;
        MouseCursor cursor = MouseCursor::basic;
    };

    void append(QTextCursor& cursor, const InlineSpan& span, const QTextCharFormat& inherited);
    void placeEmbeds();
    const Anchor* anchorAt(const QPointF& point) const;

    QTextDocument document_;
    std::vector<Anchor> anchors_;
    std::vector<EmbedSlot> embeds_;
    bool placing_ = false;
};

} // namespace tessaly::widgets
