/*
 * Drives a real VeskaMentionText item in a window with synthetic mouse and key events, then checks
 * what the user would see and what the item reports. The fixture builds the item from a line of
 * QML, finds its parts by object name, and turns words of the text into window positions to click.
 * Links that leave the app end in a recording launcher instead of the system, while in-app actions
 * are observed as signals. Each test has to call show successfully before it uses another helper,
 * because they all read the item it stores.
 */
#include "core/services/system_launcher.h"
#include "shared/widgets/rich_text/link_launcher.h"
#include "shared/widgets/rich_text/rich_text_view.h"
#include "tests/app/root_view_fixture.h"
#include "tests/core/run_until.h"
#include "tests/shared/widgets/rich_text/recording_launcher.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

using tessaly::testing::RecordingLauncher;
using tessaly::testing::runUntil;
using tessaly::widgets::RichTextView;

QString manyLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines.join(u'\n');
}

// Holds one item per test: a second call to show would overwrite text_ and leave the first item
// undeleted.
class MentionTextView : public tessaly::testing::RootViewFixture {
protected:
    void SetUp() override
    {
        RootViewFixture::SetUp();
        tessaly::core::SystemLauncher::setPlugin(&launcher_);
    }
    void TearDown() override
    {
        // The plugin is registered through a static function but lives in this fixture, so it must
        // be unregistered before the fixture is destroyed, or a pointer to a dead object would
        // remain.
        tessaly::core::SystemLauncher::setPlugin(nullptr);
        // Comes before the base teardown because the item was created by the engine of view_ and
        // sits in its window. If show never succeeded the pointer is null, and deleting that does
        // nothing.
        delete text_;
        RootViewFixture::TearDown();
    }

    // A VeskaMentionText 400 wide with `body` in the room "!room:server".
    QQuickItem* show(const QString& body, const QString& extra = QString())
    {
        QQmlComponent component(&view_.engine());
        // Only extra is pasted into the QML source, so it has to be valid QML. The body is passed
        // as an initial property instead, which lets it hold quotes, newlines and markup without
        // escaping.
        component.setData(QStringLiteral("import QtQuick\nimport Tessaly.Widgets\n"
                                         "VeskaMentionText { width: 400; roomId: '!room:server'; %1 }\n")
                              .arg(extra)
                              .toUtf8(),
                          QUrl());
        // Records the failure and returns null; the callers wrap show in ASSERT_TRUE, so the test
        // stops there instead of going on with a null item.
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        text_ = qobject_cast<QQuickItem*>(component.createWithInitialProperties({{QStringLiteral("text"), body}}));
        if (!text_) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        // Sets the visual parent only, which makes the item part of the window's scene but does
        // not hand over ownership. TearDown therefore has to delete it.
        text_->setParentItem(view_.window().contentItem());
        return text_;
    }

    // Looked up again on each call, and null when no child has that name.
    RichTextView* body() const { return text_->findChild<RichTextView*>(QStringLiteral("mentionTextBody")); }
    QQuickItem* toggle() const { return text_->findChild<QQuickItem*>(QStringLiteral("mentionTextToggle")); }

    // Delegates belong to the item tree, not to the object tree below the view.
    QList<QQuickItem*> pills() const
    {
        QList<QQuickItem*> out;
        // A std::function, since the lambda has to call itself. It walks depth first in childItems
        // order, and the tests rely on this giving the pills in text order: pills()[0] is the
        // first mention. Hidden pills are left out.
        const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (item->objectName() == QLatin1String("mentionPill") && item->isVisible())
                out << item;
            for (QQuickItem* child : item->childItems())
                visit(child);
        };
        visit(text_);
        return out;
    }

    // The window position of the middle of the first `needle` in the body text.
    QPoint pointOf(const QString& needle) const
    {
        const QTextDocument& document = body()->layoutDocument().document();
        const QTextCursor found = document.find(needle);
        // Not an ASSERT, because those can only be used in functions that return void.
        EXPECT_FALSE(found.isNull()) << needle.toStdString();
        // For "page" found at position 4 this is 4 + 4 / 2 = 6, between the "a" and the "g", well
        // away from the edges of the link.
        const int middle = found.selectionStart() + int(needle.size()) / 2;
        const QTextBlock block = document.findBlock(middle);
        // The layout of a block counts characters from the start of that block, while middle
        // counts from the start of the document, hence the subtraction here and in cursorToX.
        const QTextLine line = block.layout()->lineForTextPosition(middle - block.position());
        const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft();
        // Line coordinates are relative to the block, so the block's origin is added to both.
        const QPointF local(origin.x() + line.cursorToX(middle - block.position()),
                            origin.y() + line.y() + line.height() / 2);
        return body()->mapToScene(local).toPoint();
    }

    static QPoint centreOf(const QQuickItem* item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(&view_.window(), button, Qt::NoModifier, at);
    }

    RecordingLauncher launcher_;
    QQuickItem* text_ = nullptr;
};

