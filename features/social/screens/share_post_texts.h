#pragma once

#include <QString>

namespace tessaly::core {
class PostDto;
}

namespace tessaly::features::social::share_post {

// The author as the room message and the announcement name them: the display
// name unless it is a raw id or a placeholder, else the cleaned id, else
// "Thành viên Orvex".
QString authorName(const core::PostDto& post);

// The text of the post shared to the user's own wall, with the note when one is given.
QString wallPostText(const core::PostDto& post, const QString& note);

// The four lines of the room message, and a fifth naming the first picture when the post has media.
QString roomMessage(const core::PostDto& post, const QString& link);

// The ready-made announcement for another application.
QString announcement(const core::PostDto& post, const QString& link);

} // namespace tessaly::features::social::share_post
