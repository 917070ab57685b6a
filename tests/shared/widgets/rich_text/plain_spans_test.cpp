/*
 * Checks how a plain message body becomes spans: links and mail addresses turn tappable, mentions
 * turn into pills and the rest stays text. Most cases go through build(), which runs
 * VeskaSpanBuilder with a light theme, and spanText, which writes the result as one string to
 * compare. Because the member index outlives a builder, tests that call build() more than once
 * have to mind which room id they pass. The remaining tests look at pill colours, fallback labels
 * and the index itself.
 */
#include "shared/widgets/rich_text/veska_span_builder.h"
#include "tests/shared/widgets/rich_text/span_text.h"

#include <gtest/gtest.h>

namespace {

using namespace tessaly::widgets;
using tessaly::testing::spanText;

// fromRgba reads the top byte as alpha, so FF makes the colour opaque.
const QColor kBody = QColor::fromRgba(0xFF0F172A);
const QColor kPrimary = QColor::fromRgba(0xFF0068FF);
const SpanTheme kLight{.dark = false, .primary = kPrimary, .link = kPrimary};

// Without an avatar the field stays unset and does not become an empty string. Names are read as
// UTF-8 because some carry Vietnamese letters.
Participant member(const char* id, const char* name, const char* avatar = nullptr)
{
    return {.userId = QString::fromUtf8(id), .displayName = QString::fromUtf8(name),
            .avatarUrl = avatar ? std::optional(QString::fromUtf8(avatar)) : std::nullopt};
}

// The members differ in what they can be found by: a name of two words, a staff code at the end of
// the name, a long first word for prefixes, a single word, and a name that is just the user id.
const Participants kRoom{
    member("@kilo:server", "Kilo Echo", "mxc://server/kilo"),
    member("@alphab:server", "Alpha Beta"),
    member("@an:server", "Nguyễn Văn An NV1234"),
    member("@long:server", "Abcdef Long"),
    member("@dave:server", "Dave"),
    member("@raw:server", "@raw:server"),
};

// Each test has its own room: the lookup index is shared per room.
QString roomOfThisTest()
{
    return QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// A default argument is evaluated at each call, so the room is named after the test running at
// that moment.
InlineSpans build(const QString& body, const Participants& participants = kRoom, const QString& room = roomOfThisTest())
{
    return VeskaSpanBuilder(room).buildSpans(kLight, kBody, participants, body);
}

// The expected spans are written in the notation of spanText.
struct Detection {
    const char* body;
    const char* spans;
};

class PlainSpans : public ::testing::TestWithParam<Detection> {};

TEST_P(PlainSpans, DetectsLinksAndMentions)
{
    EXPECT_EQ(spanText(build(QString::fromUtf8(GetParam().body))).toStdString(), GetParam().spans);
}

INSTANTIATE_TEST_SUITE_P(
    Links, PlainSpans,
    ::testing::Values(
        Detection{"mail kilo@example.org now", "mail <mailto:kilo@example.org|kilo@example.org> now"},
        Detection{"x@y is no address", "x@y is no address"},
        Detection{"see www.example.com. next", "see <https://www.example.com.|www.example.com.> next"},
        Detection{"at https://host/a?b=1 ok", "at <https://host/a?b=1|https://host/a?b=1> ok"},
        // The web link pattern ignores case; so does the scheme check.
        Detection{"HTTPS://Example.com/x", "<HTTPS://Example.com/x|HTTPS://Example.com/x>"},
        Detection{"ftp://host/file", "ftp://host/file"},
        Detection{"https://matrix.to/#/!room:server",
                  "<app:https://matrix.to/#/!room:server|https://matrix.to/#/!room:server>"},
        Detection{"https://matrix.to/#/@zed:server", "<user:@zed:server|https://matrix.to/#/@zed:server>"},
        Detection{"https://matrix.to/#/@kilo:server?via=server", "[Kilo Echo=@kilo:server]"},
        Detection{"https://matrix.to/#/%40kilo%3Aserver", "[Kilo Echo=@kilo:server]"},
        Detection{"https://matrix.to/#/%ZZkilo", "<app:https://matrix.to/#/%ZZkilo|https://matrix.to/#/%ZZkilo>"}));

// Kilo Echo is found even without an at sign and in lower case, but the single word Dave needs the
// sign. A prefix needs three letters: @abc finds Abcdef Long, @ab finds nobody. Two blanks inside
// a name match one. An id that belongs to no member stays text, and so does mail@kilo, where the
// at sign stands inside a word.
INSTANTIATE_TEST_SUITE_P(
    Mentions, PlainSpans,
    ::testing::Values(
        Detection{"ping @kilo:server.", "ping [Kilo Echo=@kilo:server]."},
        Detection{"(@kilo:server)", "([Kilo Echo=@kilo:server])"},
        Detection{"ping @stranger:server.", "ping @stranger:server."},
        Detection{"@raw:server hi", "[raw=@raw:server] hi"},
        Detection{"@all please", "[all] please"}, Detection{"@tất cả please", "[all] please"},
        Detection{"@here", "[here]"}, Detection{"hey @Everyone!", "hey [all]!"},
        Detection{"@Kilo Echo hello", "[Kilo Echo=@kilo:server] hello"},
        Detection{"@Kilo  Echo hello", "[Kilo Echo=@kilo:server] hello"},
        Detection{"hi Kilo Echo!", "hi [Kilo Echo=@kilo:server]!"},
        Detection{"hi kilo echo", "hi [Kilo Echo=@kilo:server]"},
        Detection{"Dave said", "Dave said"}, Detection{"@Dave said", "[Dave=@dave:server] said"},
        Detection{"@NV1234, xong", "[Nguyễn Văn An NV1234=@an:server], xong"},
        Detection{"@nv1234", "[Nguyễn Văn An NV1234=@an:server]"},
        Detection{"@abc", "[Abcdef Long=@long:server]"}, Detection{"@ab", "@ab"},
        Detection{"mail@kilo", "mail@kilo"}, Detection{"@12345", "@12345"},
        Detection{"@nobody here", "@nobody here"}));

TEST(PlainSpanNames, ALongerNameWinsOverAShorterOne)
{
    // Both names fit the start of the body. If the shorter one won, the text Gamma would be left
    // behind the wrong member's pill.
    const Participants both{member("@ab:server", "Alpha Beta"), member("@abg:server", "Alpha Beta Gamma")};
    EXPECT_EQ(spanText(build(QStringLiteral("@Alpha Beta Gamma hello"), both)),
              QStringLiteral("[Alpha Beta Gamma=@abg:server] hello"));
    const Participants shortOnly{member("@ab:server", "Alpha Beta")};
    // Its own room id keeps this lookup independent of the index made by the first call. With only
    // the shorter name known, the match ends after Beta and the rest stays text.
    EXPECT_EQ(spanText(build(QStringLiteral("@Alpha Beta Gamma hello"), shortOnly, QStringLiteral("other room"))),
              QStringLiteral("[Alpha Beta=@ab:server] Gamma hello"));
}

TEST(PlainSpanNames, AMemberWithoutAnIdIsShownAsUnknown)
{
    // Only the name is given, so the user id is unset and the pill carries a placeholder id.
    const Participants nameless{{.displayName = QStringLiteral("Mike Oscar")}};
    EXPECT_EQ(spanText(build(QStringLiteral("@Mike Oscar"), nameless)),
              QStringLiteral("[Mike Oscar=@unknown:unknown]"));
}

TEST(PlainSpanText, TextBetweenMatchesKeepsTheBodyColour)
{
    const InlineSpans spans = build(QStringLiteral("a www.x.org b"));
    // The body splits into the text before the link, the link, and the text after it. The
    // assertion guards the indexes used below.
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].style, SpanStyle{.color = kBody});
    EXPECT_EQ(spans[2].style, SpanStyle{.color = kBody});
    EXPECT_EQ(spans[1].style, (SpanStyle{.color = kPrimary, .weight = 500, .decoration = TextDecoration::underline}));
    EXPECT_EQ(spans[1].cursor, MouseCursor::click);
}