TEST_F(MentionTextView, ShowsMentionPillsInsideTheTextLine)
{
    ASSERT_TRUE(show(QStringLiteral("Hi @all, ask <a href=\"https://matrix.to/#/%40ann%3Aserver\">Ann</a> now")));
    // Waits until both pills exist and the second has a width, since the position checks below
    // would mean nothing for an unsized pill.
    ASSERT_TRUE(runUntil([&] { return pills().size() == 2 && pills()[1]->width() > 0; }));
    const QList<QQuickItem*> shown = pills();
    // The label drops the "@" of the room-wide mention; for a user it is the link's text, not the
    // id in the address.
    EXPECT_EQ(QQmlProperty::read(shown[0], QStringLiteral("label")).toString(), QStringLiteral("all"));
    EXPECT_FALSE(QQmlProperty::read(shown[0], QStringLiteral("tappable")).toBool());
    EXPECT_EQ(QQmlProperty::read(shown[1], QStringLiteral("label")).toString(), QStringLiteral("Ann"));
    EXPECT_TRUE(QQmlProperty::read(shown[1], QStringLiteral("tappable")).toBool());
    // One line means that the pills did not force a wrap, so the body's rectangle below can stand
    // for the line.
    EXPECT_EQ(body()->lineCount(), 1);
    // Each pill sits on the line, between the words around it.
    const QRectF line = body()->mapRectToScene(QRectF(0, 0, body()->width(), body()->height()));
    for (QQuickItem* pill : shown) {
        const QRectF box = pill->mapRectToScene(QRectF(0, 0, pill->width(), pill->height()));
        EXPECT_TRUE(line.contains(box.center())) << pill->x() << "," << pill->y();
    }
    EXPECT_LT(pointOf(QStringLiteral("ask")).x(), centreOf(shown[1]).x());
    EXPECT_GT(pointOf(QStringLiteral("now")).x(), centreOf(shown[1]).x());
}

TEST_F(MentionTextView, TappingAUserPillAsksForTheProfileAndARoomWidePillDoesNothing)
{
    ASSERT_TRUE(show(QStringLiteral("@all <a href=\"https://matrix.to/#/@ann:server\">Ann</a>")));
    // The string form is needed because text_ is known here only as a QQuickItem, which does not
    // declare this signal.
    QSignalSpy profile(text_, SIGNAL(userProfileRequested(QString, QString)));
    ASSERT_TRUE(runUntil([&] { return pills().size() == 2 && pills()[1]->width() > 0; }));
    // The room-wide pill goes first while the count is still zero, so the single signal later can
    // only come from the user's pill.
    click(centreOf(pills()[0]));
    EXPECT_EQ(profile.count(), 0);
    click(centreOf(pills()[1]));
    ASSERT_EQ(profile.count(), 1);
    EXPECT_EQ(profile.at(0).at(0).toString(), QStringLiteral("@ann:server"));
    // The second argument is the roomId that show set on the item.
    EXPECT_EQ(profile.at(0).at(1).toString(), QStringLiteral("!room:server"));
}

TEST_F(MentionTextView, LinksOpenOnlyForWebAndMailAddresses)
{
    ASSERT_TRUE(show(QStringLiteral("<p>web <a href=\"https://host/page\">page</a> mail "
                                    "<a href=\"mailto:kilo@example.org\">kilo</a> evil "
                                    "<a href=\"javascript:alert(1)\">script</a> file ftp://host/f</p>")));
    // The refused targets are clicked first, so an empty list proves that neither was launched.
    // The list comparison at the end also checks the order of the two accepted ones.
    click(pointOf(QStringLiteral("script")));
    click(pointOf(QStringLiteral("ftp://host/f")));
    EXPECT_TRUE(launcher_.launched.isEmpty());
    click(pointOf(QStringLiteral("page")));
    click(pointOf(QStringLiteral("kilo")));
    EXPECT_EQ(launcher_.launched,
              (QList<QUrl>{QUrl(QStringLiteral("https://host/page")), QUrl(QStringLiteral("mailto:kilo@example.org"))}));
}

