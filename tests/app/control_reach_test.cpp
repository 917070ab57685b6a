/*
 * Checks that the routes of the app can be reached from its controls by reading the sources as
 * text. locationTemplates rebuilds the paths written in string literals, opens compares them with
 * a route's pattern, and screenOf gives the screen name for routes whose screen is shown by name.
 * A route that nothing reaches must be listed in kNotOpenedByControls, and a listed route that is
 * reached fails too, so the list can't go stale. A second test feeds the scan short samples.
 */
#include "app/router_provider.h"
#include "app/routes/app_routes.h"
#include "app/routes/route_pages.h"
#include "platform/router/router.h"
#include "tests/app/app_sources.h"
#include "tests/app/fake_session.h"
#include "tests/support/source_text.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using tessaly::platform::router::Route;

// The routes that no control of the desktop app opens, by design, and why.
const QHash<QString, QString> kNotOpenedByControls{
    {u"/security/e2ee-setup"_s, u"link form of \"/e2ee-setup\""_s},
    {u"/security/recovery-key-setup"_s, u"link form of \"/recovery-key-setup\""_s},
    {u"/security/recovery-key-restore"_s, u"link form of \"/recovery-key-restore\""_s},
    {u"/security/recovery-key-display"_s, u"the key setup shows the new key itself; link form only"_s},
    {u"/security/verify-qr"_s, u"the QR step of a running verification, which shows it itself; link form only"_s},
    {u"/security/cross-signing"_s, u"the encryption setup bootstraps cross-signing itself; link form only"_s},
    {u"/profile/settings/bootstrap-cross-signing"_s, u"link form of \"/security/cross-signing\""_s},
    {u"/chat/:chatId/pinned"_s, u"link form of \"/chats/:chatId/pinned\""_s},
    {u"/chat/:chatId/voice-message"_s, u"the composer records voice messages in place; link form only"_s},
    {u"/voice-message"_s, u"sends old links on to the chats"_s},
    {u"/chat/:chatId/recalled"_s, u"static sample page"_s},
    {u"/groups/:groupId"_s, u"the room info pane shows a group beside its room; link form only"_s},
    {u"/group/:groupId/manage"_s, u"static sample page"_s},
    {u"/group/:groupId/poll"_s, u"static sample page"_s},
    {u"/group/:groupId/media"_s, u"static sample page"_s},
    {u"/media-picker"_s, u"static sample page; the composer picks files with the file dialog"_s},
    {u"/share-location"_s, u"the composer's attachment menu shows the screen in place; link form only"_s},
    {u"/calls/active"_s, u"static sample layout of a call; real calls open from the call flow"_s},
    {u"/contact-detail/:id"_s, u"the contacts screen shows a contact beside its list; link form only"_s},
    {u"/link-preview"_s, u"shows the address a link hands it in its query"_s},
    {u"/create-post"_s, u"the feed's composer opens the screen as a dialog in place; link form only"_s},
    {u"/post/:postId/comments"_s, u"a post's comments open in the sheet over the post; link form only"_s},
    {u"/post/:postId/share"_s, u"a post's share sheet opens over the post; link form only"_s},
    {u"/post/:postId/edit"_s, u"a post's edit dialog shows the screen in place; link form only"_s},
    {u"/post/:postId/delete"_s, u"the post's menu deletes after its own confirmation; link form only"_s},
    {u"/post-privacy"_s, u"the composer's visibility control chooses in place; link form only"_s},
    {u"/create-survey"_s, u"the composer's poll builder opens in place; link form only"_s},
    {u"/create-event"_s, u"the composer's event builder opens in place; link form only"_s},
    {u"/notifications/post/:postId"_s, u"the notifications list opens the post itself; link form only"_s},
    {u"/notifications/system"_s, u"static sample list"_s},
    {u"/ai/cloud"_s, u"link form of \"/ai/hub\""_s},
    {u"/ai/customize"_s, u"sends old links on to \"/ai/config\""_s},
};

