#include "core/utils/post_link.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

TEST(PostLinkTest, TheIdIsOneSegmentWithOnlyTheCharactersASegmentMayHoldLeftAsTheyAre)
{
    const struct {
        const char* id;
        const char* segment;
    } cases[] = {
        {"$abc:hs1", "$abc:hs1"},
        {"$A-z_0.9~!&'()*+,;=@x:hs", "$A-z_0.9~!&'()*+,;=@x:hs"},
        {"$a/b:hs", "$a%2Fb:hs"},
        {"$a?b=c#d:hs", "$a%3Fb=c%23d:hs"},
        {"$100%:hs", "$100%25:hs"},
        {"$khô ng:hs", "$kh%C3%B4%20ng:hs"},
        {"local_1/../../settings", "local_1%2F..%2F..%2Fsettings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(encodePostIdSegment(QString::fromUtf8(c.id)), QString::fromUtf8(c.segment));
        EXPECT_EQ(postRoutePath(QString::fromUtf8(c.id)), QStringLiteral("/posts/") + QString::fromUtf8(c.segment));
    }
}

TEST(PostLinkTest, TheLinkJoinsTheConfiguredFrontEndWithoutItsTrailingSlashes)
{
    const QByteArray before = qgetenv("TESSALY_PUBLIC_WEB_URL");
    const auto restore = qScopeGuard([&] { qputenv("TESSALY_PUBLIC_WEB_URL", before); });
    const struct {
        const char* configured;
        const char* link;
    } cases[] = {
        {"", "https://orvex.example/posts/$p%2Fq:hs"},
        {"  https://social.orvex.vn//  ", "https://social.orvex.vn/posts/$p%2Fq:hs"},
        {"https://web.example/app", "https://web.example/app/posts/$p%2Fq:hs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured);
        qputenv("TESSALY_PUBLIC_WEB_URL", c.configured);
        EXPECT_EQ(publicPostLink(QStringLiteral("$p/q:hs")), QString::fromUtf8(c.link));
    }
}

} // namespace
} // namespace tessaly::core