TEST_F(MentionTextView, TheCursorShowsWhatCanBeTapped)
{
    ASSERT_TRUE(show(QStringLiteral("read www.example.org today")));
    QTest::mouseMove(&view_.window(), pointOf(QStringLiteral("example")));
    EXPECT_EQ(body()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&view_.window(), pointOf(QStringLiteral("today")));
    EXPECT_EQ(body()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MentionTextView, APermalinkToARoomStaysInTheApp)
{
    // The permalink is plain text here, not an anchor. It must arrive through the signal
    // unchanged, and the launcher must stay unused.
    ASSERT_TRUE(show(QStringLiteral("join https://matrix.to/#/#lobby:server today")));
    QSignalSpy permalink(text_, SIGNAL(permalinkActivated(QString)));
    click(pointOf(QStringLiteral("lobby")));
    ASSERT_EQ(permalink.count(), 1);
    EXPECT_EQ(permalink.at(0).at(0).toString(), QStringLiteral("https://matrix.to/#/#lobby:server"));
    EXPECT_TRUE(launcher_.launched.isEmpty());
}

TEST_F(MentionTextView, ALongBodyCollapsesToTwelveLinesBehindItsToggle)
{
    ASSERT_TRUE(show(manyLines(15)));
    EXPECT_TRUE(toggle()->isVisible());
    EXPECT_EQ(QQmlProperty::read(toggle(), QStringLiteral("text")).toString(), QStringLiteral("Xem thêm"));
    EXPECT_TRUE(body()->truncated());
    // The count covers the whole text even while the body is cut to twelve lines; truncated and
    // the height tell the collapsed state.
    EXPECT_EQ(body()->lineCount(), 15);
    const qreal collapsedHeight = body()->height();

    click(centreOf(toggle()));
    EXPECT_EQ(QQmlProperty::read(toggle(), QStringLiteral("text")).toString(), QStringLiteral("Thu gọn"));
    EXPECT_FALSE(body()->truncated());
    // Fifteen lines against twelve give 1.25. The tolerance of 0.05 absorbs rounding but still
    // tells 15 lines from 14 (about 1.17) or 16 (about 1.33).
    EXPECT_NEAR(body()->height() / collapsedHeight, 15.0 / 12.0, 0.05);

    click(centreOf(toggle()));
    EXPECT_EQ(QQmlProperty::read(toggle(), QStringLiteral("text")).toString(), QStringLiteral("Xem thêm"));
    EXPECT_DOUBLE_EQ(body()->height(), collapsedHeight);
}

TEST_F(MentionTextView, AShortBodyHasNoToggle)
{
    // Fourteen is the longest body shown whole: it exceeds the twelve collapsed lines, yet gets no
    // toggle. With fifteen, as above, it collapses.
    ASSERT_TRUE(show(manyLines(14)));
    EXPECT_FALSE(toggle()->isVisible());
    EXPECT_FALSE(body()->truncated());
    EXPECT_EQ(body()->lineCount(), 14);
}

TEST_F(MentionTextView, ASearchHitShowsTheWholeBodyButKeepsTheToggle)
{
    ASSERT_TRUE(show(manyLines(15), QStringLiteral("highlightQuery: 'line 14'")));
    EXPECT_FALSE(body()->truncated());
    EXPECT_TRUE(toggle()->isVisible());
    EXPECT_EQ(body()->content().root()->children.front().children.size(), 3u);
}

TEST_F(MentionTextView, ARightPressReportsItsGlobalPosition)
{
    ASSERT_TRUE(show(QStringLiteral("right here")));
    QSignalSpy secondary(text_, SIGNAL(secondaryClicked(QPointF)));
    const QPoint at = pointOf(QStringLiteral("here"));
    QTest::mousePress(&view_.window(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(&view_.window(), Qt::RightButton, Qt::NoModifier, at);
    // One signal for the press and release together, not one for each.
    ASSERT_EQ(secondary.count(), 1);
    EXPECT_EQ(secondary.at(0).at(0).toPointF().toPoint(), view_.window().mapToGlobal(at));
}

TEST_F(MentionTextView, ASelectableBodyCopiesTheDraggedText)
{
    ASSERT_TRUE(show(QStringLiteral("copy @all of this"), QStringLiteral("selectable: true")));
    ASSERT_TRUE(runUntil([&] { return pills().size() == 1 && pills()[0]->width() > 0; }));
    // From the left edge of the line to well past its end.
    const QPoint from(qRound(body()->mapToScene(QPointF(0, 0)).x()), pointOf(QStringLiteral("copy")).y());
    const QPoint to = pointOf(QStringLiteral("this")) + QPoint(40, 0);
    QTest::mousePress(&view_.window(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&view_.window(), to);
    QTest::mouseRelease(&view_.window(), Qt::LeftButton, Qt::NoModifier, to);
    // The selection holds "@all" as it was written, although the pill's label is just "all".
    EXPECT_EQ(body()->selectedText(), QStringLiteral("copy @all of this"));
    // The key is sent to the window, so copying works only if the body receives keys after the
    // drag.
    QTest::keyClick(&view_.window(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copy @all of this"));
}

TEST_F(MentionTextView, WithoutTheSelectableFlagADragSelectsNothing)
{
    ASSERT_TRUE(show(QStringLiteral("copy none of this")));
    // The same gesture as in the selectable case, so only the missing flag explains the empty
    // selection.
    QTest::mousePress(&view_.window(), Qt::LeftButton, Qt::NoModifier, pointOf(QStringLiteral("copy")));
    QTest::mouseMove(&view_.window(), pointOf(QStringLiteral("this")));
    QTest::mouseRelease(&view_.window(), Qt::LeftButton, Qt::NoModifier, pointOf(QStringLiteral("this")));
    EXPECT_TRUE(body()->selectedText().isEmpty());
}

TEST_F(MentionTextView, AnEmptyBodyTakesNoRoom)
{
    ASSERT_TRUE(show(QString()));
    // Exactly zero in both directions, so a layout that follows implicit sizes reserves nothing
    // for it.
    EXPECT_EQ(text_->implicitWidth(), 0);
    EXPECT_EQ(text_->implicitHeight(), 0);
}

} // namespace
