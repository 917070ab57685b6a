/*
 * Checks the birthday rules that need neither a server nor a window. The first tests follow the
 * data: candidates are collected from directory, metadata and profiles, and birthdays still
 * missing are then filled from a cache and a limited number of fetches. The others check what is
 * made of it: banner and row texts, the card route, wishes and AI prompts, and the file name and
 * type of a picture. A counting fetcher stands in for the network and shows which users were asked
 * and how many at once.
 */
#include "features/ai/birthdays/birthday_banner_controllers.h"
#include "features/ai/birthdays/birthday_card_texts.h"
#include "features/ai/birthdays/birthdays_controller.h"
#include "features/ai/providers/birthday_provider.h"
#include "tests/support/await_task.h"

#include <QBuffer>
#include <QImage>

#include <QCoroTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <memory>

namespace tessaly::features::ai {
namespace {

using core::BirthdayCandidate;
using core::MatrixProfile;
using core::PeerAvailabilityStatus;
using tessaly::testing::awaitTask;

// Builds a JSON object from pairs; a key given twice keeps its last value.
QJsonObject object(std::initializer_list<std::pair<QString, QJsonValue>> fields)
{
    QJsonObject map;
    for (const auto& [key, value] : fields)
        map.insert(key, value);
    return map;
}

// Flattens a candidate to "id|name|avatar|birthday", with "-" for a missing avatar, so that one
// list comparison covers order and fields together.
QStringList summary(const QList<BirthdayCandidate>& candidates)
{
    QStringList lines;
    for (const BirthdayCandidate& c : candidates)
        lines << c.userId + u'|' + c.name + u'|' + c.avatarUrl.value_or(QStringLiteral("-")) + u'|' + c.rawBirthday;
    return lines;
}

TEST(BirthdayCandidates, SourcesInOrderAndHiddenBirthdaysLeftOut)
{
    // Each entry stands for a rule: a user listed twice keeps the first entry, a deactivated one
    // is dropped, and one without a name is called by the local part of the id, so "@raw:x"
    // becomes "raw". Display names are cut at the first " - ".
    const QList<MatrixProfile> directory = {
        {QStringLiteral("@social:x"), QStringLiteral("Ignored - NV01 - Kế toán"), QStringLiteral("mxc://x/a"),
         PeerAvailabilityStatus::active},
        {QStringLiteral("@meta:x"), QStringLiteral("Trần Bình - NV02 - Kinh doanh"), std::nullopt,
         PeerAvailabilityStatus::active},
        {QStringLiteral("@hidden:x"), QStringLiteral("Ẩn"), std::nullopt, PeerAvailabilityStatus::active},
        {QStringLiteral("@meta-hidden:x"), QStringLiteral("Ẩn 2"), std::nullopt, PeerAvailabilityStatus::active},
        {QStringLiteral("@gone:x"), QStringLiteral("Gone"), std::nullopt, PeerAvailabilityStatus::deactivated},
        {QStringLiteral("@social:x"), QStringLiteral("Twice"), std::nullopt, PeerAvailabilityStatus::active},
        {QStringLiteral("@raw:x"), std::nullopt, std::nullopt, PeerAvailabilityStatus::active},
    };
    // Metadata fills what the profile lacks and adds users missing from the directory. The hidden
    // flag drops a user even with a birthday given, a user without a birthday stays, and a key
    // without a leading "@" is ignored.
    const core::UserMetadataMap::Records metadata = {
        {QStringLiteral("@social:x"), object({{"birthday", "01/01"}, {"full_name", "Meta name"}})},
        {QStringLiteral("@meta:x"), object({{"birthday", " 1990-05-02 "}})},
        {QStringLiteral("@hidden:x"), object({{"birthday", "03/03"}})},
        {QStringLiteral("@meta-hidden:x"), object({{"birthday", "04/04"}, {"birthday_hidden", true}})},
        {QStringLiteral("@only:x"), object({{"displayname", "Lê Chi - NV03"}, {"birthday", "05/05"}})},
        {QStringLiteral("@only-full:x"), object({{"full_name", " Phạm Dũng "}})},
        {QStringLiteral("no-at:x"), object({{"birthday", "06/06"}})},
    };
    // The profile wins over metadata: "@social:x" gets 07/03 and its own full name, not 01/01 and
    // "Meta name". The hidden flag counts as the text "true" as well as a boolean.
    const QHash<QString, QJsonObject> profiles = {
        {QStringLiteral("@social:x"), object({{"birthday", "07/03"}, {"full_name", " Nguyễn An "}})},
        {QStringLiteral("@hidden:x"), object({{"birthday_hidden", "true"}})},
    };
    // The lookup answers with an empty object for users without a profile, so that case is covered
    // too.
    const auto candidates = collectBirthdayCandidates(directory, metadata,
                                                      [&](const QString& userId) { return profiles.value(userId); });
    QStringList lines = summary(candidates);
    // The metadata-only users come after the directory, in any order.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.mid(0, 3),
              (QStringList{QStringLiteral("@social:x|Nguyễn An|mxc://x/a|07/03"),
                           QStringLiteral("@meta:x|Trần Bình|-|1990-05-02"), QStringLiteral("@raw:x|raw|-|")}));
    // Sorted to make the comparison independent of order; "-" sorts before ":", so "@only-full:x"
    // comes first.
    QStringList metadataOnly = lines.mid(3);
    metadataOnly.sort();
    EXPECT_EQ(metadataOnly, (QStringList{QStringLiteral("@only-full:x|Phạm Dũng|-|"),
                                         QStringLiteral("@only:x|Lê Chi|-|05/05")}));
}

// A fetcher that yields to the event loop once and records how many run at once.
struct CountingFetcher {
    // The counters are shared pointers because the struct is copied into each fetch; the copies
    // then count into the same values, and the test can read them afterwards.
    std::shared_ptr<int> running = std::make_shared<int>(0);
    std::shared_ptr<int> peak = std::make_shared<int>(0);
    std::shared_ptr<QStringList> asked = std::make_shared<QStringList>();
    QHash<QString, QString> answers;

