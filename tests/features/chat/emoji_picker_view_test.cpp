/*
 * Checks the emoji catalogue and its search as plain functions, then the picker built on them in a
 * QML scene. The view tests open the picker, drive it by clicks and by setting the search text,
 * and read the outcome from item properties and from the picks the scene's host collects. Expected
 * results in the view, such as the three hits for "tim", are the same as those the catalogue tests
 * establish.
 */
#include "features/chat/message_actions/emoji_catalog.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/next_signal.h"
#include "tests/support/await_ceiling.h"

#include <QQuickWindow>
#include <QTest>

namespace tessaly::features::chat {
namespace {

using namespace Qt::StringLiterals;

TEST(EmojiCatalogTest, SixTabsInTheirOrderWithTheirCounts)
{
    const std::pair<QString, qsizetype> expected[] = {{u"Phổ biến"_s, 30},           {u"Mặt cười"_s, 90},
                                                      {u"Bàn tay"_s, 40},            {u"Trái tim"_s, 30},
                                                      {u"Đồ vật & Biểu tượng"_s, 40}, {u"Động vật & Tự nhiên"_s, 40}};
    const QList<EmojiCategory>& categories = emojiCategories();
    // Asserted, because the loop indexes expected by the catalogue's size and would run past its
    // end if there were more than six tabs.
    ASSERT_EQ(categories.size(), 6);
    for (qsizetype i = 0; i < categories.size(); ++i) {
        EXPECT_EQ(categories[i].label, expected[i].first);
        EXPECT_EQ(categories[i].emoji.size(), expected[i].second) << i;
    }
    // Only the popular tab has search words, every one of its emoji.
    for (const QString& emoji : categories[0].emoji)
        EXPECT_FALSE(emojiKeywords(emoji).isEmpty()) << emoji.toStdString();
    EXPECT_TRUE(emojiKeywords(u"🐶"_s).isEmpty());
}

TEST(EmojiCatalogTest, TheSearchFindsEachMatchOnceInTheOrderOfTheTabs)
{
    // The query is trimmed and its case ignored, so "  TIM " equals "tim". "dog" finds nothing
    // although the dog is in the catalogue, as it has no search words, but the emoji itself finds
    // it. A blank query gives an empty list, not the whole catalogue.
    const std::pair<QString, QStringList> cases[] = {
        {u"tim"_s, {u"❤️"_s, u"😍"_s, u"💖"_s}},
        {u"  TIM "_s, {u"❤️"_s, u"😍"_s, u"💖"_s}},
        {u"haha"_s, {u"😆"_s, u"🤣"_s}},
        {u"love"_s, {u"❤️"_s, u"😍"_s, u"🥰"_s, u"😘"_s}},
        {u"dog"_s, {}},
        {u"🐶"_s, {u"🐶"_s}},
        {u""_s, {}},
        {u"   "_s, {}},
    };
    for (const auto& [text, found] : cases)
        EXPECT_EQ(filterEmoji(emojiQuery(text)), found) << text.toStdString();
}

// The handler assigns a new array made by concat(), since pushing into the old one would not
// signal a change of the property.
const char* const kPickerScene = R"(
Item {
    id: host
    property var picks: []
    FullEmojiPickerDialog {
        objectName: "picker"
        onEmojiSelected: emoji => host.picks = host.picks.concat([emoji])
    }
}
)";

class EmojiPickerViewTest : public QmlSceneFixture {
protected:
    void SetUp() override
    {
        QmlSceneFixture::SetUp();
        show(QString::fromUtf8(kPickerScene));
        picker_ = scene_->findChild<QObject*>(u"picker"_s);
        ASSERT_NE(picker_, nullptr);
    }
    void openPicker()
    {
        QMetaObject::invokeMethod(picker_, "show");
        // show() may return before the picker has opened, and the tests click into it right
        // afterwards.
        ASSERT_TRUE(QTest::qWaitFor([&] { return picker_->property("opened").toBool(); }, tessaly::testing::kAwaitCeilingMs));
        settle();
    }
    void search(const QString& text)
    {
        // Sets the field's text directly instead of typing it, so the whole query arrives as one
        // change.
        item(u"fullEmojiPickerSearch"_s)->setProperty("text", text);
        settle();
    }
    QStringList gridOf(const QString& name) { return item(name)->property("emoji").toStringList(); }
    QStringList picks() const { return scene_->property("picks").toStringList(); }

