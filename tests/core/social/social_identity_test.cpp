#include "core/social/matrix_social_service.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

TEST(SocialIdentityForms, LocalpartsKeepOnlyTheAliasSafeCharacters)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("@an.nguyen:s.test"), QStringLiteral("an.nguyen")},
        {QStringLiteral("  @a=b_c-d:s.test "), QStringLiteral("a=b_c-d")},
        {QStringLiteral("@lê văn:s.test"), QStringLiteral("l__v_n")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("@:s.test"), QStringLiteral("user")},
        {QStringLiteral("   "), QStringLiteral("user")},
    };
    for (const auto& [id, localpart] : cases)
        EXPECT_EQ(MatrixSocialService::extractLocalpart(id), localpart) << id.toStdString();
}

TEST(SocialIdentityForms, DomainsKeepTheirPortAndFallBackWhenMissing)
{
    const QString fallback = QStringLiteral("default.test");
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("@an:s.test"), QStringLiteral("s.test")},
        {QStringLiteral("@an:s.test:8448"), QStringLiteral("s.test:8448")},
        {QStringLiteral("@an"), fallback},
        {QStringLiteral("@an:  "), fallback},
        {QStringLiteral("@an:s.test: "), fallback},
    };
    for (const auto& [id, domain] : cases)
        EXPECT_EQ(MatrixSocialService::extractDomain(id, fallback), domain) << id.toStdString();
}

TEST(SocialIdentityForms, WithoutAGivenDefaultTheDeploymentsDomainIsTaken)
{
    const SocialNetworkSettings before = MatrixSocialService::settings();
    const QByteArray environment = qgetenv("TESSALY_SOCIAL_DEFAULT_HOMESERVER_DOMAIN");
    qputenv("TESSALY_SOCIAL_DEFAULT_HOMESERVER_DOMAIN", " corp.example ");
    MatrixSocialService::setSettings(SocialNetworkSettings::deployed());
    for (const QString& id : {QStringLiteral("@an"), QStringLiteral("@an:  "), QString()})
        EXPECT_EQ(MatrixSocialService::extractDomain(id), QStringLiteral("corp.example")) << id.toStdString();
    EXPECT_EQ(MatrixSocialService::extractDomain(QStringLiteral("@an:s.test")), QStringLiteral("s.test"));
    MatrixSocialService::setSettings(before);
    qputenv("TESSALY_SOCIAL_DEFAULT_HOMESERVER_DOMAIN", environment);
}

TEST(SocialIdentityForms, AliasesJoinPrefixLocalpartAndDomain)
{
    const QString id = QStringLiteral("@a=b:s.test");
    EXPECT_EQ(MatrixSocialService::publicTimelineAliasLocalpart(id), QStringLiteral("social_timeline_a=b"));
    EXPECT_EQ(MatrixSocialService::publicTimelineFullAlias(id, QStringLiteral("x.test")),
              QStringLiteral("#social_timeline_a=b:s.test"));
    EXPECT_EQ(MatrixSocialService::storyRoomFullAlias(QStringLiteral("@an"), QStringLiteral("x.test")),
              QStringLiteral("#social_story_an:x.test"));
}

TEST(SocialIdentityForms, ShardKeysIgnoreCaseAndBlanksAndAlwaysHaveTwoDigits)
{
    // Expected keys worked out apart from this code, over the UTF-16 units of the lower-cased id.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("@an:s.test"), QStringLiteral("1a")},
        {QStringLiteral("  @AN:S.TEST "), QStringLiteral("1a")},
        {QStringLiteral("@binh.tran:tessaly.vn"), QStringLiteral("0b")},
        {QStringLiteral("@lê:s.test"), QStringLiteral("09")},
        {QStringLiteral("@x:y"), QStringLiteral("17")},
        {QString(), QStringLiteral("00")},
    };
    for (const auto& [id, key] : cases)
        EXPECT_EQ(MatrixSocialService::directoryShardKey(id), key) << id.toStdString();
}

QJsonObject normalized(const QJsonObject& profile)
{
    return MatrixSocialService::normalizeExtendedProfileFields(profile);
}

TEST(SocialProfileNormalisation, CanonicalKeysComeFromTheirFirstUsableAlias)
{
    const QJsonObject profile = normalized({{QStringLiteral("name"), QStringLiteral("@an:s.test")},
                                            {QStringLiteral("bio"), QStringLiteral("Kết nối và chia sẻ giá trị tích cực mỗi ngày")},
                                            {QStringLiteral("about"), QStringLiteral("Thích leo núi")},
                                            {QStringLiteral("job_title"), QStringLiteral("Kế toán")},
                                            {QStringLiteral("SoDT"), QStringLiteral("0912345678")},
                                            {QStringLiteral("phone"), QStringLiteral("+84 912345678")},
                                            {QStringLiteral("Dept_Name"), QStringLiteral(" Tài chính ")},
                                            {QStringLiteral(" unit "), QStringLiteral("Kho")}});
    EXPECT_FALSE(profile.contains(QStringLiteral("full_name")));
    EXPECT_EQ(profile.value(QStringLiteral("bio")), QStringLiteral("Thích leo núi"));
    EXPECT_EQ(profile.value(QStringLiteral("notes")), QStringLiteral("Kế toán"));
    EXPECT_EQ(profile.value(QStringLiteral("jobTitle")), QStringLiteral("Kế toán"));
    EXPECT_EQ(profile.value(QStringLiteral("phone")), QStringLiteral("+84 912345678"));
    EXPECT_EQ(profile.value(QStringLiteral("department")), QStringLiteral("Tài chính"));
    EXPECT_EQ(profile.value(QStringLiteral("organization")), QStringLiteral("Tài chính"));
    // Keys are copied trimmed, but aliases are read only under their exact spelling.
    EXPECT_EQ(profile.value(QStringLiteral("unit")), QStringLiteral("Kho"));

    const QJsonObject notesOnly = normalized({{QStringLiteral("notes"), QStringLiteral("Trưởng nhóm")}});
    EXPECT_EQ(notesOnly.value(QStringLiteral("job_title")), QStringLiteral("Trưởng nhóm"));
    EXPECT_TRUE(MatrixSocialService::isPlaceholderBio(QStringLiteral("  ")));
    EXPECT_FALSE(MatrixSocialService::isPlaceholderBio(QStringLiteral("Tôi là An")));
}

TEST(SocialProfileNormalisation, ListValuedContactsAreGatheredAndSplit)
{
    const QJsonObject profile =
        normalized({{QStringLiteral("email"), QStringLiteral("An@S.test")},
                    {QStringLiteral("emails"), QJsonArray{QJsonObject{{QStringLiteral("address"), QStringLiteral("an@s.test")}},
                                                          QStringLiteral("b@s.test")}},
                    {QStringLiteral("work_place"), QStringLiteral("Tầng 3; Tầng 4")}});
    EXPECT_EQ(profile.value(QStringLiteral("email")), QStringLiteral("An@S.test, b@s.test"));
    EXPECT_EQ(profile.value(QStringLiteral("emails")), (QJsonArray{QStringLiteral("An@S.test"), QStringLiteral("b@s.test")}));
    EXPECT_EQ(profile.value(QStringLiteral("addresses")), (QJsonArray{QStringLiteral("Tầng 3"), QStringLiteral("Tầng 4")}));
}

} // namespace
} // namespace tessaly::core