    BirthdayFetcher fetcher() const
    {
        // Captures a copy, so the fetcher does not depend on the struct staying alive. The lambda
        // is no coroutine itself: it passes its state by value to fetch(), whose frame keeps its
        // own copy. A coroutine lambda would reach its captures through the lambda object, which
        // may be gone after a suspension.
        return [state = *this](QString userId) -> QCoro::Task<std::optional<QString>> {
            return fetch(state, std::move(userId));
        };
    }
    static QCoro::Task<std::optional<QString>> fetch(CountingFetcher state, QString userId)
    {
        // Noted before the suspension, so the list and the peak cover fetches that have started,
        // not just finished ones.
        state.asked->append(userId);
        *state.peak = std::max(*state.peak, ++*state.running);
        // Without this suspension a fetch would run to its end before the next one began, and the
        // peak would stay at 1.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        --*state.running;
        if (!state.answers.contains(userId))
            co_return std::nullopt;
        co_return state.answers.value(userId);
    }
};

TEST(BirthdayEnrichment, CacheFirstThenAtMost500FetchesSixteenAtATime)
{
    QList<BirthdayCandidate> candidates;
    candidates.append({QStringLiteral("@known:x"), QStringLiteral("Known"), std::nullopt, QStringLiteral("07/03")});
    // "soon" is no date, so this candidate counts as lacking a birthday and the cache is
    // consulted.
    candidates.append({QStringLiteral("@cached:x"), QStringLiteral("Cached"), std::nullopt, QStringLiteral("soon")});
    candidates.append({QStringLiteral("@badcache:x"), QStringLiteral("Bad cache"), std::nullopt, QString()});
    // With "@badcache:x" 601 candidates need a fetch. In list order the limit of 500 covers that
    // one and u0 to u498, so u599 is out of reach although an answer waits for it.
    for (int i = 0; i < 600; ++i)
        candidates.append({QStringLiteral("@u%1:x").arg(i), QStringLiteral("U"), std::nullopt, QString()});
    CountingFetcher counting;
    // The answers cover a date with blanks around it, a text that is no date, blanks alone, a
    // valid date and one past the limit.
    counting.answers = {{QStringLiteral("@badcache:x"), QStringLiteral(" 02/02 ")},
                        {QStringLiteral("@u0:x"), QStringLiteral("not a date")},
                        {QStringLiteral("@u1:x"), QStringLiteral("   ")},
                        {QStringLiteral("@u2:x"), QStringLiteral("1991-12-24")},
                        {QStringLiteral("@u599:x"), QStringLiteral("01/01")}};
    // 31/02 is no real day, so this cached value is passed over and the user is fetched after all.
    const QHash<QString, QString> cache = {{QStringLiteral("@cached:x"), QStringLiteral("09/09")},
                                           {QStringLiteral("@badcache:x"), QStringLiteral("31/02")}};

    const BirthdayEnrichment result = awaitTask(enrichBirthdays(candidates, cache, counting.fetcher()));

    EXPECT_EQ(counting.asked->size(), kBirthdayFetchLimit);
    // The 500 fetches make 31 full batches of 16 and a last one of 4, so the peak equals the batch
    // size.
    EXPECT_EQ(*counting.peak, kBirthdayFetchBatch);
    EXPECT_FALSE(counting.asked->contains(QStringLiteral("@known:x")));
    EXPECT_FALSE(counting.asked->contains(QStringLiteral("@cached:x")));
    EXPECT_FALSE(counting.asked->contains(QStringLiteral("@u599:x")));
    // Holds just the usable answers, trimmed. What u0 and u1 returned is left out, and so are
    // values that came from the cache.
    EXPECT_EQ(result.fetched, (QHash<QString, QString>{{QStringLiteral("@badcache:x"), QStringLiteral("02/02")},
                                                       {QStringLiteral("@u2:x"), QStringLiteral("1991-12-24")}}));
    EXPECT_EQ(result.candidates[1].rawBirthday, QStringLiteral("09/09"));
    EXPECT_EQ(result.candidates[2].rawBirthday, QStringLiteral("02/02"));
    // Index 3 is u0 and index 5 is u2, after the three named candidates. An unusable answer leaves
    // the birthday empty.
    EXPECT_EQ(result.candidates[3].rawBirthday, QString());
    EXPECT_EQ(result.candidates[5].rawBirthday, QStringLiteral("1991-12-24"));
}

TEST(BirthdayTexts, BannerTextsByCount)
{
    const QStringList five = {QStringLiteral("An"), QStringLiteral("Bình"), QStringLiteral("Chi"),
                              QStringLiteral("Dũng"), QStringLiteral("Em")};
    struct Case {
        qsizetype count;
        const char* expected;
    };
    // Up to two names are written out and the rest are counted: five people give two names and 5 -
    // 2 = 3 others. No people give an empty text.
    const Case cases[] = {
        {0, ""},
        {1, "Hôm nay sinh nhật An"},
        {2, "Hôm nay sinh nhật An và Bình"},
        {3, "Hôm nay sinh nhật An, Bình và 1 người khác"},
        {5, "Hôm nay sinh nhật An, Bình và 3 người khác"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(birthdayBannerText(five.mid(0, c.count)), QString::fromUtf8(c.expected));
    }
}

TEST(BirthdayTexts, RowInitialsSubtitlesAndCardRoute)
{
    // The initial comes from the last word, in upper case; the double space before it does no
    // harm.
    EXPECT_EQ(BirthdaysController::initialOf(QStringLiteral("Nguyễn Văn  ánh")), QStringLiteral("Á"));
    EXPECT_EQ(BirthdaysController::initialOf(QStringLiteral("   ")), QStringLiteral("?"));
    // A letter followed by a combining accent stays together, so the initial is two code units
    // long here.
    EXPECT_EQ(BirthdaysController::initialOf(QStringLiteral("e\u0301m")), QStringLiteral("E\u0301"));
    // Day, month and year, then the days left. Zero days selects the wording for today, and the
    // year appears in neither subtitle.
    const core::BirthdayPerson today{QStringLiteral("@a:x"), QStringLiteral("A"), std::nullopt, {7, 3, 1990}, 0};
    core::BirthdayPerson later = today;
    later.daysLeft = 12;
    EXPECT_EQ(BirthdaysController::subtitleOf(today), QStringLiteral("Hôm nay · 07/03"));
    EXPECT_EQ(BirthdaysController::subtitleOf(later), QStringLiteral("07/03 · còn 12 ngày"));

    // Both values hold characters with a meaning in a URL. Unescaped, "&" would split the name
    // into two items and "#" would cut off the rest as a fragment.
    const QString odd = QStringLiteral("@a b&c#d:x");
    const QString name = QStringLiteral("Bình & Chi #1 + 100%");
    const QString route = BirthdaysController::cardRoute(odd, name);
    ASSERT_TRUE(route.startsWith(QStringLiteral("/ai/birthdays/card?")));
    const QUrlQuery query(QUrl(route).query());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("u"), QUrl::FullyDecoded), odd);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("n"), QUrl::FullyDecoded), name);
}

