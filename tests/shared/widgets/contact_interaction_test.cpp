/*
 * Checks the handling of contact fields that hold several values, and the links that open them.
 * Text is split, compared and joined by rules that differ for phones, emails and addresses;
 * numbers are then cleaned for each way of reaching them and handed as URLs to a launcher plugin.
 * The plugin registry and the link settings are static state of the utilities, which the fixture
 * sets and clears again. The last test covers the editable rows that build such a field.
 */
#include "platform/plugins/plugin_registry.h"
#include "platform/plugins/url_launch_rule.h"
#include "platform/plugins/url_launcher_plugin.h"
#include "shared/widgets/contacts/contact_interaction_utils.h"
#include "shared/widgets/contacts/multi_value_input_group.h"
#include "tests/support/await_task.h"
#include "tests/support/environment_scope.h"

#include <gtest/gtest.h>

namespace tessaly::widgets {
namespace {

using Utils = ContactInteractionUtils;
using tessaly::testing::awaitTask;

TEST(ContactInteractionUtilsTest, SplitsFieldsIntoTrimmedDistinctValues)
{
    // Slash, semicolon, comma, bar and line break all separate values. Spaces inside a value stay,
    // and an exact repeat is dropped.
    EXPECT_EQ(Utils::parseMultiValues(QStringLiteral(" 0901234567 / 0912 345 678 ; 0901234567 ")),
              (QStringList{QStringLiteral("0901234567"), QStringLiteral("0912 345 678")}));
    EXPECT_EQ(Utils::parseMultiValues(QStringLiteral("a@x.vn, A@x.vn|\nb@x.vn")),
              (QStringList{QStringLiteral("a@x.vn"), QStringLiteral("A@x.vn"), QStringLiteral("b@x.vn")}));
    // Parsing kept both spellings above, but merging emails ignores case and keeps the first.
    EXPECT_EQ(Utils::mergeMultiEmails({QStringLiteral("a@x.vn, A@x.vn")}), QStringLiteral("a@x.vn"));
    // Commas belong to an address, so only the other separators split it. Repeats are found
    // without regard to case, accented letters included.
    EXPECT_EQ(Utils::parseMultiAddresses(QStringLiteral("12 Lê Lợi, Quận 1; 5 Hai Bà Trưng | 12 LÊ LỢI, QUẬN 1")),
              (QStringList{QStringLiteral("12 Lê Lợi, Quận 1"), QStringLiteral("5 Hai Bà Trưng")}));
    EXPECT_TRUE(Utils::parseMultiValues(std::nullopt).isEmpty());
    EXPECT_TRUE(Utils::parseMultiValues(QStringLiteral(" ;, ")).isEmpty());
}

TEST(ContactInteractionUtilsTest, MergesFieldsWithoutTheSameNumberTwice)
{
    // +84 and a leading 0 stand for the same number, so the two are one value; the spelling that
    // came first is kept.
    EXPECT_EQ(Utils::mergeMultiPhones({QStringLiteral("0901234567"), QStringLiteral("+84 901 234 567")}),
              QStringLiteral("0901234567"));
    // A value without digits is not a number to compare, but it is still kept.
    EXPECT_EQ(Utils::mergeMultiPhones({QStringLiteral("0901234567; 0912345678"), QStringLiteral("ext")}),
              QStringLiteral("0901234567, 0912345678, ext"));
    // Joined with a semicolon, because a comma would not separate the addresses when the field is
    // split again.
    EXPECT_EQ(Utils::mergeMultiAddresses({QStringLiteral("A, B"), QStringLiteral("a, b; C")}),
              QStringLiteral("A, B; C"));
}

TEST(ContactInteractionUtilsTest, CleansNumbersForEachWayOfReachingThem)
{
    // WhatsApp wants the country code without a plus, so 0901234567 becomes 84901234567; the
    // regional messenger wants the leading 0, so +84901234567 goes the other way. Numbers too
    // short for either pattern, such as 012345678 or 8490123456, keep their digits unchanged.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        // input, direct call, WhatsApp, regional messenger
        {"090 123 4567", "0901234567", "84901234567", "0901234567"},
        {"012345678", "012345678", "012345678", "012345678"},
        {"+84 90 123 4567", "+84901234567", "84901234567", "0901234567"},
        {"  +84 (90) 123-4567 ", "+84901234567", "84901234567", "0901234567"},
        {"8490123456", "8490123456", "8490123456", "8490123456"},
        {"(090) 123", "090123", "090123", "090123"},
    };
    for (const auto& [input, call, whatsApp, regional] : cases) {
        EXPECT_EQ(Utils::cleanPhoneForDirectCall(QString::fromLatin1(input)), QString::fromLatin1(call)) << input;
        EXPECT_EQ(Utils::cleanPhoneForWhatsApp(QString::fromLatin1(input)), QString::fromLatin1(whatsApp)) << input;
        EXPECT_EQ(Utils::cleanPhoneForRegionalMessenger(QString::fromLatin1(input)), QString::fromLatin1(regional))
            << input;
    }
}

// Refuses what the desktop launcher refuses.
class RecordingLauncher final : public plugins::UrlLauncherPlugin {
public:
    bool canLaunch(const QUrl& url) const override { return plugins::isStandardLaunchAddress(url); }
    QCoro::Task<bool> launch(QUrl url) override
    {
        // Recorded before the outcome is decided, so refused and failing launches are in the list
        // as well.
        launched << url;
        if (throws)
            throw std::runtime_error("no handler");
        co_return accepts && canLaunch(url);
    }
    QList<QUrl> launched;
    bool accepts = true;
    bool throws = false;
};

class ContactLaunchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto launcher = std::make_unique<RecordingLauncher>();
        // The pointer is taken before the move; from then on the registry owns the launcher, and
        // launcher_ only observes it.
        launcher_ = launcher.get();
        registry_.registerPlugin(std::move(launcher));
        Utils::setPluginRegistry(&registry_);
        ContactLinkSettings links;
        links.regionalMessengerBase = QStringLiteral("https://chat.example.vn");
        links.regionalMessengerName = QStringLiteral("Chat");
        Utils::setLinkSettings(links);
    }
    void TearDown() override
    {
        // The utilities hold a plain pointer to registry_, which is destroyed with the fixture, so
        // it must not stay set.
        Utils::setPluginRegistry(nullptr);
        Utils::setLinkSettings({});
    }

    plugins::PluginRegistry registry_;
    RecordingLauncher* launcher_ = nullptr;
};

