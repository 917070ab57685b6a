/*
 * Checks the app's label sets in four languages from two sides: the JSON resources must hold
 * exactly the keys of the Label and Pattern enums, and the lookup must return usable texts for
 * each of those keys. Tables of known texts then pin down wording, argument positions and the
 * handling of locale codes. The enums are read through Qt's meta-object system, so a new key is
 * picked up by the loops without being listed here, while the expected totals have to be raised by
 * hand.
 */
#include "core/l10n/app_localizations.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using l10n::Label;
using l10n::Pattern;

const char* const kLanguages[] = {"vi", "en", "km", "zh"};

// Works for enums registered with Qt's meta-object system, which supplies the names as written in
// the code.
template <class Key>
QSet<QString> enumKeys()
{
    const QMetaEnum meta = QMetaEnum::fromType<Key>();
    QSet<QString> keys;
    for (int i = 0; i < meta.keyCount(); ++i)
        keys << QString::fromLatin1(meta.key(i));
    return keys;
}

// Returns a set, so a marker used twice counts once and the order is lost: "%2 of %1" and "%1 of
// %2" give the same result. A marker is one digit long, so "%10" would be read as "%1".
QSet<QString> placeholders(const QString& text)
{
    QSet<QString> found;
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    for (const auto& match : placeholder.globalMatch(text))
        found << match.captured();
    return found;
}

QString key(Label label) { return QString::fromLatin1(QMetaEnum::fromType<Label>().valueToKey(int(label))); }
QString key(Pattern pattern) { return QString::fromLatin1(QMetaEnum::fromType<Pattern>().valueToKey(int(pattern))); }

// Adding or removing a key changes these totals: one more label makes 322 and 341. The two counts
// in the last check also bound the loops over all keys below, so they must agree with the enums.
TEST(L10nTest, TheSetHas321PlainLabelsAnd19WithArguments)
{
    EXPECT_EQ(enumKeys<Label>().size(), 321);
    EXPECT_EQ(enumKeys<Pattern>().size(), 19);
    EXPECT_EQ(l10n::kLabelCount + l10n::kPatternCount, 340);
}

TEST(L10nTest, EachLanguageFileHoldsExactlyTheKnownKeys)
{
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        QFile file(QStringLiteral(":/l10n/labels/%1.json").arg(QLatin1String(language)));
        // The path is a Qt resource, so this fails when the language file is not built into the
        // test binary.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Text that is not valid JSON gives an empty object here, and the key comparisons below
        // then fail.
        const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
        const QStringList labelKeys = json.value(QStringLiteral("labels")).toObject().keys();
        const QStringList patternKeys = json.value(QStringLiteral("patterns")).toObject().keys();
        // Comparing whole sets catches both a key missing from the file and a key the enum does
        // not know.
        EXPECT_EQ(QSet<QString>(labelKeys.begin(), labelKeys.end()), enumKeys<Label>());
        EXPECT_EQ(QSet<QString>(patternKeys.begin(), patternKeys.end()), enumKeys<Pattern>());
    }
}

TEST(L10nTest, EveryLabelHasATextInEveryLanguageAndArgumentsMatchEnglish)
{
    // English is the reference for which arguments a pattern takes.
    const L10nEn english;
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const auto labels = lookupL10n(QString::fromLatin1(language));
        for (int i = 0; i < l10n::kLabelCount; ++i) {
            // Casting the index relies on the enum values running from 0 without gaps.
            const QString text = labels->text(Label(i));
            EXPECT_FALSE(text.trimmed().isEmpty()) << key(Label(i)).toStdString();
            // A plain label is shown as it stands, so a marker in it would reach the screen; such
            // a text belongs among the patterns.
            EXPECT_TRUE(placeholders(text).isEmpty()) << key(Label(i)).toStdString();
        }
        for (int i = 0; i < l10n::kPatternCount; ++i) {
            // Not const, because remove() below edits the string in place. That check therefore
            // has to stay last, after the markers have been compared.
            QString text = labels->pattern(Pattern(i));
            EXPECT_FALSE(placeholders(text).isEmpty()) << key(Pattern(i)).toStdString();
            // Only the set of markers must match, so a translation is free to move its arguments
            // around.
            EXPECT_EQ(placeholders(text), placeholders(english.pattern(Pattern(i)))) << key(Pattern(i)).toStdString();
            // Words around the arguments, not the arguments alone.
            EXPECT_FALSE(text.remove(QRegularExpression(QStringLiteral("%\\d"))).trimmed().isEmpty());
        }
    }
}

