/*
 * Finds a name to show for a user from the member state, or from the user id when the state gives
 * none. computedDisplayName() tries the sources in turn, and friendReadableName() drops a result
 * that still looks like an id.
 */
#include "features/contacts/models/friend_names.h"

#include <QStringList>

namespace tessaly::features::contacts {
namespace {

using Json = nlohmann::ordered_json;

std::optional<QString> displayNameIn(const Json& content)
{
    if (!content.is_object())
        return std::nullopt;
    const auto name = content.find("displayname");
    // An empty name counts as missing so that the next source gets its turn. The type is checked
    // first because get() throws on a value that is not a string.
    if (name == content.end() || !name->is_string() || name->get<std::string>().empty())
        return std::nullopt;
    return QString::fromStdString(name->get<std::string>());
}

// "tran_van_an" reads as "Tran Van An".
QString wordsOfLocalpart(const QString& userId)
{
    QString localpart = userId.startsWith(u'@') ? userId.mid(1) : userId;
    localpart = localpart.section(u':', 0, 0).replace(u'_', u' ');
    QStringList words = localpart.split(u' ');
    for (QString& word : words) {
        // Two underscores in a row leave an empty word, which has no first character to change.
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    }
    return words.join(u' ').trimmed();
}

// The client's computed name: the member state's display name, for a member
// who is no longer joined the one before it, else the localpart in words.
QString computedDisplayName(const std::optional<platform::matrix::StoredEvent>& memberState, const QString& userId)
{
    if (memberState) {
        if (auto name = displayNameIn(memberState->content))
            return *name;
        const Json& content = memberState->content;
        // value() throws on anything but an object, hence the check before it. A missing
        // membership becomes null and counts as not joined.
        const bool joined = content.is_object() && content.value("membership", Json()) == "join";
        if (!joined && memberState->unsignedData.is_object()) {
            if (auto previous = displayNameIn(memberState->unsignedData.value("prev_content", Json())))
                return *previous;
        }
    }
    if (userId.isEmpty())
        return QStringLiteral("Unknown user");
    return wordsOfLocalpart(userId);
}

} // namespace

QString friendLocalpart(const QString& userId)
{
    return userId.section(u':', 0, 0).remove(u'@');
}

QString friendReadableName(const std::optional<platform::matrix::StoredEvent>& memberState, const QString& userId)
{
    const QString name = computedDisplayName(memberState, userId);
    // For "@an=2fb:srv" without a member state the computed name is "An=2fb"; its "=" sends it to
    // the plain localpart, "an=2fb".
    if (!name.isEmpty() && !name.startsWith(u'@') && !name.contains(u'='))
        return name;
    return friendLocalpart(userId);
}

} // namespace tessaly::features::contacts
