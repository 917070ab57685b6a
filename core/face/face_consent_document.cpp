/*
 * Assembles the Vietnamese agreement the user reads before enabling face suggestions, as one
 * Markdown string. The text is a list with one entry for each output line, joined at the end. The
 * consent version, the legal name and the contact address are filled in on each call; the rest is
 * fixed wording. No state is kept, so a change in the organisation settings shows in the next
 * call's result.
 */
#include "core/face/face_consent_document.h"

#include "core/matrix/organisation_settings.h"
#include "core/face/face_consent.h"

#include <QStringList>

namespace tessaly::core {

// The figures in the wording, such as 12 months, 30 days, 5 templates and 128 numbers, are plain
// text and do not follow the constants in the code: a new value for kConsentSeconds would leave
// "12 tháng" standing here. The quoted button and screen labels are fixed in the same way. Only
// the version is tied to code. Since statusAt compares a record's version with
// kFaceConsentVersion, raising that constant makes unexpired earlier consents due for renewal,
// which is how users come to be asked again after the wording changes.
QString faceConsentDocument()
{
    // Read once and used twice, in the opening paragraph and in the last point of section 5, so
    // both places show the same address within one document.
    const QString contact = OrganisationSettings::contactEmail();
    // An empty entry is the blank line between two paragraphs.
    const QStringList lines{
        QStringLiteral("# Thoả thuận xử lý dữ liệu cá nhân nhạy cảm — Nhận diện khuôn mặt để gợi ý gắn thẻ"),
        {},
        QStringLiteral("Phiên bản ") + QLatin1String(kFaceConsentVersion)
            + QStringLiteral(". Bên kiểm soát và xử lý dữ liệu: ") + OrganisationSettings::legalName(true)
            + QStringLiteral(" (đơn vị vận hành Tessaly@Orvex). Liên hệ về dữ liệu cá nhân: ") + contact
            + QStringLiteral("."),
        {},
        QStringLiteral(
            "**Đây là dữ liệu cá nhân nhạy cảm.** Đặc điểm khuôn mặt dùng để nhận dạng một người là dữ liệu sinh trắc "
            "học, thuộc nhóm dữ liệu cá nhân nhạy cảm theo pháp luật Việt Nam về bảo vệ dữ liệu cá nhân (Nghị định "
            "13/2023/NĐ-CP và Luật Bảo vệ dữ liệu cá nhân năm 2025). Chức năng này **mặc định tắt**. Bạn không bắt "
            "buộc phải bật; không bật cũng không ảnh hưởng tới việc dùng các chức năng khác hay quyền lợi của bạn."),
        {},
        QStringLiteral("## 1. Mục đích"),
        QStringLiteral(
            "Chỉ để gợi ý gắn thẻ: khi một đồng nghiệp **cũng đã bật chức năng này** chọn ảnh để đăng bài trên mạng xã "
            "hội nội bộ, app trên máy của họ có thể gợi ý gắn thẻ bạn nếu nhận ra bạn trong ảnh. Người đăng bài vẫn tự "
            "quyết định có gắn thẻ hay không. Dữ liệu không được dùng cho chấm công, giám sát, đánh giá nhân sự, quảng "
            "cáo hay bất kỳ mục đích nào khác."),
        {},
        QStringLiteral("## 2. Dữ liệu được xử lý"),
        QStringLiteral(
            "- **Mẫu khuôn mặt** của bạn: tối đa 5 dãy số (mỗi dãy 128 số) do app tính từ ảnh tự chụp khi bạn đăng ký. "
            "Mẫu không phải là ảnh và không dựng lại được thành ảnh, nhưng đủ để nhận ra bạn trong ảnh khác."),
        QStringLiteral("- Ảnh tự chụp dùng để đăng ký **chỉ được xử lý trên máy** và không được lưu hay gửi đi."),
        QStringLiteral("- Mã tài khoản, tên hiển thị, thời điểm đồng ý và thời hạn của mẫu."),
        {},
        QStringLiteral("## 3. Cách xử lý và nơi lưu"),
        QStringLiteral(
            "- Việc phát hiện khuôn mặt và tính mẫu chạy **hoàn toàn trên thiết bị** bằng model mã nguồn mở (YuNet, "
            "SFace). App **không gửi ảnh hay khuôn mặt** tới bất kỳ dịch vụ AI bên ngoài nào cho chức năng này."),
        QStringLiteral(
            "- Mẫu của bạn được lưu mã hoá trên thiết bị của bạn, và được gửi vào phòng \"Danh bạ khuôn mặt\" trên máy "
            "chủ chat của công ty. Phòng này **mã hoá đầu-cuối**, không liên thông ra máy chủ khác: máy chủ chỉ giữ bản "
            "mã, không đọc được mẫu."),
        QStringLiteral(
            "- Mẫu chỉ được giải mã trên thiết bị của những người đã tham gia phòng — tức những đồng nghiệp đã đọc và "
            "đồng ý thoả thuận này. Thiết bị của họ lưu mẫu của bạn (đã mã hoá) để so khớp ngay trên máy."),
        QStringLiteral("- Ảnh được chọn để tìm gợi ý cũng chỉ được xử lý trên máy của người chọn."),
        {},
        QStringLiteral("## 4. Thời hạn"),
        QStringLiteral(
            "- Mẫu có hiệu lực **12 tháng** kể từ khi bạn đồng ý. Gần hết hạn app sẽ hỏi lại. Nếu bạn không xác nhận, "
            "mẫu hết hiệu lực và không còn được dùng; trong vòng 30 ngày sau đó app tự xoá mẫu khỏi phòng và khỏi "
            "thiết bị ở lần mở chức năng kế tiếp."),
        QStringLiteral("- Bạn có thể rút lại bất cứ lúc nào (mục 5)."),
        QStringLiteral("- Khi bạn đăng xuất, bản lưu trên thiết bị đó bị xoá."),
        {},
        QStringLiteral("## 5. Quyền của bạn"),
        QStringLiteral(
            "- **Rút lại đồng ý và xoá dữ liệu**: bấm \"Rút lại đồng ý và xoá dữ liệu khuôn mặt\". App xoá mẫu trên "
            "thiết bị, thu hồi (redact) các sự kiện chứa mẫu của bạn trong phòng, báo cho thiết bị của đồng nghiệp xoá "
            "bản đã lưu, và rời phòng. Việc rút lại không ảnh hưởng tới tính hợp pháp của việc xử lý trước đó."),
        QStringLiteral(
            "- **Biết, truy cập, chỉnh sửa**: màn \"Gợi ý gắn thẻ\" cho biết trạng thái, ngày hết hạn và số mẫu đang "
            "dùng; bạn có thể đăng ký lại mẫu bất cứ lúc nào."),
        QStringLiteral("- Yêu cầu hạn chế xử lý, phản đối xử lý, khiếu nại hoặc yêu cầu bồi thường: liên hệ ") + contact
            + QStringLiteral("."),
        {},
        QStringLiteral("## 6. Rủi ro cần biết"),
        QStringLiteral(
            "- Nhận diện có thể sai: app có thể gợi ý nhầm người, hoặc không nhận ra bạn. Gợi ý luôn cần người đăng "
            "bài xác nhận."),
        QStringLiteral(
            "- Một đồng nghiệp đã tham gia phòng có thể sao chép mẫu của bạn khỏi thiết bị của họ bằng biện pháp kỹ "
            "thuật ngoài app. Thu hồi trong phòng không xoá được bản sao đã bị sao chép như vậy."),
        QStringLiteral("- Thiết bị của đồng nghiệp đang ngoại tuyến sẽ xoá mẫu của bạn khi trực tuyến lại."),
        {},
        QStringLiteral("## 7. Xác nhận"),
        QStringLiteral(
            "Bằng việc đánh dấu ô xác nhận và bấm \"Đồng ý và bật\", bạn xác nhận đã đọc, hiểu rằng đây là dữ liệu cá "
            "nhân nhạy cảm, và tự nguyện đồng ý cho việc xử lý nêu trên."),
    };
    // The join puts a line break between entries but none after the last, so the final one is
    // added here. Entries "A", empty and "B" become "A\n\nB\n", where the doubled break separates
    // two paragraphs. Entries without an empty one between them sit on adjacent lines, which keeps
    // the points of a section in one Markdown list. A long entry is written as several adjacent
    // literals that join with nothing between them, so it stays a single line and each piece needs
    // its own space at the seam.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace tessaly::core
