#pragma once

#include "core/social/records/post_comment.h"
#include "core/veska/post_dto.h"

#include <QColor>
#include <QDateTime>
#include <QVariantMap>

#include <optional>

namespace tessaly::features::social {

class CommentPeople;

// The colours the comment's text is drawn in.
struct CommentTextColors {
    QColor body;
    QColor mention;
};

// Everything a comment row draws of one comment, for its view to bind to: the author's name and
// picture, the text as spans or as large emoji, the image, the pill, the reaction control and the marks.
QVariantMap commentRowData(CommentPeople& people, const core::PostComment& comment,
                           const std::optional<core::PostDto>& post, const QString& me, bool isReply,
                           const CommentTextColors& colors, const QDateTime& now = QDateTime::currentDateTime());

// The lines a long comment is cut to behind "Xem thêm", as a long message body is; 0 when it shows whole.
int commentCollapsedLines(const QString& content);

// The relative time of a comment in Vietnamese.
QString commentTimeText(const core::PostComment& comment, const QDateTime& now);

} // namespace tessaly::features::social