TEST(BirthdayTexts, WishCleaningAndPrompts)
{
    struct Case {
        const char* answer;
        const char* expected;
    };
    // Quotes are stripped from the ends, even when their numbers differ, and kept inside the text.
    // A closing curly quote at the start is not treated as an opening one and stays. Quotes alone
    // give an empty text, which the card controller takes as no new wish.
    const Case cases[] = {
        {"  \"Chúc mừng!\"  ", "Chúc mừng!"},
        {"\u201C\u201CChúc \"bạn\" vui\u201D", "Chúc \"bạn\" vui"},
        {"\"\"\"", ""},
        {"\u201D mở đầu lạ", "\u201D mở đầu lạ"},
        {"Không ngoặc", "Không ngoặc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(cleanedBirthdayWish(QString::fromUtf8(c.answer)), QString::fromUtf8(c.expected));
    }
    // Neighbouring days get different default wishes.
    EXPECT_NE(defaultBirthdayWish(QDate(2025, 3, 8)), defaultBirthdayWish(QDate(2025, 3, 7)));
    EXPECT_TRUE(defaultBirthdayWish(QDate(2025, 3, 8)).startsWith(QStringLiteral("Chúc bạn tuổi mới")));

    const auto messages = birthdayWishPrompt(BirthdayWishTone::formal);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].role, QStringLiteral("system"));
    EXPECT_TRUE(messages[0].content.contains(QStringLiteral("Giọng trang trọng, lịch sự")));
    EXPECT_EQ(messages[1].content, QStringLiteral("Viết một lời chúc mới."));
    // An index past the last tone falls back to the warm one instead of failing.
    EXPECT_EQ(birthdayWishToneName(birthdayWishToneAt(9)), QStringLiteral("BirthdayWishTone.warm"));

    // Wish and signature are passed with blanks around them; the prompt has to quote them trimmed.
    const QString withSignature =
        aiCardPrompt(BirthdayCardTemplate::cake, QStringLiteral("Chi"), QStringLiteral(" Vui nhé "), QStringLiteral(" An "));
    EXPECT_TRUE(withSignature.contains(QStringLiteral("trang trí bánh kem sinh nhật với nến, ánh sáng ấm áp, bố cục")));
    EXPECT_TRUE(withSignature.contains(QStringLiteral("Tên người nhận: \"Chi\". Lời chúc: \"Vui nhé\". Ký tên cuối thiệp: \"An\". Không thêm")));
    // A blank signature drops its whole sentence, so the prompt never asks for an empty signature.
    EXPECT_FALSE(aiCardPrompt(BirthdayCardTemplate::cake, QStringLiteral("Chi"), QStringLiteral("Vui"), QStringLiteral("  "))
                     .contains(QStringLiteral("Ký tên")));
}

