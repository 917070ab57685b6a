/*
 * Builds the wording of an invitation, from the banner through the decline confirmation to the
 * message told after the answer. One function fills the whole struct for either a group or a
 * direct chat, so the banner and the later messages agree as long as callers pass the same
 * arguments.
 */
#include "features/chat/room_shell/stranger_banner_texts.h"

#include "core/l10n/four_language_text.h"

namespace tessaly::features::chat {
namespace {

using core::FourLanguageText;

// The strings go in the order Vietnamese, English, Khmer, Chinese. Only these button labels depend
// on l10n; the other texts are the same in each language.
constexpr FourLanguageText kDecline{"Từ chối", "Decline", "បដិសេធ", "拒绝"};
constexpr FourLanguageText kDeclineAndDelete{"Từ chối & Xóa", "Decline & Delete", "បដិសេធ & លុប", "拒绝并删除"};
constexpr FourLanguageText kJoinGroup{"Tham gia nhóm", "Join Group", "ចូលរួមក្រុម", "加入群组"};
constexpr FourLanguageText kAcceptRequest{"Đồng ý kết nối", "Accept Request", "យល់ព្រមភ្ជាប់ទំនាក់ទំនង", "同意连接"};

} // namespace

StrangerBannerTexts strangerBannerTexts(bool isGroup, const QString& chatName, const core::L10n& l10n)
{
    StrangerBannerTexts texts;
    // A group named Team becomes "Team" with the quotes. Only the group texts use this form; the
    // direct chat title starts with the bare name.
    const QString quoted = u'"' + chatName + u'"';
    if (isGroup) {
        texts.heading = QStringLiteral("👥 LỜI MỜI THAM GIA NHÓM");
        texts.title = QStringLiteral("Bạn được mời tham gia nhóm ") + quoted;
        texts.body = QStringLiteral("Tham gia nhóm để xem tin nhắn và trao đổi cùng các thành viên.");
        texts.declineLabel = kDecline.in(l10n);
        texts.acceptLabel = kJoinGroup.in(l10n);
        texts.confirmTitle = QStringLiteral("Từ chối lời mời vào nhóm?");
        texts.confirmText = QStringLiteral("Bạn sẽ từ chối lời mời tham gia nhóm ") + quoted + u'.';
        texts.confirmButton = QStringLiteral("Từ chối");
        texts.acceptedText = QStringLiteral("✅ Đã tham gia nhóm!");
        texts.declinedText = QStringLiteral("Đã từ chối lời mời vào nhóm");
        return texts;
    }
    // Direct chat from here on, as the group branch has returned. Its decline texts speak of
    // deleting the conversation too, so they have to stay in step with each other: label,
    // confirmation and the message told afterwards.
    texts.heading = QStringLiteral("👋 LỜI MỜI KẾT NỐI • TIN NHẮN TỪ NGƯỜI LẠ");
    texts.title = chatName + QStringLiteral(" muốn bắt đầu cuộc trò chuyện với bạn");
    texts.body = QStringLiteral("Nhận lời để xem thông tin và nhắn tin. Hãy cẩn trọng khi chia sẻ thông tin nhạy "
                                "cảm hoặc mã OTP.");
    texts.declineLabel = kDeclineAndDelete.in(l10n);
    texts.acceptLabel = kAcceptRequest.in(l10n);
    texts.confirmTitle = QStringLiteral("Từ chối & Xóa cuộc trò chuyện?");
    texts.confirmText = QStringLiteral("Bạn sẽ từ chối lời mời và xóa cuộc trò chuyện này khỏi danh sách.");
    texts.confirmButton = QStringLiteral("Từ chối & Xóa");
    texts.acceptedText = QStringLiteral("✅ Đã đồng ý kết nối trò chuyện!");
    texts.declinedText = QStringLiteral("Đã từ chối và xóa cuộc trò chuyện");
    return texts;
}

} // namespace tessaly::features::chat
