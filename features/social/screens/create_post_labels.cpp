/*
 * Holds the post composer's wording in four languages as one constant table, keyed by role. The
 * object that QML creates and the static lookup both work from this table, so a wording changed
 * here changes for both. The column order is fixed, and a text put in the wrong column shows up in
 * the wrong language. Some rows are whole messages, while others are openings that calling code
 * completes with a name, a count or an error, so their last space or bracket is part of the text.
 */
#include "features/social/screens/create_post_labels.h"

namespace tessaly::features::social {
namespace {

// vi, en, km, zh
const core::LocalizedLabel kCreatePostLabels[] = {
    {"title", {"Tạo bài viết", "Create post", "បង្កើតការបង្ហោះ", "创建帖子"}},
    {"titleToWall", {"Đăng bài • ", "Post • ", "បង្ហោះ • ", "发帖 • "}},
    {"hint",
     {"Bạn đang nghĩ gì hôm nay? (Dán ảnh/tệp bằng Ctrl+V, kéo thả tệp, gõ @ gắn thẻ, # hashtag)...",
      "What's on your mind today? (Paste pictures/files with Ctrl+V, drag and drop files, type @ to tag, # hashtag)...",
      "ថ្ងៃនេះអ្នកកំពុងគិតអ្វី? (បិទភ្ជាប់រូប/ឯកសារដោយ Ctrl+V អូសទម្លាក់ឯកសារ វាយ @ ដើម្បីដាក់ស្លាក # hashtag)...",
      "今天在想什么？（用 Ctrl+V 粘贴图片/文件，拖放文件，输入 @ 标记，# 话题）..."}},
    {"hintToWall",
     {"Chia sẻ thông báo, dán ảnh/tệp (Ctrl+V) hoặc gõ @ để gắn thẻ thành viên trong ",
      "Share an announcement, paste pictures/files (Ctrl+V) or type @ to tag members of ",
      "ចែករំលែកសេចក្ដីជូនដំណឹង បិទភ្ជាប់រូប/ឯកសារ (Ctrl+V) ឬវាយ @ ដើម្បីដាក់ស្លាកសមាជិកក្នុង ",
      "分享通知，粘贴图片/文件 (Ctrl+V) 或输入 @ 标记以下成员："}},
    {"close", {"Đóng", "Close", "បិទ", "关闭"}},
    {"back", {"Quay lại", "Back", "ត្រឡប់ក្រោយ", "返回"}},
    {"publish", {"ĐĂNG", "POST", "បង្ហោះ", "发布"}},
    {"draftRestored",
     {"Đã khôi phục bản nháp chưa đăng", "Unpublished draft restored", "បានស្ដារសេចក្ដីព្រាងមិនទាន់បង្ហោះ",
      "已恢复未发布的草稿"}},
    {"draftDiscard", {"Xóa nháp", "Discard draft", "លុបសេចក្ដីព្រាង", "删除草稿"}},
    {"visibilityPublic", {"Công khai", "Public", "សាធារណៈ", "公开"}},
    {"visibilityFriends", {"Bạn bè", "Friends", "មិត្តភក្តិ", "好友"}},
    {"visibilityPrivate", {"Chỉ mình tôi", "Only me", "តែខ្ញុំ", "仅自己"}},
    {"targetChoose", {"Đăng vào Trang / Nhóm...", "Post to a page / group...", "បង្ហោះទៅទំព័រ / ក្រុម...", "发布到主页 / 群组..."}},
    {"targetPage", {"Trang", "Page", "ទំព័រ", "主页"}},
    {"targetGroup", {"Nhóm", "Group", "ក្រុម", "群组"}},
    {"chipAt", {"tại ", "at ", "នៅ ", "在 "}},
    {"chipWith", {"cùng với ", "with ", "ជាមួយ ", "与 "}},
    {"mentionTitle", {"Gắn thẻ đồng nghiệp (@", "Tag colleagues (@", "ដាក់ស្លាកសហការី (@", "标记同事 (@"}},
    {"pollEdit", {"Sửa khảo sát", "Edit poll", "កែការស្ទង់មតិ", "编辑调查"}},
    {"pollRemove", {"Gỡ khảo sát", "Remove poll", "ដកការស្ទង់មតិ", "移除调查"}},
    {"eventEdit", {"Sửa sự kiện", "Edit event", "កែព្រឹត្តិការណ៍", "编辑活动"}},
    {"eventRemove", {"Gỡ sự kiện", "Remove event", "ដកព្រឹត្តិការណ៍", "移除活动"}},
    {"fileRemove", {"Gỡ tệp", "Remove file", "ដកឯកសារ", "移除文件"}},
    {"mediaRemove", {"Gỡ", "Remove", "ដក", "移除"}},
    {"videoBadge", {"VIDEO", "VIDEO", "វីដេអូ", "视频"}},
    {"videoClip", {"Video clip", "Video clip", "វីដេអូឃ្លីប", "视频片段"}},
    {"addToPost", {"Thêm vào bài", "Add to post", "បន្ថែមទៅការបង្ហោះ", "添加到帖子"}},
    {"toolPhotos", {"Ảnh từ thư viện", "Photos from the library", "រូបពីបណ្ណាល័យ", "图库照片"}},
    {"toolVideo", {"Đăng Video / Clip", "Post a video / clip", "បង្ហោះវីដេអូ / ឃ្លីប", "发布视频 / 短片"}},
    {"toolFiles",
     {"Đính kèm Tệp / Tài liệu (PDF, Word, Excel, ZIP...)", "Attach files / documents (PDF, Word, Excel, ZIP...)",
      "ភ្ជាប់ឯកសារ (PDF, Word, Excel, ZIP...)", "附加文件 / 文档 (PDF, Word, Excel, ZIP...)"}},
    {"toolPoll", {"Tạo Khảo sát ý kiến (Poll)", "Create an opinion poll", "បង្កើតការស្ទង់មតិ", "创建意见调查"}},
    {"toolEvent", {"Tạo Sự kiện & RSVP", "Create an event & RSVP", "បង្កើតព្រឹត្តិការណ៍ និង RSVP", "创建活动与回复"}},
    {"toolCamera", {"Chụp ảnh", "Take a photo", "ថតរូប", "拍照"}},
    {"toolTag",
     {"Gắn thẻ đồng nghiệp / bạn bè (@)", "Tag colleagues / friends (@)", "ដាក់ស្លាកសហការី / មិត្តភក្តិ (@)",
      "标记同事 / 好友 (@)"}},
    {"toolFeeling", {"Cảm xúc / Hoạt động", "Feeling / Activity", "អារម្មណ៍ / សកម្មភាព", "心情 / 活动"}},
    {"toolLocation", {"Vị trí / Check-in", "Location / Check-in", "ទីតាំង / Check-in", "位置 / 签到"}},
    {"closeTitle", {"Đóng khung soạn bài?", "Close the composer?", "បិទកម្មវិធីសរសេរ?", "关闭编辑框？"}},
    {"closeText",
     {"Nội dung chữ sẽ được lưu nháp tự động, nhưng các hình ảnh, tệp đính kèm, khảo sát hoặc sự kiện đang chọn sẽ bị "
      "hủy nếu bạn đóng lúc này.",
      "The text is kept as a draft, but the chosen pictures, attached files, poll or event are discarded if you close "
      "now.",
      "អត្ថបទនឹងត្រូវរក្សាទុកជាសេចក្ដីព្រាងដោយស្វ័យប្រវត្តិ ប៉ុន្តែរូបភាព ឯកសារភ្ជាប់ ការស្ទង់មតិ ឬព្រឹត្តិការណ៍ដែលបានជ្រើសនឹងត្រូវបោះបង់ "
      "ប្រសិនបើអ្នកបិទឥឡូវនេះ។",
      "文字会自动保存为草稿，但现在关闭会丢弃所选的图片、附件、调查或活动。"}},
    {"keepComposing", {"Tiếp tục soạn", "Keep writing", "បន្តសរសេរ", "继续编辑"}},
    {"discardAndClose", {"Bỏ đính kèm & Đóng", "Discard & close", "បោះបង់ឯកសារភ្ជាប់ & បិទ", "丢弃附件并关闭"}},
    {"locationTitle", {"Thêm vị trí / Check-in", "Add a location / Check-in", "បន្ថែមទីតាំង / Check-in", "添加位置 / 签到"}},
    {"locationHint",
     {"Nhập địa điểm (ví dụ: Trụ sở Orvex, Văn phòng...)", "Enter a place (e.g. Orvex headquarters, Office...)",
      "បញ្ចូលទីកន្លែង (ឧ. ទីស្នាក់ការ Orvex, ការិយាល័យ...)", "输入地点（例如：Orvex 总部、办公室...）"}},
    {"cancel", {"Hủy", "Cancel", "បោះបង់", "取消"}},
    {"done", {"Xong", "Done", "រួចរាល់", "完成"}},
    {"videoFromLibrary",
     {"Chọn Video / Clip từ thư viện", "Choose a video / clip from the library", "ជ្រើសវីដេអូ / ឃ្លីបពីបណ្ណាល័យ",
      "从图库选择视频 / 短片"}},
    {"videoFromLibraryHint",
     {"Hỗ trợ MP4, MOV, WebM phát trực tiếp trên Bảng tin", "MP4, MOV and WebM play right in the feed",
      "គាំទ្រ MP4, MOV, WebM ចាក់ផ្ទាល់លើព័ត៌មាន", "支持 MP4、MOV、WebM 在动态中直接播放"}},
    {"videoRecord", {"Quay Video trực tiếp", "Record a video", "ថតវីដេអូផ្ទាល់", "直接录制视频"}},
    {"videoRecordHint",
     {"Sử dụng máy ảnh để quay clip nhanh", "Use the camera to record a quick clip",
      "ប្រើកាមេរ៉ាដើម្បីថតឃ្លីបរហ័ស", "使用摄像头快速录制短片"}},
    {"nothingToPost",
     {"Vui lòng nhập nội dung hoặc đính kèm ảnh, video, tệp, khảo sát, sự kiện",
      "Please write something or attach a picture, video, file, poll or event",
      "សូមបញ្ចូលខ្លឹមសារ ឬភ្ជាប់រូប វីដេអូ ឯកសារ ការស្ទង់មតិ ឬព្រឹត្តិការណ៍",
      "请输入内容或附加图片、视频、文件、调查或活动"}},
    {"uploading", {"Đang tải ", "Uploading ", "កំពុងផ្ទុក ", "正在上传 "}},
    {"publishing", {"Đang đăng...", "Posting...", "កំពុងបង្ហោះ...", "正在发布..."}},
    {"publishedOwn",
     {"🎉 Đã đăng bài viết thành công lên Nhật ký!", "🎉 Your post is on your timeline!",
      "🎉 បានបង្ហោះទៅកំណត់ហេតុដោយជោគជ័យ!", "🎉 已成功发布到你的动态！"}},
    {"publishedWall",
     {"🎉 Đã đăng bài viết lên tường ", "🎉 Posted to the wall ", "🎉 បានបង្ហោះទៅជញ្ជាំង ", "🎉 已发布到墙 "}},
    {"publishFailed", {"Không thể đăng bài: ", "Could not post: ", "មិនអាចបង្ហោះបានទេ៖ ", "无法发布："}},
    {"videoFailed", {"Không thể chọn video: ", "Could not choose the video: ", "មិនអាចជ្រើសវីដេអូបានទេ៖ ", "无法选择视频："}},
    {"fileFailed",
     {"Không thể chọn tệp đính kèm: ", "Could not choose the attachment: ", "មិនអាចជ្រើសឯកសារភ្ជាប់បានទេ៖ ", "无法选择附件："}},
    {"cameraUnavailable",
     {"Máy này không có máy ảnh", "This computer has no camera", "កុំព្យូទ័រនេះគ្មានកាមេរ៉ាទេ", "这台电脑没有摄像头"}},
};

} // namespace

// The lookup itself belongs to the base class and this class only supplies the table, so a new
// role needs a new row and no new code here. The table has static storage and outlives the label
// objects, so a reference to it cannot dangle while one of them is in use. Role names are the
// contract with callers: they are plain strings, so renaming one still compiles while callers go
// on asking for the old name. The composer's submit code, for instance, asks for nothingToPost,
// uploading, publishing, publishFailed, publishedOwn and publishedWall.
CreatePostLabels::CreatePostLabels(QObject* parent) : LocalizedLabels(kCreatePostLabels, parent) {}

// Serves C++ code that needs one text without creating a label object. The language comes with the
// call and nothing is remembered here, so a changed language takes effect at the next call.
// Callers join openings with their own data: in English, uploading gives "Uploading ", which the
// submit code extends to "Uploading 1/3...", and publishedWall gives "🎉 Posted to the wall ",
// followed by the quoted target name and an exclamation mark. Without the final space in such a
// row the two parts would run together.
QString CreatePostLabels::text(const char* role, const QString& languageCode)
{
    // A misspelt role does not fail; it comes back unchanged, so asking for "publishd" would put
    // that very word on the screen. Only this table is searched: a role of another label class,
    // such as pageNameRequired of the feed sheets, has no row here and would come back the same
    // way.
    return textIn(kCreatePostLabels, role, languageCode);
}

} // namespace tessaly::features::social