TEST_F(ContactLaunchTest, HandsTheSystemTheAddressOfEachWay)
{
    EXPECT_TRUE(awaitTask(Utils::launchDirectPhoneCall(QStringLiteral(" +84 (90) 123-4567"))));
    EXPECT_TRUE(awaitTask(Utils::launchSms(QStringLiteral("090 123 4567"))));
    EXPECT_TRUE(awaitTask(Utils::launchEmail(QStringLiteral(" an@x.vn "))));
    EXPECT_TRUE(awaitTask(Utils::launchMapSearch(QStringLiteral(" 12 Lê Lợi, Quận 1 & co "))));
    EXPECT_TRUE(awaitTask(Utils::launchWhatsApp(QStringLiteral("090 123 4567"))));
    EXPECT_TRUE(awaitTask(Utils::launchRegionalMessenger(QStringLiteral("+84 90 123 4567"))));
    const auto& settings = Utils::linkSettings();
    // In the order of the calls above. The map and WhatsApp bases are read from the settings
    // because the fixture leaves them at their defaults.
    const QStringList expected{
        QStringLiteral("tel:+84901234567"),
        QStringLiteral("sms:0901234567"),
        QStringLiteral("mailto:an@x.vn"),
        settings.mapSearchBase + QStringLiteral("/maps/search/?api=1&query=12%20L%C3%AA%20L%E1%BB%A3i%2C%20Qu%E1%BA%ADn%201%20%26%20co"),
        settings.whatsAppBase + QStringLiteral("/84901234567"),
        settings.regionalMessengerBase + QStringLiteral("/0901234567"),
    };
    ASSERT_EQ(launcher_->launched.size(), expected.size());
    // Compared in encoded form to show the escaping: a bare & in the address would end the query
    // value, so it has to arrive as %26.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(QString::fromUtf8(launcher_->launched[i].toEncoded()), expected[i]);
}