TEST(MentionPills, LeadWithAvatarAtSignOrMegaphone)
{
    const InlineSpans spans = build(QStringLiteral("@Kilo Echo @Alpha Beta @all"));
    // Both the dereference and std::get need a span that holds a pill. The blanks between the
    // mentions are spans of their own, so the pills sit at 0, 2 and 4.
    const auto pill = [&](std::size_t i) { return std::get<MentionPill>(*spans[i].embed); };
    EXPECT_EQ(pill(0).leading, MentionPill::Leading::avatar);
    EXPECT_EQ(pill(0).avatarUrl, QStringLiteral("mxc://server/kilo"));
    EXPECT_TRUE(pill(0).tappable());
    EXPECT_EQ(pill(2).leading, MentionPill::Leading::atSign);
    EXPECT_EQ(pill(4).leading, MentionPill::Leading::megaphone);
    // A mention of the whole room names no single user whose profile a tap could open.
    EXPECT_FALSE(pill(4).tappable());
}

// The colours are QRgb values with alpha in the top byte, so a row can state a translucent fill
// and an opaque border side by side.
struct PillColors {
    bool roomWide;
    bool dark;
    QRgb background;
    QRgb border;
    QRgb foreground;
};

class MentionPillColors : public ::testing::TestWithParam<PillColors> {};

TEST_P(MentionPillColors, FollowKindAndBrightness)
{
    const PillColors& c = GetParam();
    const SpanTheme theme{.dark = c.dark, .primary = kPrimary, .link = kPrimary};
    // The leading at signs and the trailing blank must go, which leaves Name as the label. A
    // mention of the whole room is passed without a user id.
    const MentionPill pill = buildMentionPill(std::nullopt, theme, c.roomWide, QStringLiteral("@@Name "),
                                              c.roomWide ? std::nullopt : std::optional(QStringLiteral("@n:s")));
    EXPECT_EQ(pill.label, QStringLiteral("Name"));
    EXPECT_EQ(pill.background.rgba(), c.background);
    EXPECT_EQ(pill.border.rgba(), c.border);
    EXPECT_EQ(pill.foreground.rgba(), c.foreground);
}