// Views shown only below the desktop width.
const QStringList kNarrowOnlyViews{u"features/home/room_list/ChatListScreen.qml"_s,
                                   u"features/home/navigation/VeskaBottomNav.qml"_s};

// For "ab" with its opening quote at 3, text is ab, start is 3 and end is 7, so the source between
// two literals runs from one's end to the next one's start.
struct Literal {
    QString text;
    qsizetype start; // the opening quote
    qsizetype end;   // after the closing quote
};

// Expects source without comments, since an apostrophe in a comment would count as an opening
// quote. After a literal, i is set to its closing quote and the loop steps past it, so that quote
// can't open another one.
QList<Literal> literalsOf(const QString& source)
{
    QList<Literal> literals;
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source[i] == u'"' || source[i] == u'\'' || source[i] == u'`') {
            const qsizetype end = tessaly::testing::literalEnd(source, i);
            literals << Literal{source.mid(i + 1, end - i - 1), i, end + 1};
            i = end;
        }
    }
    return literals;
}

// Whether `expression` holds a comma outside brackets: it then spans arguments.
bool spansArguments(QStringView expression)
{
    // "f(a, b)" gives false because its comma sits at depth 1, while "x, y" gives true. A closing
    // bracket without its opening one takes the depth below zero, and a comma after it still
    // counts as outside.
    int depth = 0;
    for (const QChar c : expression) {
        if (c == u'(' || c == u'[')
            ++depth;
        else if (c == u')' || c == u']')
            --depth;
        else if (c == u',' && depth <= 0)
            return true;
    }
    return false;
}

// The locations written in a source as templates: the literals of one
// concatenation joined, with "{}" for each value between them and for "%1"
// placeholders ("/user/" + id + "/x" is "/user/{}/x"). A room's location
// helper stands for the room route's prefix.
QStringList locationTemplates(QString source)
{
    static const QRegularExpression roomPath(uR"((?:AppRouter\.roomPath|core::roomRoutePath|roomRoutePath)\([^()]*\))"_s);
    // Done before the literals are collected, so that the inserted text is found as a literal
    // itself: AppRouter.roomPath(host.roomId) + "/pinned" becomes "/chats/{}" + "/pinned" and is
    // joined below. The pattern takes only calls with no brackets among their arguments.
    source.replace(roomPath, u"\"/chats/{}\""_s);
    // Around a literal: C++ string wrappers and suffixes.
    static const QRegularExpression wrapperBefore(uR"((?:QStringLiteral\(|QLatin1String\(|u8|u)\s*$)"_s);
    // Takes off what closes a literal, such as _s or the bracket of QStringLiteral(, so that the
    // gap begins with the operator that follows. Without this the plus in u"/a/"_s + id would not
    // be seen as a joint.
    static const QRegularExpression wrapperAfter(uR"(^(?:_s|_L1)?\)?)"_s);
    static const QRegularExpression placeholder(uR"(%\d)"_s);
    const QList<Literal> literals = literalsOf(source);
    QStringList templates;
    QString chain;
    for (qsizetype i = 0; i < literals.size(); ++i) {
        chain += literals[i].text;
        // After the last literal the gap runs to the end of the source, so a value added behind it
        // is still noticed.
        const qsizetype next = i + 1 < literals.size() ? literals[i + 1].start : source.size();
        QString gap = source.mid(literals[i].end, next - literals[i].end);
        gap.remove(wrapperAfter).remove(wrapperBefore);
        const QString joint = gap.trimmed();
        // Two literals with nothing but a plus between them: "/settings/" + "general" grows into
        // one chain. Catching the lone plus here also means that a joint further down has at least
        // two characters, enough to cut one from each end.
        if (joint == u"+"_s)
            continue;
        if (joint.startsWith(u'+')) {
            chain += u"{}"_s;
            // "a" + value + "b": one value between two literals of the same concatenation.
            const QStringView value = QStringView(joint).sliced(1).chopped(joint.endsWith(u'+') ? 1 : 0);
            // The chain goes on only if the gap is one value between two pluses. In "/a" + x, y +
            // "/b" the comma shows that a new argument has begun, so the chain ends as "/a{}" and
            // "/b" starts afresh. A semicolon or a brace ends it in the same way.
            if (joint.endsWith(u'+') && !spansArguments(value) && !value.contains(u';') && !value.contains(u'{')
                && !value.contains(u'}'))
                continue;
        }
        // Only chains that start with a slash are locations. Query and fragment don't choose a
        // route, so "/recovery-key-restore?tab=devices" is kept as "/recovery-key-restore".
        if (chain.startsWith(u'/'))
            templates << chain.replace(placeholder, u"{}"_s).section(u'?', 0, 0).section(u'#', 0, 0);
        // Cleared for other text as well, or a title would become the front of the next path.
        chain.clear();
    }
    return templates;
}