    QObject* picker_ = nullptr;
};

TEST_F(EmojiPickerViewTest, AWideWindowGetsTheDialogAndANarrowOneTheSheet)
{
    // The switch lies between 600 and 601. The dialog stays at 460 by 480 whatever the window's
    // width, while the sheet takes the full 600 and 455 of the window's 700 in height, that is 65
    // percent.
    const std::tuple<int, bool, qreal, qreal> cases[] = {{900, true, 460, 480}, {601, true, 460, 480},
                                                         {600, false, 600, 455}};
    for (const auto& [width, dialog, pickerWidth, pickerHeight] : cases) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(view_.resizeAndWait(QSize(width, 700)));
        openPicker();
        EXPECT_EQ(picker_->property("asDialog").toBool(), dialog);
        EXPECT_EQ(picker_->property("width").toReal(), pickerWidth);
        EXPECT_EQ(picker_->property("height").toReal(), pickerHeight);
        shoot(dialog ? u"emoji_picker_dialog"_s : u"emoji_picker_sheet"_s);
        // Closing ends each round, so the next width starts with a closed picker that has to lay
        // itself out anew.
        click(item(u"fullEmojiPickerClose"_s));
        EXPECT_FALSE(picker_->property("visible").toBool());
    }
}

TEST_F(EmojiPickerViewTest, TabsShowTheirGridsAndASearchReplacesThemUntilItIsCleared)
{
    openPicker();
    EXPECT_EQ(text(u"fullEmojiPickerTitle"_s), u"Chọn biểu tượng cảm xúc"_s);
    EXPECT_EQ(item(u"fullEmojiPickerSearch"_s)->property("placeholderText").toString(),
              u"Tìm kiếm emoji (ví dụ: cuoi, tim, like, fire...)"_s);
    EXPECT_EQ(text(u"fullEmojiPickerTab_4"_s), u"Đồ vật & Biểu tượng"_s);
    EXPECT_EQ(gridOf(u"fullEmojiPickerPage_0"_s).size(), 30);
    EXPECT_EQ(gridOf(u"fullEmojiPickerPage_1"_s).size(), 90);

    click(item(u"fullEmojiPickerTab_2"_s));
    EXPECT_EQ(item(u"fullEmojiPickerTabs"_s)->property("currentIndex").toInt(), 2);
    // Cell names repeat on each page and in the results, so a cell is looked up inside its own
    // grid.
    EXPECT_TRUE(shown(item(u"emojiCell_0"_s, item(u"fullEmojiPickerPage_2"_s))));

    EXPECT_FALSE(shown(item(u"fullEmojiPickerClear"_s)));
    // Capital and trailing space are kept on purpose in the field: the view must normalise the
    // query just as the catalogue's search does.
    search(u"Tim "_s);
    EXPECT_FALSE(item(u"fullEmojiPickerTabs"_s)->isVisible());
    EXPECT_EQ(gridOf(u"fullEmojiPickerResults"_s), (QStringList{u"❤️"_s, u"😍"_s, u"💖"_s}));
    EXPECT_TRUE(shown(item(u"fullEmojiPickerResults"_s)));
    shoot(u"emoji_picker_search"_s);

    search(u"dog"_s);
    EXPECT_TRUE(shown(item(u"fullEmojiPickerNoMatch"_s)));
    EXPECT_EQ(text(u"fullEmojiPickerNoMatch"_s), u"Không tìm thấy emoji phù hợp"_s);
    EXPECT_FALSE(shown(item(u"fullEmojiPickerResults"_s)));

    // Tab 2 was chosen before the search, and clearing has to bring back that tab rather than the
    // first.
    click(item(u"fullEmojiPickerClear"_s));
    EXPECT_EQ(item(u"fullEmojiPickerSearch"_s)->property("text").toString(), QString());
    EXPECT_TRUE(item(u"fullEmojiPickerTabs"_s)->isVisible());
    EXPECT_EQ(item(u"fullEmojiPickerTabs"_s)->property("currentIndex").toInt(), 2) << "the tab survives the search";
}

TEST_F(EmojiPickerViewTest, EveryTapHandsItsEmojiOnAndThePickerStaysOpen)
{
    openPicker();
    QQuickItem* page = item(u"fullEmojiPickerPage_0"_s);
    click(item(u"emojiCell_0"_s, page));
    click(item(u"emojiCell_1"_s, page));
    search(u"haha"_s);
    // "haha" gives 😆 and 🤣 in this order, so cell 1 of the results is 🤣, not the 👍 that cell 1 of
    // the first page holds.
    click(item(u"emojiCell_1"_s, item(u"fullEmojiPickerResults"_s)));
    EXPECT_EQ(picks(), (QStringList{u"❤️"_s, u"👍"_s, u"🤣"_s}));
    EXPECT_TRUE(picker_->property("opened").toBool());
}

} // namespace
} // namespace tessaly::features::chat