// Shares of opacity as alpha: 16 % is 41, 28 % 71, 60 % 153, 12 % 31, 40 % 102.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MentionPillColors,
    ::testing::Values(PillColors{true, false, qRgba(0xF5, 0x9E, 0x0B, 41), 0xFFFBBF24, 0xFFB45309},
                      PillColors{true, true, qRgba(0xF5, 0x9E, 0x0B, 71), qRgba(0xF5, 0x9E, 0x0B, 153), 0xFFFDE68A},
                      PillColors{false, false, qRgba(0x00, 0x68, 0xFF, 31), 0xFF93C5FD, 0xFF0068FF},
                      PillColors{false, true, qRgba(0x3B, 0x82, 0xF6, 71), qRgba(0x3B, 0x82, 0xF6, 102), 0xFF93C5FD}));

// Nothing is left of "@" or " " once signs and blanks are stripped, so the label depends on the
// kind of mention. The last case shows that an empty avatar address counts as no avatar.
TEST(MentionPills, AnEmptyNameFallsBackByKind)
{
    EXPECT_EQ(buildMentionPill(std::nullopt, kLight, true, QStringLiteral("@"), std::nullopt).label,
              QStringLiteral("all"));
    EXPECT_EQ(buildMentionPill(QString(), kLight, false, QStringLiteral(" "), QStringLiteral("@a:b")).label,
              QStringLiteral("Thành viên"));
    EXPECT_EQ(buildMentionPill(QString(), kLight, false, QStringLiteral("x"), QStringLiteral("@a:b")).leading,
              MentionPill::Leading::atSign);
}

TEST(ParticipantIndex, IsKeptWhileTheRoomKeepsItsMemberCount)
{
    // One fixed id for all calls, since the test is about what the room's index remembers between
    // builders.
    const QString room = QStringLiteral("!stable:server");
    EXPECT_EQ(spanText(build(QStringLiteral("@Kilo"), {member("@kilo:server", "Kilo Echo")}, room)),
              QStringLiteral("[Kilo Echo=@kilo:server]"));
    // Same number of members: the earlier index still answers.
    const Participants renamed{member("@lima:server", "Lima Echo")};
    EXPECT_EQ(spanText(build(QStringLiteral("@Lima"), renamed, room)), QStringLiteral("@Lima"));
    // The list passed here no longer contains Kilo Echo, yet the pill still shows that member.
    // Only the number of members is compared, and it is one both times.
    EXPECT_EQ(spanText(build(QStringLiteral("@Kilo"), renamed, room)), QStringLiteral("[Kilo Echo=@kilo:server]"));
    // One more member: the index is built anew.
    const Participants grown{member("@lima:server", "Lima Echo"), member("@mike:server", "Mike")};
    EXPECT_EQ(spanText(build(QStringLiteral("@Lima"), grown, room)), QStringLiteral("[Lima Echo=@lima:server]"));
    // Going from one member to two replaced the index, so the old name is gone as well.
    EXPECT_EQ(spanText(build(QStringLiteral("@Kilo"), grown, room)), QStringLiteral("@Kilo"));
}

// An empty user id means that the query must find nobody.
struct Lookup {
    const char* query;
    const char* userId;
};

class ParticipantLookup : public ::testing::TestWithParam<Lookup> {};

TEST_P(ParticipantLookup, FindsByNameIdStaffCodePrefixAndLocalpart)
{
    // This index is built directly from the list, so no room id and no sharing are involved. Two
    // members are both called Kilo Echo, which shows that the earlier one in the list wins.
    const ParticipantLookupIndex index({member("@kilo:server", "Kilo Echo"), member("@nv:server", "An NV77"),
                                        member("@kilo2:server", "Kilo Echo"), member("@12345:server", "Zulu"),
                                        member("@a=b:server", "Yankee"),
                                        member("@averyveryverylonglocalpart:server", "X-ray")});
    const auto found = index.find(QString::fromUtf8(GetParam().query));
    EXPECT_EQ(found ? found->userId->toStdString() : std::string(), GetParam().userId) << GetParam().query;
}

// In "hello nv77" the staff code is found at the end of a longer query. 12345, a=b and the very
// long name are the local parts of real members, yet they must find nobody: digits alone, an
// equals sign or too great a length rule a local part out. By contrast, kilo2 is found.
INSTANTIATE_TEST_SUITE_P(
    Queries, ParticipantLookup,
    ::testing::Values(Lookup{"kilo echo", "@kilo:server"}, Lookup{"@kilo2:server", "@kilo2:server"},
                      Lookup{"kilo2:server", "@kilo2:server"}, Lookup{"nv77", "@nv:server"},
                      Lookup{"hello nv77", "@nv:server"}, Lookup{"kil", "@kilo:server"},
                      Lookup{"kilo2", "@kilo2:server"}, Lookup{"12345", ""}, Lookup{"a=b", ""},
                      Lookup{"averyveryverylonglocalpart", ""}, Lookup{"zz", ""}));

} // namespace