// Several labels share a text in one language and differ in another, and these rows keep them
// apart. discoverAll and filterAll, for example, both read "All" in English and "Tất cả" in
// Vietnamese, but "全选" and "全部" in Chinese. Merging two such keys would break a row.
TEST(L10nTest, TellingLabelsReadTheSameInTheirLanguages)
{
    struct Case {
        Label label;
        QString vi, en, km, zh;
    };
    const Case cases[] = {
        {Label::cancel, "Hủy", "Cancel", "បោះបង់", "取消"},
        {Label::logout, "Đăng xuất", "Logout", "ចាកចេញ", "退出登录"},
        {Label::everyone, "Mọi người", "Everyone", "គ្រប់គ្នា", "所有人"},
        {Label::yesterday, "Hôm qua", "Yesterday", "ម្សិលមិញ", "昨天"},
        {Label::getStarted, "Bắt đầu ngay", "Get Started", "ចាប់ផ្តើម", "开始使用"},
        {Label::feed, "Nhật ký", "Feed", "ផ្ទាំងព័ត៌មាន", "动态"},
        {Label::languageEntry, "Ngôn ngữ (Language)", "Language (Ngôn ngữ)", "ភាសា (Language)", "语言设置 (Language)"},
        {Label::languageEntrySubtitle, "Tiếng Việt, English, 中文, ភាសាខ្មែរ...",
         "English, Tiếng Việt, 中文, ភាសាខ្មែរ...", "ភាសាខ្មែរ, Tiếng Việt, English, 中文...",
         "中文, Tiếng Việt, English, ភាសាខ្មែរ..."},
        // "On" twice: the privacy page and the general settings.
        {Label::privacyOn, "Bật", "On", "បើក", "开启"},
        {Label::generalOn, "Đang bật", "On", "បើក", "开启"},
        // "Invite" twice: an invitation, and inviting a member.
        {Label::invitationChip, "Lời mời", "Invite", "ការអញ្ជើញ", "邀请"},
        {Label::inviteMember, "Mời TV", "Invite", "អញ្ជើញ", "邀请成员"},
        {Label::moderatorBadge, "🛡️ Mod", "🛡️ Mod", "🛡️ Mod", "🛡️ 管理员"},
        {Label::adminBadge, "👑 Admin", "👑 Admin", "👑 Admin", "👑 群主"},
        {Label::useEmojiSas, "Dùng Emoji SAS", "Use Emoji SAS", "ប្រើ Emoji SAS", "使用 Emoji SAS 验证"},
        {Label::downloadWindowsSetup, "Tải bản cài đặt Windows", "Download Windows Setup",
         "ទាញយកកម្មវិធីដំឡើង Windows", "下载 Windows 安装包"},
        {Label::allCaughtUp, "Bạn đã đọc hết tin nhắn", "You are all caught up",
         "អ្នកបានអានសារទាំងអស់រួចរាល់ហើយ", "您已读完所有消息"},
        // "All" twice: the discover hub and the quick filters.
        {Label::discoverAll, "Tất cả", "All", "ទាំងអស់", "全选"},
        {Label::filterAll, "Tất cả", "All", "ទាំងអស់", "全部"},
        {Label::contactsDirectTab, "Trò chuyện 1-1", "Direct Messages", "ការសន្ទនាផ្ទាល់ខ្លួន", "私聊会话"},
        {Label::railDirectMessages, "Tin nhắn cá nhân", "Direct Messages", "សារផ្ទាល់ខ្លួន", "私聊消息"},
    };
    const L10nVi vi;
    const L10nEn en;
    const L10nKm km;
    const L10nZh zh;
    // Each row checks one label in all four sets; the trace names the label, as the row's texts
    // alone may fit two of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(key(c.label).toStdString());
        EXPECT_EQ(vi.text(c.label), c.vi);
        EXPECT_EQ(en.text(c.label), c.en);
        EXPECT_EQ(km.text(c.label), c.km);
        EXPECT_EQ(zh.text(c.label), c.zh);
    }
}

