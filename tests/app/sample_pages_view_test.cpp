// The fixed sample pages reached only through their routes: link preview,
// picture viewer and share choice, global search, system notices.
#include "tests/app/router_view_fixture.h"
#include "tests/core/run_until.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::testing {
namespace {

using namespace Qt::StringLiterals;

// Items are looked up below the current page only, so the same call finds nothing of the pages
// underneath, and a pointer taken before a navigation belongs to the earlier page.
class SamplePagesViewTest : public RouterViewTest {
protected:
    // Pushes the location and waits for its screen, which the engine loads with its module.
    QQuickItem* open(const QString& location, const QString& screen)
    {
        // The result of the wait is not used: the check after it reports which page was reached
        // instead, and the null return lets the caller's ASSERT_NE stop the test. The page is
        // tested for null each time, as there may be none during a change.
        evaluate(u"AppRouter.push('%1')"_s.arg(location));
        runUntil([&] { return page() && page()->objectName() == screen; });
        EXPECT_EQ(page() ? page()->objectName() : QString(), screen) << location.toStdString();
        return page() && page()->objectName() == screen ? page() : nullptr;
    }
    QQuickItem* item(const QString& name) const { return findItem(page(), name); }
    QString text(const QString& name) const
    {
        QQuickItem* found = item(name);
        // A missing item gives a marker with its name, so a comparison fails readably instead of
        // crashing on a null pointer.
        return found ? found->property("text").toString() : u"<missing %1>"_s.arg(name);
    }
    static void click(QObject* button)
    {
        // ASSERT needs a function returning void and leaves only this helper; the caller's test
        // goes on.
        ASSERT_NE(button, nullptr);
        QMetaObject::invokeMethod(button, "clicked");
    }
    // A real press and release at the item's centre, for what follows the pointer.
    void tap(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        // The click is sent to the window, so the centre is taken from item to scene coordinates
        // first.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centre.toPoint());
    }
};

TEST_F(SamplePagesViewTest, TheLinkPreviewShowsTheGivenAddressUnchangedOrTheSampleArticle)
{
    // In the second case the inner "&" is written %26, which keeps "b" part of the url value
    // instead of a second query parameter, and %C4%91 is the UTF-8 form of "đ". The shown address
    // has to be decoded exactly once.
    const struct {
        const char* location;
        QString shown;
    } cases[] = {
        {"/link-preview", u"https://tin-tuc.orvex.example/article/12345"_s},
        {"/link-preview?url=https%3A%2F%2Fa.example%2Fx%3Fq%3D1%26b%3D%C4%91", u"https://a.example/x?q=1&b=đ"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        ASSERT_NE(open(QString::fromUtf8(c.location), u"linkPreviewScreen"_s), nullptr);
        EXPECT_EQ(text(u"linkPreviewUrl"_s), c.shown);
        EXPECT_EQ(text(u"appBarTitle"_s), u"Xem trước liên kết"_s);
        // The sample picture is bundled: it loads with no network at all.
        EXPECT_TRUE(runUntil([&] { return item(u"linkPreviewPicture"_s)->property("status").toInt() == 1; }));
        evaluate(u"AppRouter.pop()"_s);
        // The next case pushes again, so it waits until only the home page is left.
        ASSERT_TRUE(runUntil([&] { return depth() == 1; }));
    }
}

TEST_F(SamplePagesViewTest, TheViewerOpensTheSharePageWhoseSendClosesOnlyItself)
{
    ASSERT_NE(open(u"/media/view"_s, u"mediaViewerScreen"_s), nullptr);
    EXPECT_EQ(item(u"mediaViewerPicture"_s)->property("transitionTag").toString(), u"media_hero"_s);
    // Status 1 is Image.Ready in Qt Quick; the spinner is checked only after it is reached.
    EXPECT_TRUE(runUntil([&] { return item(u"mediaViewerPicture"_s)->property("status").toInt() == 1; }));
    EXPECT_FALSE(item(u"mediaViewerSpinner"_s)->isVisible()) << "the spinner stands in only while loading";
    click(item(u"mediaViewerShare"_s));
    // Home, viewer and share page make three. The page name is waited for together with the depth,
    // since the lookups below need the share page to be current.
    ASSERT_TRUE(runUntil([&] { return depth() == 3 && page()->objectName() == u"mediaShareScreen"_s; }));

    QQuickItem* send = item(u"mediaShareSend"_s);
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(text(u"mediaShareSendLabel"_s), u"Gửi (0)"_s);
    EXPECT_FALSE(send->isEnabled());
    // Row numbers start at 0 and the names at 1, so row 9 is "Friend 10".
    EXPECT_EQ(text(u"mediaShareName_0"_s), u"Friend 1"_s);
    EXPECT_EQ(text(u"mediaShareName_9"_s), u"Friend 10"_s);

    // Picking and unpicking one row brings the count back to nothing.
    click(item(u"mediaShareRow_3"_s));
    EXPECT_EQ(text(u"mediaShareSendLabel"_s), u"Gửi (1)"_s);
    EXPECT_TRUE(item(u"mediaShareCheck_3"_s)->isVisible());
    EXPECT_EQ(item(u"mediaShareName_3"_s)->property("font").value<QFont>().weight(), QFont::Bold);
    click(item(u"mediaShareRow_3"_s));
    EXPECT_EQ(text(u"mediaShareSendLabel"_s), u"Gửi (0)"_s);
    EXPECT_FALSE(send->isEnabled());
    EXPECT_FALSE(item(u"mediaShareCheck_3"_s)->isVisible());

    // Picks the first and last of the rows checked above, giving a count of 2 and enabling the
    // button again.
    click(item(u"mediaShareRow_0"_s));
    click(item(u"mediaShareRow_9"_s));
    EXPECT_EQ(text(u"mediaShareSendLabel"_s), u"Gửi (2)"_s);
    EXPECT_TRUE(send->isEnabled());
    click(send);
    // Sending takes the depth from 3 to 2, so the viewer beneath stays open.
    ASSERT_TRUE(runUntil([&] { return depth() == 2; }));
    EXPECT_EQ(page()->objectName(), u"mediaViewerScreen"_s);
}

TEST_F(SamplePagesViewTest, TheGlobalSearchKeepsItsPlaceholdersAndItsTextAcrossTheFilterPage)
{
    ASSERT_NE(open(u"/global-search"_s, u"globalSearchScreen"_s), nullptr);
    QQuickItem* field = item(u"globalSearchField"_s);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(runUntil([&] { return field->hasActiveFocus(); })) << "the field is focused as the page opens";

    const QStringList labels{u"Tất cả"_s, u"Mọi người"_s, u"Nhóm"_s, u"Bài viết"_s, u"Media"_s};
    const QStringList placeholders{u"Kết quả tìm kiếm tất cả"_s, u"Kết quả tìm kiếm mọi người"_s,
                                   u"Kết quả tìm kiếm nhóm"_s, u"Kết quả tìm kiếm bài viết"_s,
                                   u"Kết quả tìm kiếm media"_s};
    QQuickItem* pages = item(u"globalSearchPages"_s);
    for (qsizetype tab = 0; tab < labels.size(); ++tab)
        EXPECT_EQ(item(u"globalSearchTab_%1"_s.arg(tab))->property("contentItem").value<QQuickItem*>()->property("text"),
                  labels.at(tab));
    EXPECT_EQ(pages->property("currentIndex").toInt(), 0);

    // Sets the text without typing. It then has to survive Return, the change of tab and the
    // filter page.
    field->setProperty("text", u"Nguyễn"_s);
    view_.sendKey(Qt::Key_Return);
    // A real click is used here; index 3 is the fourth label, "Bài viết".
    tap(item(u"globalSearchTab_3"_s));
    EXPECT_EQ(pages->property("currentIndex").toInt(), 3);
    // All five placeholders are found while only the fourth page is current, so the other pages
    // have to exist too.
    for (qsizetype tab = 0; tab < placeholders.size(); ++tab)
        EXPECT_EQ(text(u"globalSearchPlaceholder_%1"_s.arg(tab)), placeholders.at(tab));

    click(item(u"globalSearchFilter"_s));
    ASSERT_TRUE(runUntil([&] { return depth() == 3; }));
    EXPECT_EQ(page()->objectName(), u"filterScreen"_s);
    evaluate(u"AppRouter.pop()"_s);
    ASSERT_TRUE(runUntil([&] { return depth() == 2; }));
    // The field is looked up again on the page that is current after the pop, which shows that the
    // search page was kept and not built anew with an empty field.
    EXPECT_EQ(item(u"globalSearchField"_s)->property("text").toString(), u"Nguyễn"_s);
}

TEST_F(SamplePagesViewTest, TheSystemNoticesAreFiveFixedCards)
{
    ASSERT_NE(open(u"/notifications/system"_s, u"systemNotificationsScreen"_s), nullptr);
    EXPECT_EQ(text(u"appBarTitle"_s), u"Thông báo hệ thống"_s);
    QQuickItem* list = item(u"systemNotificationsList"_s);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->property("count").toInt(), 5);
    // The count comes from the model, while this finds the cards themselves: a card the list had
    // not created would be missing here.
    for (int at = 0; at < 5; ++at)
        EXPECT_NE(item(u"systemNotice_%1"_s.arg(at)), nullptr) << at;
}

} // namespace
} // namespace tessaly::testing