TEST_F(ContactLaunchTest, NothingToOpenARefusalOrAnErrorGivesFalse)
{
    EXPECT_FALSE(awaitTask(Utils::launchDirectPhoneCall(QStringLiteral(" - "))));
    EXPECT_FALSE(awaitTask(Utils::launchEmail(QStringLiteral("  "))));
    EXPECT_FALSE(awaitTask(Utils::launchMapSearch(QString())));
    EXPECT_FALSE(awaitTask(Utils::launchWhatsApp(QStringLiteral("abc"))));
    // None of the four inputs leaves anything to open after trimming or cleaning, so the launcher
    // was not even asked.
    EXPECT_TRUE(launcher_->launched.isEmpty());
    launcher_->accepts = false;
    EXPECT_FALSE(awaitTask(Utils::launchSms(QStringLiteral("0901234567"))));
    launcher_->throws = true;
    // The launcher's exception must not get out to the caller; it counts as a plain false.
    EXPECT_FALSE(awaitTask(Utils::launchRegionalMessenger(QStringLiteral("0901234567"))));
    Utils::setPluginRegistry(nullptr);
    EXPECT_FALSE(awaitTask(Utils::launchDirectPhoneCall(QStringLiteral("0901234567"))));
}

TEST_F(ContactLaunchTest, TheRegionalMessengerIsOfferedWhenTheDeploymentNamesItAndNotWithoutAnAddress)
{
    {
        // The spaces around the address have to be trimmed for the URL expected below. Both scopes
        // end before the checks, which therefore rest on the values deployed() read.
        const testing::EnvironmentScope url("TESSALY_REGIONAL_MESSENGER_URL", " https://chat.example.vn ");
        const testing::EnvironmentScope name("TESSALY_REGIONAL_MESSENGER_NAME", "Chat");
        Utils::setLinkSettings(ContactLinkSettings::deployed());
    }
    EXPECT_TRUE(Utils::linkSettings().hasRegionalMessenger());
    EXPECT_EQ(Utils::linkSettings().regionalMessengerName, QStringLiteral("Chat"));
    EXPECT_TRUE(awaitTask(Utils::launchRegionalMessenger(QStringLiteral("+84 90 123 4567"))));
    ASSERT_EQ(launcher_->launched.size(), 1);
    EXPECT_EQ(launcher_->launched[0], QUrl(QStringLiteral("https://chat.example.vn/0901234567")));

    ContactLinkSettings cleared = Utils::linkSettings();
    // Only the address is cleared and the name stays, so it is the address that decides whether
    // the messenger is offered.
    cleared.regionalMessengerBase.clear();
    Utils::setLinkSettings(cleared);
    EXPECT_FALSE(Utils::linkSettings().hasRegionalMessenger());
    EXPECT_FALSE(awaitTask(Utils::launchRegionalMessenger(QStringLiteral("0901234567"))));
    EXPECT_EQ(launcher_->launched.size(), 1);
}

TEST(MultiValueInputGroupTest, RowsEditJoinAndFillFromTheStoredField)
{
    MultiValueInputGroup phones({}, false, true);
    // A group without values still has one empty row to type into.
    EXPECT_EQ(phones.rows(), QStringList{QString()});
    phones.populateIfEmpty(QStringLiteral("0901234567 / 0912345678"));
    EXPECT_EQ(phones.rowCount(), 2);
    phones.addRow();
    phones.setRowText(2, QStringLiteral(" +84 901 234 567 "));
    // The third row is the first number in another spelling, so the joined value leaves it out,
    // though the row itself remains.
    EXPECT_EQ(phones.joinedValue(), QStringLiteral("0901234567, 0912345678"));
    phones.removeRowAt(0);
    // With the first row gone, the +84 spelling is no longer a repeat and appears as typed,
    // trimmed at the ends.
    EXPECT_EQ(phones.joinedValue(), QStringLiteral("0912345678, +84 901 234 567"));

    // Anything typed keeps a stored field out.
    MultiValueInputGroup addresses({}, true);
    addresses.setRowText(0, QStringLiteral(" x"));
    addresses.populateIfEmpty(QStringLiteral("A, B; C"));
    EXPECT_EQ(addresses.rows(), QStringList{QStringLiteral(" x")});
    // Emptying the only row makes the group count as empty again, so the stored field is now
    // accepted.
    addresses.setRowText(0, QString());
    addresses.populateIfEmpty(QStringLiteral("A, B; C"));
    EXPECT_EQ(addresses.rows(), (QStringList{QStringLiteral("A, B"), QStringLiteral("C")}));
    EXPECT_EQ(addresses.joinedValue(), QStringLiteral("A, B; C"));

    // The last row is cleared rather than removed.
    MultiValueInputGroup emails({QStringLiteral("a@x.vn")}, false);
    EXPECT_TRUE(emails.hasAnyNonEmpty());
    emails.removeRowAt(0);
    EXPECT_EQ(emails.rows(), QStringList{QString()});
    EXPECT_FALSE(emails.hasAnyNonEmpty());
}

} // namespace
} // namespace tessaly::widgets
