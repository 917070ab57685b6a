/*
 * Composes the Vietnamese texts a shared post turns into: for the user's wall, for a chat room and
 * for another application. The functions keep no state and build their result from the post and
 * their arguments alone. The room message and the announcement name the author through
 * authorName(), while the wall text follows a simpler rule of its own.
 */
#include "features/social/screens/share_post_texts.h"

#include "core/utils/display_name_sanitizer.h"
#include "core/veska/post_dto.h"

#include <QStringList>

namespace tessaly::features::social::share_post {

using namespace Qt::StringLiterals;

namespace {

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

} // namespace

QString authorName(const core::PostDto& post)
{
    const core::PostAuthorDto& author = post.author();
    // The dereference below relies on isRawOrInvalid() answering true for an absent name.
    if (!core::DisplayNameSanitizer::isRawOrInvalid(author.displayName()))
        return *author.displayName();
    return core::DisplayNameSanitizer::cleanMatrixId(author.matrixId(), u"Thành viên Orvex"_s);
}

QString wallPostText(const core::PostDto& post, const QString& note)
{
    // With a note the author is not named: note "Hay" and content "Chào" give "Hay", a blank line,
    // then Đã chia sẻ: "Chào".
    if (!note.isEmpty())
        return note + u"\n\nĐã chia sẻ: "_s + quoted(post.content());
    // Only an absent or empty display name falls back to the id, which is used here uncleaned.
    const std::optional<QString>& displayName = post.author().displayName();
    const QString name = displayName && !displayName->isEmpty() ? *displayName : post.author().matrixId();
    return u"Đã chia sẻ bài viết của "_s + name + u": "_s + quoted(post.content());
}

QString roomMessage(const core::PostDto& post, const QString& link)
{
    QStringList lines{u"📢 [Chia sẻ bài viết từ Nhật ký]"_s, u"👤 Tác giả: "_s + authorName(post),
                      u"📝 "_s + quoted(post.content()), u"🔗 "_s + link};
    // front() needs a non-empty list.
    if (!post.mediaUrls().isEmpty())
        lines << u"\U0001F5BC\uFE0F "_s + post.mediaUrls().front();
    return lines.join(u'\n');
}

QString announcement(const core::PostDto& post, const QString& link)
{
    return u"📢 Bài viết từ Tessaly@Orvex của "_s + authorName(post) + u":\n\n"_s + post.content()
           + u"\n\nXem bài viết tại: "_s + link;
}

} // namespace tessaly::features::social::share_post
