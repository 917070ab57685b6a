/*
 * Holds the texts for publishing a post and for the event, survey and date picker forms, looked up
 * by role and language. A row is a role followed by its texts in the fixed order vi, en, km, zh,
 * so a text put in the wrong place shows up in the wrong language without any error. Several roles
 * are only pieces to be joined around a value, which is why their spaces at the start or end
 * matter. The limits named in the texts, 2 and 8 options, are plain characters and follow no
 * constant.
 */
#include "features/social/screens/post_composer_labels.h"

namespace tessaly::features::social {
namespace {

// vi, en, km, zh
const core::LocalizedLabel kComposerLabels[] = {
    {"publish", {"Đăng", "Post", "បង្ហោះ", "发布"}},
    {"eventPageTitle", {"Tạo sự kiện", "Create event", "បង្កើតព្រឹត្តិការណ៍", "创建活动"}},
    {"eventBanner",
     {"Sự kiện công ty & Team building", "Company events & team building", "ព្រឹត្តិការណ៍ក្រុមហ៊ុន និងការកសាងក្រុម",
      "公司活动与团建"}},
    {"eventName", {"Tên sự kiện", "Event name", "ឈ្មោះព្រឹត្តិការណ៍", "活动名称"}},
    {"eventStart", {"Bắt đầu", "Starts", "ចាប់ផ្តើម", "开始"}},
    {"eventEnd", {"Kết thúc", "Ends", "បញ្ចប់", "结束"}},
    {"eventPlace", {"Địa điểm / Phòng họp", "Place / meeting room", "ទីកន្លែង / បន្ទប់ប្រជុំ", "地点 / 会议室"}},
    {"eventDetails",
     {"Nội dung chi tiết / Lịch trình", "Details / agenda", "ព័ត៌មានលម្អិត / កម្មវិធី", "详细内容 / 日程"}},
    {"eventNameRequired", {"Vui lòng nhập tên sự kiện", "Please enter the event name", "សូមបញ្ចូលឈ្មោះព្រឹត្តិការណ៍",
                           "请输入活动名称"}},
    {"eventCreatedPrefix", {"✅ Đã tạo sự kiện ", "✅ Created the event ", "✅ បានបង្កើតព្រឹត្តិការណ៍ ", "✅ 已创建活动 "}},
    {"eventCreatedSuffix", {" trên Bảng tin!", " on the feed!", " នៅលើព័ត៌មាន!", " 于动态！"}},
    {"eventFailed", {"Lỗi tạo sự kiện: ", "Could not create the event: ", "មិនអាចបង្កើតព្រឹត្តិការណ៍: ", "创建活动失败："}},
    {"surveyPageTitle", {"Tạo khảo sát", "Create survey", "បង្កើតការស្ទង់មតិ", "创建调查"}},
    {"surveyQuestion", {"Câu hỏi khảo sát", "Survey question", "សំណួរស្ទង់មតិ", "调查问题"}},
    {"surveyQuestionHint",
     {"Nhập nội dung câu hỏi muốn lấy ý kiến đồng nghiệp...", "Write the question you want colleagues to answer...",
      "សរសេរសំណួរដែលចង់សួរមិត្តរួមការងារ...", "输入想征求同事意见的问题..."}},
    {"surveyOptions", {"Các phương án lựa chọn", "Answer options", "ជម្រើសចម្លើយ", "选项"}},
    {"surveyOptionHint", {"Lựa chọn ", "Option ", "ជម្រើស ", "选项 "}},
    {"surveyAddOptionPrefix", {"Thêm lựa chọn (", "Add option (", "បន្ថែមជម្រើស (", "添加选项 ("}},
    {"surveyAddOptionSuffix", {"/8)", "/8)", "/8)", "/8)"}},
    {"surveyDuration", {"Thời hạn bình chọn", "Voting period", "រយៈពេលបោះឆ្នោត", "投票期限"}},
    {"surveyDaysSuffix", {" ngày", " days", " ថ្ងៃ", " 天"}},
    {"surveyQuestionRequired", {"Vui lòng nhập câu hỏi khảo sát", "Please enter the survey question",
                                "សូមបញ្ចូលសំណួរស្ទង់មតិ", "请输入调查问题"}},
    {"surveyOptionsRequired", {"Cần ít nhất 2 lựa chọn cho khảo sát", "A survey needs at least 2 options",
                               "ការស្ទង់មតិត្រូវការយ៉ាងហោចណាស់ 2 ជម្រើស", "调查至少需要 2 个选项"}},
    {"surveyCreated", {"✅ Đã đăng khảo sát lên Bảng tin thành công!", "✅ The survey is on the feed!",
                       "✅ បានបង្ហោះការស្ទង់មតិលើព័ត៌មានដោយជោគជ័យ!", "✅ 调查已成功发布到动态！"}},
    {"surveyFailed", {"Lỗi tạo khảo sát: ", "Could not create the survey: ", "មិនអាចបង្កើតការស្ទង់មតិ: ", "创建调查失败："}},
    {"pickerMonth", {"Tháng ", "Month ", "ខែ ", "月份 "}},
    {"pickerCancel", {"Hủy", "Cancel", "បោះបង់", "取消"}},
    {"pickerConfirm", {"Xong", "Done", "រួចរាល់", "完成"}},
};

} // namespace

// Hands the base class the table, which has static storage and so outlives the label objects.
PostComposerLabels::PostComposerLabels(QObject* parent) : core::LocalizedLabels(kComposerLabels, parent) {}

// Lets C++ code get a text without creating a label object. The pieces are fetched one by one: in
// English, surveyAddOptionPrefix, the number 3 and surveyAddOptionSuffix join to "Add option
// (3/8)". The language is passed on each call, so nothing here remembers it.
QString PostComposerLabels::text(const char* role, const QString& languageCode)
{
    return textIn(kComposerLabels, role, languageCode);
}

} // namespace tessaly::features::social
