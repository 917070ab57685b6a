/*
 * Builds the user id a typed text stands for and the texts around a friend request. between()
 * settles both names once, and text() and sentText() insert them unchanged.
 */
#include "features/contacts/models/friend_greeting.h"

#include "core/utils/display_name_sanitizer.h"

namespace tessaly::features::contacts {

using namespace Qt::StringLiterals;

QString directConnectTarget(const QString& typed, const QString& serverName)
{
    const QString text = typed.trimmed();
    if (text.startsWith(u'@') && text.contains(u':'))
        return text;
    // On server "srv", both "an" and "@an" become "@an:srv". The copy is needed because remove()
    // edits the string in place.
    return u'@' + QString(text).remove(u'@') + u':' + serverName;
}

FriendGreeting FriendGreeting::between(const std::optional<QString>& ownMemberName, const QString& ownUserId,
                                       const std::optional<QString>& otherDisplayName, const QString& otherUserId)
{
    using core::DisplayNameSanitizer;
    // A name is dereferenced only after isRawOrInvalid() has turned it down as raw or invalid, so
    // that check must return true for a missing name.
    return {.ownName = DisplayNameSanitizer::isRawOrInvalid(ownMemberName)
                           ? DisplayNameSanitizer::cleanMatrixId(ownUserId, u"mình"_s)
                           : *ownMemberName,
            .otherName = DisplayNameSanitizer::isRawOrInvalid(otherDisplayName)
                             ? DisplayNameSanitizer::cleanMatrixId(otherUserId)
                             : *otherDisplayName};
}

QString FriendGreeting::text() const
{
    return u"👋 Xin chào "_s + otherName + u"! Mình là "_s + ownName + u", rất vui được kết nối cùng bạn trên Tessaly."_s;
}

QString FriendGreeting::sentText() const
{
    return u"✅ Đã gửi lời chào & kết nối với "_s + otherName + u"!"_s;
}

} // namespace tessaly::features::contacts