// Whether a written location opens the route: the same segments, any value for a parameter.
bool opens(const QString& location, const QString& routePath)
{
    // The leading slash gives both lists an empty first segment, so "/post/{}/media" has four
    // segments and matches "/post/:postId/media".
    const QStringList given = location.split(u'/');
    const QStringList wanted = routePath.split(u'/');
    if (given.size() != wanted.size())
        return false;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        // A parameter takes any segment that isn't empty, "{}" included. A fixed segment must be
        // equal, so a "{}" never stands for one.
        if (wanted[i].startsWith(u':') ? given[i].isEmpty() : given[i] != wanted[i])
            return false;
    }
    return true;
}

class ControlReachTest : public ::testing::Test {
  protected:
    // The screen a route shows, built or not yet.
    QString screenOf(const Route& route)
    {
        // Fills in the parameters to get a location that can be resolved: "/post/:postId/share"
        // becomes "/post/value/share".
        QString location = route.path;
        location.replace(QRegularExpression(u":\\w+"_s), u"value"_s);
        const auto state = router_.resolve(location, {});
        const auto page = router_.build(state, {{400, 800}});
        // The screen's name is the last part of its address without the final four characters, so
        // "a/Friends.qml" gives "Friends".
        if (page.view == tessaly::app::routes::kRailScreenView)
            return page.properties.value(u"screenUrl"_s).toString().section(u'/', -1).chopped(4);
        if (page.view == tessaly::app::routes::kScreenUnavailableView)
            return page.properties.value(u"screen"_s).toString();
        return page.view.section(u'/', -1);
    }

    // Must be declared before router_, whose configuration is built from this session's sources
    // and state.
    tessaly::testing::FakeSession session_;
    tessaly::platform::router::Router router_{tessaly::app::appRouterConfig(session_.sources(), &session_.state)};
};