// The calls run while the table is built, so a row holds a finished text beside the expected one.
// A total of std::nullopt is shown as "?", giving "(20/?)".
TEST(L10nTest, LabelsWithArgumentsPutThemWhereTheirLanguageDoes)
{
    const L10nVi vi;
    const L10nEn en;
    const L10nKm km;
    const L10nZh zh;
    struct Case {
        const char* name;
        QString actual, expected;
    };
    // The long server notices are compared by their beginning, cut right after the part that shows
    // where the domain goes: "Máy chủ matrix.org không" is 8 + 10 + 6 = 24 characters. Changing
    // the host name there means changing the length given to left() too.
    const Case cases[] = {
        {"composer hint, room name at the end", en.composerHint("Ops"), "Type @ to mention, message to Ops..."},
        {"composer hint, room name in the middle", zh.composerHint("Ops"), "输入 @ 提及他人，向 Ops 发送消息..."},
        {"composer hint, Khmer", km.composerHint("Ops"), "វាយ @ ដើម្បីដាក់ឈ្មោះ, ផ្ញើសារទៅកាន់ Ops..."},
        {"new invites", vi.newInvites(3), "LỜI MỜI MỚI (3)"},
        {"account switch hint", vi.accountSwitchHint("Lan"), "Lan (Nhấn để chuyển tài khoản hoặc xem hồ sơ)"},
        {"new items badge", zh.newItemsBadge(12), "12 条新消息"},
        {"space tooltip", vi.spaceTooltip("Kho"), "Không gian: Kho"},
        {"members header", km.membersHeader(40), "សមាជិក (40)"},
        {"pinned header", en.pinnedHeader(2), "PINNED (2)"},
        {"direct messages header", vi.directMessagesHeader(5), "CÁ NHÂN (5)"},
        {"group chats header", zh.groupChatsHeader(7), "群聊会话 (7)"},
        {"unread header", vi.unreadHeader(0), "CHƯA ĐỌC (0)"},
        {"all rooms header", en.allRoomsHeader(120), "ALL ROOMS (120)"},
        {"new version", vi.newVersionAvailable("v1.2.0"), "Đã có bản mới v1.2.0"},
        {"official APK", en.officialApkReady("1.2.0"), "Official APK update (1.2.0) is ready to download."},
        {"deactivation warning", zh.accountDeactivationWarning("@an:orvex.vn"),
         "账号 @an:orvex.vn 将被永久停用并立即退出登录。您将无法再次登录或恢复此账号的加密聊天记录。"},
        {"loading members", vi.loadingMembers(20, 45), "Đang tải danh sách thành viên (20/45)…"},
        {"loading members, total unknown", en.loadingMembers(20, std::nullopt), "Loading members list (20/?)…"},
        {"incomplete members, total unknown", km.incompleteMembers(3, std::nullopt),
         "មិនទាន់ផ្ទុកសមាជិកគ្រប់គ្រាន់ (3/?)។"},
        {"central sign-in host", zh.centralizedAuthVia("sso.orvex.vn"), "通过 sso.orvex.vn 进行统一身份认证"},
        {"public server notice, domain inside", vi.publicServerRegistrationNotice("matrix.org").left(24),
         "Máy chủ matrix.org không"},
        {"public server notice, domain first", en.publicServerRegistrationNotice("matrix.org").left(25),
         "matrix.org does not suppo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(L10nTest, ArgumentsAreInsertedAsTheyAre)
{
    const L10nEn en;
    // A room name may itself contain something like "%1". It has to come out unchanged and must
    // not be taken for a marker to fill in.
    EXPECT_EQ(en.composerHint("100%1 %2 done"), "Type @ to mention, message to 100%1 %2 done...");
    // An empty argument is accepted and leaves the words around it, including the trailing space.
    EXPECT_EQ(en.spaceTooltip(""), "Space: ");
}

TEST(L10nTest, LookupTakesTheLanguageOfTheLocaleAndIgnoresTheRest)
{
    struct Case {
        const char* locale;
        QString language;
    };
    // Both separators are accepted, case does not matter, and script and region are dropped:
    // "zh-Hant-TW" ends up as "zh".
    const Case cases[] = {
        {"vi", "vi"}, {"en_GB", "en"}, {"en-US", "en"}, {"zh_TW", "zh"}, {"zh-Hant-TW", "zh"}, {"km_KH", "km"},
        {"EN", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_TRUE(isL10nSupported(QString::fromLatin1(c.locale)));
        const auto labels = lookupL10n(QString::fromLatin1(c.locale));
        EXPECT_EQ(labels->languageCode(), c.language);
        EXPECT_EQ(resolveL10nLanguage(QString::fromLatin1(c.locale)), c.language);
    }
    // The casts check that the concrete set of the language is returned, which the language code
    // alone would not prove. The object from lookupL10n lives until the end of the statement, long
    // enough for the cast.
    EXPECT_NE(dynamic_cast<const L10nZh*>(lookupL10n("zh_TW").get()), nullptr);
    EXPECT_NE(dynamic_cast<const L10nEn*>(lookupL10n("en_GB").get()), nullptr);
    EXPECT_NE(dynamic_cast<const L10nKm*>(lookupL10n("km").get()), nullptr);
    EXPECT_NE(dynamic_cast<const L10nVi*>(lookupL10n("vi").get()), nullptr);
}

// The two functions treat the same input differently: resolveL10nLanguage falls back to "vi",
// while lookupL10n throws. Code holding a code of unknown origin has to resolve it before looking
// it up.
TEST(L10nTest, AnUnsupportedLocaleIsAnErrorNamingIt)
{
    struct Case {
        const char* locale;
        const char* named;
    };
    // The error names the locale after normalising: "iw-IL" has its old subtag replaced and its
    // hyphen turned into an underscore, giving "he_IL". An empty locale is named by a pair of
    // quotes.
    const Case cases[] = {{"fr", "\"fr\""}, {"de_AT", "\"de_AT\""}, {"iw-IL", "\"he_IL\""}, {"", "\"\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_FALSE(isL10nSupported(QString::fromLatin1(c.locale)));
        EXPECT_EQ(resolveL10nLanguage(QString::fromLatin1(c.locale)), "vi");
        try {
            lookupL10n(QString::fromLatin1(c.locale));
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            const std::string start = std::string("L10n.delegate failed to load unsupported locale ") + c.named + ". ";
            // Searching backwards from position 0 can match only at the very start, so 0 means the
            // message begins with this text.
            EXPECT_EQ(message.rfind(start, 0), 0u) << message;
            // A note on where the label sets come from follows.
            EXPECT_GT(message.size(), start.size() + 20) << message;
        }
    }
}

TEST(L10nTest, DeprecatedLanguageSubtagsAreReplaced)
{
    // "MO_md" is lowered, loses its region and is then replaced, giving "ro". A code with no
    // replacement passes through, even an unknown one like "xyz": this step does not ask whether
    // the app supports the language.
    const std::pair<const char*, const char*> cases[] = {
        {"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}, {"aam", "aas"}, {"zkb", "kjh"},
        {"MO_md", "ro"}, {"vi", "vi"}, {"xyz", "xyz"},
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(normalizedLanguageCode(QString::fromLatin1(locale)), QLatin1String(expected)) << locale;
}

TEST(L10nTest, TheAppDeclaresItsLanguagesWithVietnameseFirst)
{
    // The list comparison is sensitive to order. The extra parentheses keep the macro from
    // splitting the braces at their commas.
    EXPECT_EQ(supportedLanguageCodes(), (QStringList{"vi", "en", "km", "zh"}));
}

} // namespace
} // namespace tessaly::core
