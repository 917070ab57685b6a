/*
 * Follows a tab's sort mode from the table of offered modes through the preference store to the
 * notifier and its provider. The store turns a missing, unknown or unoffered value into the tab's
 * default; the notifier adopts a choice at once and writes it afterwards, one write at a time.
 * Most timing cases use a storage fake whose reads and writes can be held, so a test decides which
 * step finishes first. The remaining tests use a temporary preferences file to show that a value
 * really reaches the disk and a later container.
 */
#include "features/contacts/providers/contact_sort_notifier.h"
#include "platform/state/computed.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/contacts/contact_sort_storage_fake.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/await_task.h"

#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::contacts {
namespace {

using enum ContactSortMode;
using namespace Qt::StringLiterals;
using rows::FakeSortStorage;
using tessaly::testing::awaitTask;

TEST(ContactSortModesTest, EachTabOffersItsModesInMenuOrderWithItsDefault)
{
    struct Case {
        ContactsTab tab;
        const char* key;
        QList<ContactSortMode> offered;
        ContactSortMode fallback;
    };
    // The storage keys are spelled out because a renamed key would leave choices stored under the
    // old one unread. The contacts tab is the one whose default is the name order.
    const Case cases[] = {
        {ContactsTab::direct, "contacts_sort_direct", {recent, unreadFirst, nameAscending, onlineFirst}, recent},
        {ContactsTab::contacts, "contacts_sort_contacts", {nameAscending, onlineFirst, recentContact}, nameAscending},
        {ContactsTab::groups, "contacts_sort_groups",
         {recent, unreadFirst, nameAscending, memberCountDescending, managedFirst}, recent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(offeredSortModes(c.tab), c.offered);
        EXPECT_EQ(defaultSortMode(c.tab), c.fallback);
        EXPECT_EQ(ContactSortPreferenceStore::keyFor(c.tab), QString::fromLatin1(c.key));
    }
}

TEST(ContactSortModesTest, ModesHaveTheirLabelsAndAreKnownByTheirExactNameOnly)
{
    const std::pair<ContactSortMode, const char*> labels[] = {
        {recent, "Gần đây"},
        {unreadFirst, "Chưa đọc trước"},
        {nameAscending, "Tên A→Z"},
        {onlineFirst, "Đang trực tuyến trước"},
        {recentContact, "Gần đây liên hệ"},
        {memberCountDescending, "Đông thành viên nhất"},
        {managedFirst, "Nhóm tôi quản trị"},
    };
    for (const auto& [mode, label] : labels) {
        EXPECT_EQ(sortModeLabel(mode), QString::fromUtf8(label));
        // A round trip from mode to name and back, so two modes sharing one name would fail for
        // one of them.
        EXPECT_EQ(sortModeFromName(sortModeName(mode)), mode) << label;
    }
    EXPECT_EQ(sortModeName(memberCountDescending), u"memberCountDescending"_s);
    // Near misses: an empty name, a wrong capital, a trailing space, a number and snake case. None
    // is trimmed or converted into a mode.
    for (const char* name : {"", "NameAscending", "nameAscending ", "3", "name_ascending"})
        EXPECT_FALSE(sortModeFromName(QString::fromLatin1(name))) << name;
}

TEST(ContactSortPreferenceStoreTest, ReadsTheStoredModeOrTheTabsDefaultWithoutRewritingIt)
{
    auto storage = std::make_shared<FakeSortStorage>();
    ContactSortPreferenceStore store(storage);
    EXPECT_EQ(awaitTask(store.read(ContactsTab::direct)), recent);
    EXPECT_EQ(awaitTask(store.read(ContactsTab::contacts)), nameAscending);
    EXPECT_EQ(awaitTask(store.read(ContactsTab::groups)), recent);

    // One value of each kind: a real mode that the direct tab does not offer, a name no mode has,
    // and a mode the groups tab does offer.
    storage->values = {{u"contacts_sort_direct"_s, u"memberCountDescending"_s},
                       {u"contacts_sort_contacts"_s, u"fastest"_s},
                       {u"contacts_sort_groups"_s, u"managedFirst"_s}};
    EXPECT_EQ(awaitTask(store.read(ContactsTab::direct)), recent) << "a mode the tab does not offer";
    EXPECT_EQ(awaitTask(store.read(ContactsTab::contacts)), nameAscending) << "an unknown name";
    EXPECT_EQ(awaitTask(store.read(ContactsTab::groups)), managedFirst);
    // Falling back to a default leaves the stored text as it was; reading does not write.
    EXPECT_TRUE(storage->writes.isEmpty());

    // The refusal is silent: the task completes without an exception and the storage is not
    // called.
    awaitTask(store.write(ContactsTab::direct, memberCountDescending));
    EXPECT_TRUE(storage->writes.isEmpty()) << "a mode the tab does not offer is never stored";
    awaitTask(store.write(ContactsTab::contacts, recentContact));
    EXPECT_EQ(storage->writes, QStringList{u"contacts_sort_contacts=recentContact"_s});
}

TEST(ContactSortPreferenceStoreTest, ThePreferencesFileIsReadAgainSoAValueWrittenElsewhereIsSeen)
{
    // The storage takes no path, so the temporary preferences have to be in place before it is
    // used.
    tessaly::testing::TemporaryPreferences preferences;
    ContactSortPreferenceStore store(std::make_shared<PreferencesContactSortStorage>());
    // Reading before the outside write matters: a storage that kept its first answer would still
    // report recent below.
    EXPECT_EQ(awaitTask(store.read(ContactsTab::groups)), recent);

    platform::PreferencesStore elsewhere(preferences.path());
    elsewhere.setString(u"contacts_sort_groups"_s, u"memberCountDescending"_s);
    ASSERT_TRUE(elsewhere.sync());
    EXPECT_EQ(awaitTask(store.read(ContactsTab::groups)), memberCountDescending);

    awaitTask(store.write(ContactsTab::direct, unreadFirst));
    // A new store on the same path sees what reached the file, not what the writing store holds in
    // memory.
    platform::PreferencesStore reread(preferences.path());
    EXPECT_EQ(reread.getString(u"contacts_sort_direct"_s), u"unreadFirst"_s);
}

class ContactSortNotifierTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeSortStorage> storage_ = std::make_shared<FakeSortStorage>();
    // Built from storage_, which therefore has to be declared first.
    std::shared_ptr<ContactSortPreferenceStore> store_ = std::make_shared<ContactSortPreferenceStore>(storage_);
};

TEST_F(ContactSortNotifierTest, LoadingAdoptsTheStoredModeUnlessTheUserChoseWhileItRan)
{
    storage_->values.insert(u"contacts_sort_contacts"_s, u"onlineFirst"_s);
    ContactSortNotifier loaded(ContactsTab::contacts, store_);
    // Constructing the notifier does not adopt the stored onlineFirst; until load has finished it
    // shows the tab's default.
    EXPECT_EQ(loaded.value(), nameAscending);
    awaitTask(loaded.load());
    EXPECT_EQ(loaded.value(), onlineFirst);

    storage_->holdReads = true;
    ContactSortNotifier overtaken(ContactsTab::contacts, store_);
    // QCoro tasks start at once, so load has already reached the held read when this returns, and
    // heldReads has its entry. Writes are not held, so the choice below is stored completely
    // before the read goes on.
    QCoro::Task<void> loading = overtaken.load();
    awaitTask(overtaken.set(recentContact));
    storage_->heldReads.front()->complete();
    // A QCoro task can be moved but not copied, so a stored one is handed over with std::move.
    awaitTask(std::move(loading));
    EXPECT_EQ(overtaken.value(), recentContact) << "the stored value came after the choice";
    EXPECT_EQ(storage_->values.value(u"contacts_sort_contacts"_s), u"recentContact"_s);
}

TEST_F(ContactSortNotifierTest, AModeTheTabDoesNotOfferIsRefusedWithoutAChangeOrAWrite)
{
    ContactSortNotifier direct(ContactsTab::direct, store_);
    int changes = 0;
    QObject::connect(&direct, &platform::Observable::changed, [&changes] { ++changes; });
    // The refused choice still completes normally, so a caller gets no exception; the unchanged
    // value and the missing signal are the only signs.
    awaitTask(direct.set(memberCountDescending));
    EXPECT_EQ(direct.value(), recent);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(storage_->writes.isEmpty());
}

TEST_F(ContactSortNotifierTest, ChoicesDuringAWriteFollowAtOnceAndOnlyTheLastIsWrittenNext)
{
    storage_->holdWrites = true;
    ContactSortNotifier groups(ContactsTab::groups, store_);
    // The task runs up to the held write before returning, so the first write is already recorded
    // while the later choices change only the value.
    QCoro::Task<void> first = groups.set(unreadFirst);
    EXPECT_EQ(groups.value(), unreadFirst);
    QCoro::Task<void> second = groups.set(nameAscending);
    EXPECT_EQ(groups.value(), nameAscending);
    QCoro::Task<void> third = groups.set(managedFirst);
    EXPECT_EQ(groups.value(), managedFirst);
    EXPECT_EQ(storage_->writes, QStringList{u"contacts_sort_groups=unreadFirst"_s}) << "one write in flight";

    storage_->releaseWrite();
    // releaseWrite removes the first gate before completing it, so a size of 1 means that the
    // follow-up write has started and is now held itself.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return storage_->heldWrites.size() == 1; }, tessaly::testing::kAwaitCeilingMs));
    storage_->releaseWrite();
    // All three tasks have to finish, also the second, whose own mode nameAscending was overtaken
    // by managedFirst and never written.
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    awaitTask(std::move(third));
    EXPECT_EQ(storage_->writes,
              (QStringList{u"contacts_sort_groups=unreadFirst"_s, u"contacts_sort_groups=managedFirst"_s}));
    EXPECT_EQ(storage_->values.value(u"contacts_sort_groups"_s), u"managedFirst"_s);
}

TEST_F(ContactSortNotifierTest, AFailedWriteKeepsTheChoiceAndTheNextChoiceIsWrittenAgain)
{
    storage_->failWrites = true;
    ContactSortNotifier direct(ContactsTab::direct, store_);
    // The storage error reaches whoever awaits set, while the mode was adopted before the write
    // and is not rolled back.
    EXPECT_THROW(awaitTask(direct.set(onlineFirst)), std::runtime_error);
    EXPECT_EQ(direct.value(), onlineFirst);
    storage_->failWrites = false;
    // Succeeds only if the failed write no longer counts as running. The fake records a write
    // before it throws, so writes lists both attempts while values holds just the second.
    awaitTask(direct.set(nameAscending));
    EXPECT_EQ(storage_->writes,
              (QStringList{u"contacts_sort_direct=onlineFirst"_s, u"contacts_sort_direct=nameAscending"_s}));
    EXPECT_EQ(storage_->values.value(u"contacts_sort_direct"_s), u"nameAscending"_s);
}

// Two runs of the app over one preferences file.
TEST(ContactSortModeProviderTest, AChoiceSurvivesARestartUnderAKeyOfNoAccount)
{
    // Declared outside the inner block so that the file outlives the first container and the
    // second one finds it.
    tessaly::testing::TemporaryPreferences preferences;
    {
        platform::ProviderContainer firstRun;
        ContactSortNotifier& groups = firstRun.read(contactSortModeProvider(ContactsTab::groups));
        // Reading a tab again gives the same notifier, and another tab has its own.
        EXPECT_EQ(&firstRun.read(contactSortModeProvider(ContactsTab::groups)), &groups);
        EXPECT_NE(static_cast<void*>(&firstRun.read(contactSortModeProvider(ContactsTab::direct))), &groups);
        awaitTask(groups.set(memberCountDescending));
    }
    platform::ProviderContainer nextRun;
    const ContactSortNotifier& groups = nextRun.read(contactSortModeProvider(ContactsTab::groups));
    // The new notifier begins with the default and loads the stored mode on the event loop, so the
    // value has to be awaited.
    ASSERT_TRUE(QTest::qWaitFor([&groups] { return groups.value() == memberCountDescending; },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(nextRun.read(contactSortModeProvider(ContactsTab::direct)).value(), recent);
    // The direct tab was read in both runs but left no key: only a choice is stored, and the key
    // is made of the tab alone.
    EXPECT_EQ(preferences.store().keys(), QStringList{u"contacts_sort_groups"_s});
}

} // namespace
} // namespace tessaly::features::contacts