TEST(BirthdayTexts, CardFilesFollowTheirOwnHeader)
{
    QImage square(1024, 1024, QImage::Format_RGB32);
    square.fill(Qt::red);
    // Encodes the same picture in the requested format, so the cases differ in nothing but their
    // bytes.
    const auto encoded = [&](const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        square.save(&buffer, format);
        return bytes;
    };
    struct Case {
        const char* format;
        const char* name;
        const char* mime;
    };
    const Case cases[] = {
        {"JPEG", "thiep-sinh-nhat.jpg", "image/jpeg"},
        {"PNG", "thiep-sinh-nhat.png", "image/png"},
        {"WEBP", "thiep-sinh-nhat.webp", "image/webp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const QByteArray bytes = encoded(c.format);
        // Empty when Qt has no writer for the format, for example without its WebP plugin;
        // stopping here keeps that apart from a wrong detection.
        ASSERT_FALSE(bytes.isEmpty());
        const BirthdayCardFile file = birthdayCardFile(bytes);
        EXPECT_EQ(file.fileName, QLatin1String(c.name));
        EXPECT_EQ(file.mimeType, QLatin1String(c.mime));
        EXPECT_EQ(file.size, QSize(1024, 1024));
    }
    // These two bytes begin a JPEG but are too short to be recognised as one, so the type falls
    // back to PNG.
    EXPECT_EQ(birthdayCardFile(QByteArray("\xFF\xD8")).mimeType, QStringLiteral("image/png"));
}

} // namespace
} // namespace tessaly::features::ai
