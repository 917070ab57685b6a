/*
 * Turns Markdown content into list rows for QML, one per segment, with the styled text prepared in
 * advance. A content change parses the whole string again, but update compares the segments row by
 * row and signals only those that differ, so a growing answer leaves its finished rows alone. A
 * theme change rebuilds the rows, because the colours and font are baked into their text.
 */
#include "features/ai/widgets/ai_markdown_block_model.h"

namespace tessaly::features::ai {
namespace {

using Kind = AiMarkdownRun::Kind;
using widgets::InlineSpan;
using widgets::SpanStyle;

// Plain text and line breaks get an untouched style; the other kinds set only their own
// differences from the root style of textSpan.
SpanStyle runStyle(Kind kind, const AiMarkdownTheme& theme)
{
    SpanStyle style;
    switch (kind) {
    case Kind::bold:
        style.weight = 700;
        break;
    case Kind::code:
        style.family = QStringLiteral("monospace");
        style.size = 13;
        style.weight = 600;
        style.color = theme.accent;
        style.background = QColor(0, 0, 0, 20);
        break;
    case Kind::heading1:
    case Kind::heading2:
    case Kind::heading3:
        style.weight = 700;
        style.color = theme.accent;
        style.size = kind == Kind::heading1 ? 18 : kind == Kind::heading2 ? 16 : 14;
        break;
    case Kind::plain:
    case Kind::lineBreak:
        break;
    }
    return style;
}

bool isBlank(const AiMarkdownSegment& segment)
{
    return !segment.isCode && segment.text.trimmed().isEmpty();
}

} // namespace

InlineSpan AiMarkdownBlockModel::textSpan(const std::vector<AiMarkdownRun>& runs, const AiMarkdownTheme& theme)
{
    InlineSpan root;
    root.style = SpanStyle{.color = theme.text, .weight = 400, .size = 14, .height = 1.5, .family = theme.family};
    for (const AiMarkdownRun& run : runs)
        root.children.push_back(InlineSpan::textSpan(run.text, runStyle(run.kind, theme)));
    return root;
}

void AiMarkdownBlockModel::setContent(const QString& content)
{
    if (content == content_)
        return;
    content_ = content;
    // The rows are updated before contentChanged, so a handler reads rows that fit the new
    // content.
    update();
    Q_EMIT contentChanged();
}

void AiMarkdownBlockModel::setTextColor(const QColor& color)
{
    setTheme({color, theme_.accent, theme_.family});
}

void AiMarkdownBlockModel::setAccent(const QColor& color)
{
    setTheme({theme_.text, color, theme_.family});
}

void AiMarkdownBlockModel::setFamily(const QString& family)
{
    setTheme({theme_.text, theme_.accent, family});
}

void AiMarkdownBlockModel::setTheme(AiMarkdownTheme theme)
{
    if (theme == theme_)
        return;
    // update reads theme_ and skips rows whose segment is unchanged. The new theme must therefore
    // be stored and the old rows dropped first, or they would keep their former colours.
    theme_ = std::move(theme);
    beginResetModel();
    blocks_.clear();
    endResetModel();
    update();
    Q_EMIT themeChanged();
}

// Only text with visible characters is formatted; code and blank rows carry an empty RichText.
AiMarkdownBlockModel::Block AiMarkdownBlockModel::blockOf(AiMarkdownSegment segment) const
{
    widgets::RichText text;
    if (!segment.isCode && !isBlank(segment))
        text = widgets::RichText(std::make_shared<const InlineSpan>(textSpan(AiMarkdown::formatText(segment.text), theme_)));
    return {std::move(segment), std::move(text)};
}

void AiMarkdownBlockModel::update()
{
    std::vector<AiMarkdownSegment> segments = AiMarkdown::parseContent(content_);
    // Rows present both before and after are compared in place; the rest is removed or added at
    // the end. Going from 3 blocks to 5 segments keeps 3 and inserts rows 3 to 4, and from 5 to 3
    // removes rows 3 to 4.
    const int kept = int(std::min(segments.size(), blocks_.size()));
    for (int row = 0; row < kept; ++row) {
        if (blocks_[row].segment == segments[row])
            continue;
        blocks_[row] = blockOf(std::move(segments[row]));
        Q_EMIT dataChanged(index(row), index(row));
    }
    if (int(blocks_.size()) > kept) {
        beginRemoveRows({}, kept, int(blocks_.size()) - 1);
        blocks_.resize(kept);
        endRemoveRows();
    } else if (int(segments.size()) > kept) {
        beginInsertRows({}, kept, int(segments.size()) - 1);
        for (std::size_t row = kept; row < segments.size(); ++row)
            blocks_.push_back(blockOf(std::move(segments[row])));
        endInsertRows();
    }
}

int AiMarkdownBlockModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : int(blocks_.size());
}

QVariant AiMarkdownBlockModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(blocks_.size()))
        return {};
    const Block& block = blocks_[index.row()];
    switch (role) {
    case KindRole:
        return block.segment.isCode ? QStringLiteral("code") : isBlank(block.segment) ? QStringLiteral("blank")
                                                                                        : QStringLiteral("text");
    case TextRole:
        return QVariant::fromValue(block.text);
    case CodeRole:
        return block.segment.code;
    case LabelRole:
        return AiMarkdown::codeLabel(block.segment.language);
    default:
        return {};
    }
}

QHash<int, QByteArray> AiMarkdownBlockModel::roleNames() const
{
    return {{KindRole, "kind"}, {TextRole, "richText"}, {CodeRole, "code"}, {LabelRole, "label"}};
}

} // namespace tessaly::features::ai
