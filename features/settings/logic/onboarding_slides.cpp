/*
 * Builds the four onboarding slides for a language and turns each into a map that QML can read.
 * The texts are chosen while the list is built, so a language change needs a new list. Title
 * markup is worked out only on conversion, from the slide's title, highlight and accent. The last
 * slide takes its title and two of its chips from the organisation settings.
 */
#include "features/settings/logic/onboarding_slides.h"

#include "core/matrix/organisation_settings.h"

namespace tessaly::features::settings {
namespace {

const QString kBlue = QStringLiteral("#3B82F6");
const QString kGreen = QStringLiteral("#10B981");
const QString kViolet = QStringLiteral("#8B5CF6");

} // namespace

// The highlight gets no key of its own; it reaches the map only through titleMarkup, next to the
// plain title.
QVariantMap OnboardingSlide::toVariant() const
{
    return {{QStringLiteral("kind"), kind},
            {QStringLiteral("kicker"), kicker},
            {QStringLiteral("title"), title},
            {QStringLiteral("titleMarkup"), titleMarkup()},
            {QStringLiteral("description"), description},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("accent"), accent},
            {QStringLiteral("chips"), chips}};
}

// Splits the title around the first, case-sensitive match of the highlight. For the title "A &
// Orvex B" and highlight "Orvex", at is 4: the text before it is escaped, "Orvex" is coloured, and
// the rest starts at 4 + 5 = 9.
QString OnboardingSlide::titleMarkup() const
{
    // The legal name comes from the environment: escape everything shown as markup.
    const qsizetype at = highlight.isEmpty() ? -1 : title.indexOf(highlight);
    // An empty highlight is forced to -1 because indexOf finds an empty string at 0, which would
    // add an empty font element.
    if (at < 0)
        return title.toHtmlEscaped();
    // Each piece is escaped after cutting, since escaping lengthens characters such as & and would
    // make the position wrong. Passing both values to one arg call keeps a "%1" inside the
    // highlight from being replaced.
    return title.left(at).toHtmlEscaped() + QStringLiteral("<font color=\"%1\">%2</font>").arg(accent, highlight.toHtmlEscaped())
           + title.mid(at + highlight.size()).toHtmlEscaped();
}

std::vector<OnboardingSlide> onboardingSlides(const QString& languageCode)
{
    // The match is exact: "vi-VN" or "VI" gets the English texts.
    const bool vi = languageCode == QLatin1String("vi");
    // Only strings passed through pick vary with the language; a plain literal is the same in
    // both.
    const auto pick = [vi](const char* vietnamese, const char* english) {
        return QString::fromUtf8(vi ? vietnamese : english);
    };
    std::vector<OnboardingSlide> slides;
    // Designated initialisers must follow the order in which OnboardingSlide declares its fields,
    // so reordering the struct means reordering these blocks.
    slides.push_back({
        .kind = QStringLiteral("chat"),
        .kicker = QStringLiteral("SIÊU LIÊN LẠC DOANH NGHIỆP"),
        .title = pick("Siêu liên lạc & Điều phối Doanh nghiệp", "Enterprise Super Chat & Logistics Dispatch"),
        .highlight = QStringLiteral("Tessaly@Orvex"),
        .description = pick("Giải pháp nhắn tin, gọi thoại/video và điều phối công việc thời gian thực tốc độ cao "
                            "dành riêng cho Cán bộ Nhân viên & Đối tác Orvex.",
                            "Real-time messaging, voice/video calls, and agile logistics coordination for Orvex "
                            "teams & partners."),
        .icon = QStringLiteral("💬"),
        .accent = kBlue,
        .chips = {pick("⚡ Tốc độ tức thì", "⚡ Ultra-fast"), pick("📦 Điều phối vận đơn", "📦 Logistics Dispatch"),
                  pick("👥 Nhóm phòng ban", "👥 Team Workspaces")},
    });
    // The highlight occurs in the English title, at position 15, but not in the Vietnamese one,
    // which therefore comes out as plain escaped text.
    slides.push_back({
        .kind = QStringLiteral("security"),
        .kicker = QStringLiteral("CHUẨN BẢO MẬT MATRIX"),
        .title = pick("Bảo mật Tuyệt đối & Mã hóa Đầu cuối", "Military-grade Matrix E2EE Security"),
        .highlight = QStringLiteral("Matrix E2EE"),
        .description = pick("Mọi tin nhắn, chứng từ vận đơn và tài liệu trao đổi đều được mã hóa bằng giao thức "
                            "Matrix chuẩn quân đội, đảm bảo quyền riêng tư trọn vẹn.",
                            "All messages, waybills, and sensitive documents are end-to-end encrypted with Matrix "
                            "Megolm protocol."),
        .icon = QStringLiteral("🛡"),
        .accent = kGreen,
        .chips = {pick("🔒 Mã hóa 2 chiều", "🔒 End-to-End Encrypted"),
                  pick("🛡️ Không lưu trung gian", "🛡️ Zero Knowledge"),
                  pick("🔑 Chủ quyền dữ liệu", "🔑 Data Sovereignty")},
    });
    slides.push_back({
        .kind = QStringLiteral("ai"),
        .kicker = QStringLiteral("TRỢ LÝ AI & MẠNG XÃ HỘI"),
        .title = pick("Trợ lý AI & Bảng tin Tri thức Orvex", "Smart AI Assistant & Company Feed"),
        .highlight = QStringLiteral("AI & Social"),
        .description = pick("Tích hợp AI thông minh giải đáp nghiệp vụ, tóm tắt tài liệu và Mạng xã hội gắn kết văn "
                            "hóa doanh nghiệp Orvex.",
                            "Built-in AI for workflows & document summary, paired with an internal social feed "
                            "celebrating Orvex culture."),
        .icon = QStringLiteral("✨"),
        .accent = kViolet,
        .chips = {pick("🤖 AI Thông minh", "🤖 Smart AI Bot"), pick("📰 Bảng tin Orvex", "📰 Company Feed"),
                  pick("💬 Tương tác tức thì", "💬 Agile Reactions")},
    });
    // The title is the configured legal name, so the highlight is coloured only when that name
    // contains it.
    slides.push_back({
        .kind = QStringLiteral("company"),
        .kicker = QStringLiteral("HỆ SINH THÁI DOANH NGHIỆP"),
        .title = core::OrganisationSettings::legalName(vi),
        .highlight = QStringLiteral("Orvex"),
        .description = pick("Đồng bộ liền mạch trên Web, Android, iOS và Desktop. Đồng hành cùng sự phát triển bền "
                            "vững và bứt phá của doanh nghiệp.",
                            "Seamless synchronization across Web, Android, iOS, and Desktop. Empowering logistics "
                            "innovation."),
        .icon = QStringLiteral("🏢"),
        .accent = kGreen,
        .chips = {QStringLiteral("🌐 ") + core::OrganisationSettings::domain(),
                  QStringLiteral("✉️ ") + core::OrganisationSettings::contactEmail(), QStringLiteral("📱 Đa nền tảng")},
    });
    return slides;
}

} // namespace tessaly::features::settings
