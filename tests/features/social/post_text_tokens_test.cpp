#include "features/social/widgets/post_text_tokens.h"

#include <QHash>
#include <gtest/gtest.h>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using TokenKind = PostTextToken::Kind;

// Names of the tagged users and the colleagues the device knows, as the test sets them.
struct FakeDirectory {
    QHash<QString, QString> names;
    QHash<QString, QString> colleagues; // search key to user id
    mutable QStringList colleagueQueries;

    MentionDirectory directory() const
    {
        return {.displayName = [this](const QString& id) { return names.value(id, id.mid(1, id.indexOf(u':') - 1)); },
                .firstColleague = [this](const QString& key) -> std::optional<QString> {
                    colleagueQueries << key;
                    return colleagues.contains(key) ? std::optional(colleagues.value(key)) : std::nullopt;
                }};
    }
};

PostTextToken plain(const QString& text) { return {.text = text}; }
PostTextToken tag(const QString& text) { return {.kind = TokenKind::hashtag, .text = text}; }
PostTextToken mention(const QString& text, std::optional<QString> userId)
{
    return {.kind = TokenKind::mention, .text = text, .userId = std::move(userId)};
}

TEST(PostTextTokensTest, SplitsMentionsAndHashtagsAsTheyResolve)
{
    FakeDirectory people;
    people.names = {{u"@an:hs"_s, u"Nguyễn Văn An"_s}, {u"@binh:hs"_s, u"Trần Bình"_s}, {u"@binh2:hs"_s, u"Trần"_s}};
    people.colleagues = {{u"chi"_s, u"@chi:hs"_s}};
    const QStringList tagged{u"@an:hs"_s, u"@binh:hs"_s, u"@binh2:hs"_s};
    struct Case {
        QString text;
        std::vector<PostTextToken> expected;
    };
    const std::vector<Case> cases = {
        // Three words equal to a tagged user's name, ignoring case: one mention.
        {u"Chào @nguyễn văn AN nhé"_s, {plain(u"Chào "_s), mention(u"@nguyễn văn AN"_s, u"@an:hs"_s), plain(u" nhé"_s)}},
        // The first tagged user whose name starts with the word wins over a later exact match.
        {u"@Trần"_s, {mention(u"@Trần"_s, u"@binh:hs"_s)}},
        // Cut to the first word; the words after it stay plain.
        {u"@Chi xin chào mọi người"_s, {mention(u"@Chi"_s, u"@chi:hs"_s), plain(u" xin chào mọi người"_s)}},
        // A hashtag right after a mention is its own token.
        {u"@Chi#team"_s, {mention(u"@Chi"_s, u"@chi:hs"_s), tag(u"#team"_s)}},
        // A full id is taken as written, ahead of the name alternative.
        {u"hi @zed.x=1:other.org!"_s, {plain(u"hi "_s), mention(u"@zed.x=1:other.org"_s, u"@zed.x=1:other.org"_s),
                                       plain(u"!"_s)}},
        // Unresolved: still a mention, without a user.
        {u"@Ai đó"_s, {mention(u"@Ai"_s, std::nullopt), plain(u" đó"_s)}},
        // Words joined only by a line break are not cut.
        {u"@Ai\nđó"_s, {mention(u"@Ai\nđó"_s, std::nullopt)}},
        {u"@ alone @"_s, {plain(u"@ alone @"_s)}},
        {u"#Việt_Nam2024 và #"_s, {tag(u"#Việt_Nam2024"_s), plain(u" và #"_s)}},
        {u"không có gì"_s, {plain(u"không có gì"_s)}},
        {QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(postTextTokens(c.text, tagged, people.directory()), c.expected) << c.text.toStdString();
}

TEST(PostTextTokensTest, ResolvesTaggedUsersBeforeColleagues)
{
    FakeDirectory people;
    people.names = {{u"@lan:hs"_s, u"Lan Phạm"_s}};
    people.colleagues = {{u"lan"_s, u"@lan.other:hs"_s}, {u"minh"_s, u"@minh:hs"_s}};
    const QStringList tagged{u"@lan:hs"_s};
    const MentionDirectory directory = people.directory();
    struct Case {
        QString mention;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {u"@lan"_s, u"@lan:hs"_s},
        // The id itself holds the key.
        {u"@lan:"_s, u"@lan:"_s},
        {u"@Minh"_s, u"@minh:hs"_s},
        {u"@nobody"_s, std::nullopt},
        {u"@"_s, std::nullopt},
        {u"@   "_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveMentionedUserId(c.mention, tagged, directory), c.expected) << c.mention.toStdString();
    // Colleagues are searched by the lower-cased key without the at sign.
    EXPECT_TRUE(people.colleagueQueries.contains(u"minh"_s));
    EXPECT_FALSE(people.colleagueQueries.contains(u"lan"_s));
}

} // namespace
} // namespace tessaly::features::social
