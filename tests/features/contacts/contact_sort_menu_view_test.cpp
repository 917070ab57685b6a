/*
 * Drives the contact sort menu in a real QML scene: a click opens it, its entries are found by
 * object name, and another click picks one. A parameterised test takes each tab's modes from a
 * table and checks the entries, the check mark and the mode handed to the scene. A second test
 * binds the menu to a ContactSortState, so a pick travels through the state into the preferences
 * and back to the check mark. Entries are compared in their order on screen, and the menu has to
 * be open before one is picked.
 */
#include "features/contacts/models/contact_sort_mode.h"
#include "features/contacts/providers/contact_sort_notifier.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/await_ceiling.h"

#include <QTest>

namespace tessaly::features::contacts {
namespace {

using namespace Qt::StringLiterals;

// The strings are exact mode names, used both as enum keys in the QML source and as the suffix of
// an entry's object name.
struct MenuUse {
    const char* tab;
    const char* current;
    QStringList options;
    const char* pick;
};

// In each row the pick differs from the current mode, so a menu that handed back the current mode
// would fail.
const MenuUse kMenuUses[] = {
    {"direct", "unreadFirst", {u"recent"_s, u"unreadFirst"_s, u"nameAscending"_s, u"onlineFirst"_s}, "onlineFirst"},
    {"contacts", "nameAscending", {u"nameAscending"_s, u"onlineFirst"_s, u"recentContact"_s}, "recentContact"},
    {"groups", "managedFirst",
     {u"recent"_s, u"unreadFirst"_s, u"nameAscending"_s, u"memberCountDescending"_s, u"managedFirst"_s},
     "memberCountDescending"},
};

class ContactSortMenuScene : public chat::QmlSceneFixture {
protected:
    // The menu's entries in their order.
    QList<QQuickItem*> options()
    {
        QObject* menu = popup(u"contactSortOptions"_s);
        QList<QQuickItem*> entries;
        if (!menu)
            return entries;
        QQuickItem* list = contentOf(menu);
        for (QQuickItem* entry : menu->findChildren<QQuickItem*>()) {
            if (entry->objectName().startsWith(u"contactSortOption_"_s))
                entries.append(entry);
        }
        // The order of findChildren follows the object tree, not the layout. Mapping each origin
        // to the one content item makes the heights comparable even when entries have different
        // parents.
        std::sort(entries.begin(), entries.end(), [list](QQuickItem* a, QQuickItem* b) {
            return a->mapToItem(list, QPointF()).y() < b->mapToItem(list, QPointF()).y();
        });
        return entries;
    }
    void openMenu()
    {
        click(item(u"contactSortMenu"_s));
        // Qt Quick sets opened once the enter transition has finished, so the entries have come to
        // rest before a test reads or clicks them.
        ASSERT_TRUE(QTest::qWaitFor([this] { return popup(u"contactSortOptions"_s)->property("opened").toBool(); },
                                    tessaly::testing::kAwaitCeilingMs));
    }
    // The mode whose entry shows the check mark, empty for none.
    QStringList checkedModes()
    {
        // Collected as a list rather than a single name, so a second check mark shows up as a
        // mismatch.
        QStringList checked;
        for (QQuickItem* entry : options()) {
            if (shown(find(u"contactSortCheck"_s, entry)))
                checked.append(entry->objectName().mid(u"contactSortOption_"_s.size()));
        }
        return checked;
    }
    void pick(const QString& mode)
    {
        // Stays null when no entry has the mode, so the menu must be open and must offer it.
        QQuickItem* chosen = nullptr;
        for (QQuickItem* entry : options()) {
            if (entry->objectName() == u"contactSortOption_"_s + mode)
                chosen = entry;
        }
        click(chosen);
    }
};

class ContactSortMenuViewTest : public ContactSortMenuScene, public ::testing::WithParamInterface<MenuUse> {};

TEST_P(ContactSortMenuViewTest, OffersTheTabsModesWithTheCurrentOneCheckedAndHandsOnThePick)
{
    const MenuUse& use = GetParam();
    // The two placeholders take the tab and the current mode, for example ContactSort.direct and
    // ContactSort.unreadFirst. The handler looks the mode it receives up among the tab's offered
    // ones and keeps its name, so the test can compare text instead of enum numbers.
    show(uR"(import Tessaly.Contacts
Item {
    property string chosen
    ContactSortMenu {
        tab: ContactSort.%1
        currentMode: ContactSort.%2
        onModeChosen: mode => parent.chosen = ContactSortModes.offered(tab).find(entry => entry.mode === mode).name
    }
})"_s.arg(QString::fromLatin1(use.tab), QString::fromLatin1(use.current)));
    QQuickItem* button = item(u"contactSortMenu"_s);
    ASSERT_NE(button, nullptr);
    EXPECT_DOUBLE_EQ(button->width(), 48);
    EXPECT_DOUBLE_EQ(button->height(), 48);
    EXPECT_EQ(popup(u"contactSortTip"_s, button)->property("text").toString(), u"Sắp xếp"_s);

    openMenu();
    QStringList shownModes;
    for (QQuickItem* entry : options()) {
        const QString mode = entry->objectName().mid(u"contactSortOption_"_s.size());
        shownModes.append(mode);
        EXPECT_DOUBLE_EQ(entry->height(), 48) << mode.toStdString();
        // The dereference relies on every entry's suffix being an exact mode name.
        EXPECT_EQ(entry->property("text").toString(), sortModeLabel(*sortModeFromName(mode)));
    }
    EXPECT_EQ(shownModes, use.options);
    EXPECT_EQ(checkedModes(), QStringList{QString::fromLatin1(use.current)});

    pick(QString::fromLatin1(use.pick));
    EXPECT_EQ(scene_->property("chosen").toString(), QString::fromLatin1(use.pick));
}

// The tab becomes the suffix of the test's name; gtest needs these suffixes to be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(Tabs, ContactSortMenuViewTest, ::testing::ValuesIn(kMenuUses),
                         [](const auto& info) { return std::string(info.param.tab); });

// The menu over a tab's holder: a pick is adopted at once and stored.
TEST_F(ContactSortMenuScene, APickFromTheMenuBecomesTheTabsModeAndIsStored)
{
    show(uR"(import Tessaly.Contacts
Item {
    ContactSortState { id: sortState; objectName: "sortState"; tab: ContactSort.groups }
    ContactSortMenu {
        tab: sortState.tab
        currentMode: sortState.mode
        onModeChosen: mode => sortState.choose(mode)
    }
})"_s);
    QObject* state = popup(u"sortState"_s);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->property("mode").toInt(), int(ContactSortMode::recent));
    openMenu();
    EXPECT_EQ(checkedModes(), QStringList{u"recent"_s});
    pick(u"memberCountDescending"_s);
    EXPECT_EQ(state->property("mode").toInt(), int(ContactSortMode::memberCountDescending));
    // The mode changes at once but the write finishes later on the event loop, hence the wait here
    // and none above.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return prefs_.store().getString(u"contacts_sort_groups"_s) == u"memberCountDescending"_s; },
        tessaly::testing::kAwaitCeilingMs));
    // Opened again to show that the new mode came back through the currentMode binding and moved
    // the check mark.
    openMenu();
    EXPECT_EQ(checkedModes(), QStringList{u"memberCountDescending"_s});

    // Calls choose directly because the groups menu has no entry for this mode, so the refusal has
    // to come from the state and not from the menu.
    QMetaObject::invokeMethod(state, "choose", Q_ARG(int, int(ContactSortMode::onlineFirst)));
    settle();
    EXPECT_EQ(state->property("mode").toInt(), int(ContactSortMode::memberCountDescending))
        << "the groups tab offers no online-first order";
    EXPECT_EQ(providers_.read(contactSortModeProvider(ContactsTab::groups)).value(),
              ContactSortMode::memberCountDescending);
}

} // namespace
} // namespace tessaly::features::contacts
