#include "features/contacts/models/friend_greeting.h"

#include "core/matrix/matrix_account_session.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/matrix/room.h"

#include <QStringList>

namespace tessaly::features::contacts {

using namespace Qt::StringLiterals;

namespace {

QString displayNameIn(const nlohmann::ordered_json& content)
{
    if (!content.is_object())
        return {};
    const auto name = content.find("displayname");
    return name != content.end() && name->is_string() ? QString::fromStdString(name->get<std::string>()) : QString();
}

QString wordsCapitalised(const QString& localpart)
{
    QStringList words = QString(localpart).replace(u'_', u' ').split(u' ');
    for (QString& word : words)
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    return words.join(u' ').trimmed();
}

} // namespace

QString directConnectTarget(const QString& typed, const QString& serverName)
{
    const QString text = typed.trimmed();
    if (text.startsWith(u'@') && text.contains(u':'))
        return text;
    return u'@' + QString(text).remove(u'@') + u':' + serverName;
}

QString computedMemberName(const platform::matrix::Room& room, const QString& userId)
{
    if (userId.isEmpty())
        return u"Unknown user"_s;
    QString name;
    if (const auto state = room.memberState(userId.toStdString())) {
        name = displayNameIn(state->content);
        const auto membership = state->content.is_object() ? state->content.value("membership", std::string()) : "";
        // Someone who left or is only invited keeps the name he joined with.
        if (name.isEmpty() && membership != "join" && state->unsignedData.is_object()) {
            const auto previous = state->unsignedData.find("prev_content");
            if (previous != state->unsignedData.end())
                name = displayNameIn(*previous);
        }
    }
    return name.isEmpty() ? wordsCapitalised(core::MatrixAccountSession::localpart(userId)) : name;
}

FriendGreeting FriendGreeting::between(const std::optional<QString>& ownMemberName, const QString& ownUserId,
                                       const std::optional<QString>& otherDisplayName, const QString& otherUserId)
{
    using core::DisplayNameSanitizer;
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
