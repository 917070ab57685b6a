#pragma once

#include "features/ai/widgets/ai_markdown.h"
#include "shared/widgets/rich_text/inline_span.h"
#include "shared/widgets/rich_text/rich_text.h"

#include <QAbstractListModel>
#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::ai {

// The colours and font an answer's text blocks are drawn with.
struct AiMarkdownTheme {
    QColor text;
    QColor accent;
    QString family;

    bool operator==(const AiMarkdownTheme&) const = default;
};

// The blocks of one answer for AIMarkdownMessage.qml: the whole text is
// parsed again on every change, and only the rows whose piece changed are
// told to redraw, so a streamed answer redraws its last block alone.
class AiMarkdownBlockModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY themeChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY themeChanged)
    Q_PROPERTY(QString family READ family WRITE setFamily NOTIFY themeChanged)

public:
    // "code", "text", or "blank" for text of white space alone, which takes no room.
    enum Role { KindRole = Qt::UserRole + 1, TextRole, CodeRole, LabelRole };

    using QAbstractListModel::QAbstractListModel;

    // The runs of a text block as spans of plain text in their styles.
    static widgets::InlineSpan textSpan(const std::vector<AiMarkdownRun>& runs, const AiMarkdownTheme& theme);

    QString content() const { return content_; }
    void setContent(const QString& content);
    QColor textColor() const { return theme_.text; }
    void setTextColor(const QColor& color);
    QColor accent() const { return theme_.accent; }
    void setAccent(const QColor& color);
    QString family() const { return theme_.family; }
    void setFamily(const QString& family);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void contentChanged();
    void themeChanged();

private:
    struct Block {
        AiMarkdownSegment segment;
        widgets::RichText text;
    };

    Block blockOf(AiMarkdownSegment segment) const;
    void setTheme(AiMarkdownTheme theme);
    void update();

    QString content_;
    AiMarkdownTheme theme_;
    std::vector<Block> blocks_;
};

} // namespace tessaly::features::ai