// A route is opened by a control when a location written in the app's views
// or controllers leads to it, when a named push uses its name, or when the
// desktop frame shows its screen by name in one of its sections.
TEST_F(ControlReachTest, EveryUserFacingRouteIsOpenedByAControlOfTheDesktopApp)
{
    // The raw string has its own delimiter because the pattern contains a bracket followed by a
    // quote, which would end a plain one early.
    static const QRegularExpression namedPush(uR"re(pushNamed\(\s*"([^"]+)")re"_s);
    QStringList locations;
    QSet<QString> pushedNames;
    QSet<QString> screensShownByName;
    for (const tessaly::testing::SourceFile& file : tessaly::testing::appSources()) {
        // Paths written under app/routes/ don't count as controls, or the route table could vouch
        // for itself.
        if (file.path.startsWith(u"app/routes/"_s) || kNarrowOnlyViews.contains(file.path))
            continue;
        locations << locationTemplates(file.text);
        for (auto found = namedPush.globalMatch(file.text); found.hasNext();)
            pushedNames.insert(found.next().captured(1));
        // Every literal of a file that calls builtScreenUrl is taken as a possible screen name,
        // wherever in the file it stands.
        if (file.text.contains(u"builtScreenUrl("_s))
            for (const Literal& literal : literalsOf(file.text))
                screensShownByName.insert(literal.text);
    }
    // Stops at a scan that found nothing, which would otherwise report nearly every route as
    // unreached.
    ASSERT_FALSE(locations.isEmpty());

    const auto routes = tessaly::app::routes::appRoutes();
    QStringList unreached;
    QStringList listedButReached;
    QSet<QString> tablePaths;
    for (const Route& route : routes) {
        tablePaths.insert(route.path);
        // screenOf resolves and builds the route's page, so it comes last and runs only for a
        // route that has a builder and wasn't reached by location or by name.
        const bool reached =
            std::any_of(locations.cbegin(), locations.cend(),
                        [&](const QString& location) { return opens(location, route.path); })
            || (!route.name.isEmpty() && pushedNames.contains(route.name))
            || (route.builder && screensShownByName.contains(screenOf(route)));
        if (kNotOpenedByControls.contains(route.path)) {
            if (reached)
                listedButReached << route.path;
        } else if (!reached) {
            unreached << route.path;
        }
    }
    EXPECT_TRUE(unreached.isEmpty()) << "no control opens: " << unreached.join(u", "_s).toStdString();
    EXPECT_TRUE(listedButReached.isEmpty())
        << "listed as opened by no control, yet opened: " << listedButReached.join(u", "_s).toStdString();
    // Catches an entry left behind when its route is renamed or removed, which the loop over the
    // routes can't see.
    for (auto it = kNotOpenedByControls.cbegin(); it != kNotOpenedByControls.cend(); ++it)
        EXPECT_TRUE(tablePaths.contains(it.key())) << "not in the route table: " << it.key().toStdString();
}

// The scan itself: the forms in which the app writes a location.
TEST(ControlReachScanTest, ReadsLocationsAsTheAppWritesThem)
{
    struct Case {
        const char* source;
        QStringList templates;
    };
    const Case cases[] = {
        {R"(onClicked: AppRouter.push("/friends") // "/not-this")", {u"/friends"_s}},
        {R"(AppRouter.push("/post/" + encodeURIComponent(card.postId) + "/media", index))", {u"/post/{}/media"_s}},
        {R"(AppRouter.push("/user/" + encodeURIComponent(id)))", {u"/user/{}"_s}},
        {R"(AppRouter.push(AppRouter.roomPath(host.roomId) + "/pinned"))", {u"/chats/{}/pinned"_s}},
        {R"(return QStringLiteral("/post/%1/likes").arg(id);)", {u"/post/{}/likes"_s}},
        {R"(.route = u"/social-profile/"_s + routeComponent(sender),)", {u"/social-profile/{}"_s}},
        {R"(push("/recovery-key-restore?tab=devices"); f("/a" + x, "/b"))", {u"/recovery-key-restore"_s, u"/a{}"_s, u"/b"_s}},
        {R"(title: "Tên"; /* "/in-a-comment" */ path: "/settings/" + "general")", {u"/settings/general"_s}},
    };
    // The samples pass through withoutComments first, as appSources does with real files. That is
    // why "/not-this" and "/in-a-comment" are missing from the expected lists.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(locationTemplates(tessaly::testing::withoutComments(QString::fromUtf8(c.source))), c.templates);
    }
    EXPECT_TRUE(opens(u"/post/{}/media"_s, u"/post/:postId/media"_s));
    // Fails on the number of segments, three against four. The next one has the right number and
    // fails on the last segment.
    EXPECT_FALSE(opens(u"/post/{}"_s, u"/post/:postId/media"_s));
    EXPECT_FALSE(opens(u"/post/{}/likes"_s, u"/post/:postId/media"_s));
}

} // namespace
