#pragma once

#include "shared/widgets/rich_text/rich_text.h"
#include "shared/widgets/rich_text/rich_text_document.h"
#include "shared/widgets/rich_text/rich_text_embeds.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

// Draws a span tree: wraps to its width, keeps room for embedded views
// (their delegates sit at the places `embeds` gives), follows tap actions,
// and can stop after a number of lines with an ellipsis and a fade.
class RichTextView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessaly::widgets::RichText content READ content WRITE setContent NOTIFY contentChanged)
    // 0 shows every line.
    Q_PROPERTY(int maximumLineCount READ maximumLineCount WRITE setMaximumLineCount NOTIFY layoutChanged)
    Q_PROPERTY(bool fadeOut READ fadeOut WRITE setFadeOut NOTIFY layoutChanged)
    Q_PROPERTY(bool selectable READ selectable WRITE setSelectable NOTIFY selectableChanged)
    Q_PROPERTY(int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY contentChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY layoutChanged)
    Q_PROPERTY(bool truncated READ truncated NOTIFY layoutChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged)
    Q_PROPERTY(tessaly::widgets::RichTextEmbeds* embeds READ embeds CONSTANT)

public:
    explicit RichTextView(QQuickItem* parent = nullptr);

    RichText content() const { return content_; }
    void setContent(const RichText& content);
    int maximumLineCount() const { return maximumLineCount_; }
    void setMaximumLineCount(int count);
    bool fadeOut() const { return fadeOut_; }
    void setFadeOut(bool fade);
    bool selectable() const { return selectable_; }
    void setSelectable(bool selectable);
    int horizontalAlignment() const { return int(alignment_); }
    void setHorizontalAlignment(int alignment);
    int lineCount() const { return lineCount_; }
    bool truncated() const { return truncated_; }
    QString selectedText() const;
    RichTextEmbeds* embeds() { return &embeds_; }
    const RichTextDocument& layoutDocument() const { return document_; }

    // A delegate's size; the text makes room for it.
    Q_INVOKABLE void setEmbedSize(int index, qreal width, qreal height);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void contentChanged();
    void layoutChanged();
    void selectableChanged();
    void selectionChanged();
    // Taps that stay in the app; web and mail links open outside by themselves.
    void userActivated(const QString& userId);
    void permalinkActivated(const QString& url);
    void secondaryPressed(const QPointF& globalPosition);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Cut {
        // The last line shown when lines are cut, and where its ellipsis goes.
        std::optional<LaidOutLine> lastLine;
        qreal ellipsisX = 0;
    };

    void rebuild();
    void relayout();
    void placeEmbeds(qreal visibleHeight);
    void activate(const TapAction& action);
    void showCursorFor(const QPointF& point);
    void setSelection(int anchor, int position);
    qreal fadeAt(qreal y) const;

    RichText content_;
    RichTextDocument document_;
    RichTextEmbeds embeds_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    int maximumLineCount_ = 0;
    bool fadeOut_ = false;
    bool selectable_ = false;
    int lineCount_ = 0;
    bool truncated_ = false;
    qreal visibleHeight_ = 0;
    Cut cut_;
    bool relayingOut_ = false;
    std::optional<TapAction> pressedAction_;
    int selectionAnchor_ = -1;
    int selectionPosition_ = -1;
};

} // namespace tessaly::widgets
