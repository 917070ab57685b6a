/*
 * Offers three audiences for a post, with translated titles and descriptions, and remembers which
 * one is selected. The rows are built afresh from two constant tables on each read, so a language
 * change only has to store the code and send one signal. The selection is kept as a
 * language-independent value and is not touched by that change.
 */
#include "features/social/screens/post_privacy_controller.h"

#include "core/l10n/localized_labels.h"

#include <algorithm>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// vi, en, km, zh
const core::LocalizedLabel kPrivacyLabels[] = {
    {"title", {"Quyền riêng tư bài viết", "Post privacy", "ឯកជនភាពនៃការបង្ហោះ", "帖子隐私"}},
    {"done", {"Xong", "Done", "រួចរាល់", "完成"}},
    {"PUBLIC", {"Công khai (Doanh nghiệp Orvex)", "Public (Orvex company)", "សាធារណៈ (ក្រុមហ៊ុន Orvex)",
                "公开（Orvex 企业）"}},
    {"PUBLIC.description",
     {"Tất cả nhân viên và thành viên trên hệ thống đều xem được bài viết này.",
      "Every employee and member of the system can see this post.",
      "បុគ្គលិក និងសមាជិកទាំងអស់នៅក្នុងប្រព័ន្ធអាចមើលការបង្ហោះនេះបាន។", "系统中的所有员工和成员都能看到这篇帖子。"}},
    {"FRIENDS", {"Bạn bè & Đồng nghiệp", "Friends & colleagues", "មិត្តភក្តិ និងសហការី", "好友和同事"}},
    {"FRIENDS.description",
     {"Chỉ những người trong danh bạ và các phòng chat chung có thể xem.",
      "Only your contacts and the people of shared chat rooms can see it.",
      "មានតែអ្នកក្នុងបញ្ជីទំនាក់ទំនង និងបន្ទប់ជជែករួមប៉ុណ្ណោះដែលអាចមើលបាន។", "只有通讯录中的人和共同聊天室的成员可以查看。"}},
    {"PRIVATE", {"Chỉ mình tôi (Riêng tư)", "Only me (private)", "មានតែខ្ញុំ (ឯកជន)", "仅自己（私密）"}},
    {"PRIVATE.description",
     {"Chỉ lưu vào Nhật ký cá nhân của bạn, không phát sóng lên bảng tin chung.",
      "Kept on your own timeline only, never broadcast to the shared feed.",
      "រក្សាទុកតែក្នុងកាលប្បវត្តិផ្ទាល់ខ្លួនរបស់អ្នក មិនផ្សាយទៅព័ត៌មានរួមទេ។", "仅保存在你的个人动态中，不会发布到公共动态。"}},
};

// One selectable audience. The value is both what the page answers with and the label role of the
// title, while the description names a label role of its own rather than holding text.
struct Choice {
    const char* value;
    const char* description;
    const char* icon;
    const char* tint; // empty: the primary colour
};

// The array order is the display order, and choose() accepts exactly these values. A new entry
// also needs two rows in kPrivacyLabels, one for its value and one for its description role.
// "PUBLIC" must stay, since the header selects it from the start.
const Choice kChoices[] = {
    {"PUBLIC", "PUBLIC.description", "language", ""},
    {"FRIENDS", "FRIENDS.description", "group", "#10B981"},
    {"PRIVATE", "PRIVATE.description", "lock", "#F59E0B"},
};

} // namespace

PostPrivacyController::PostPrivacyController(QObject* parent) : QObject(parent) {}

void PostPrivacyController::setLanguageCode(const QString& code)
{
    if (languageCode_ == code)
        return;
    languageCode_ = code;
    // One signal covers the choices, the title and the done text, since all of them are computed
    // from languageCode_.
    Q_EMIT textsChanged();
}

QVariantList PostPrivacyController::choices() const
{
    QVariantList rows;
    for (const Choice& choice : kChoices) {
        rows << QVariantMap{{u"value"_s, QString::fromLatin1(choice.value)},
                            {u"title"_s, core::LocalizedLabels::textIn(kPrivacyLabels, choice.value, languageCode_)},
                            {u"description"_s,
                             core::LocalizedLabels::textIn(kPrivacyLabels, choice.description, languageCode_)},
                            {u"icon"_s, QString::fromLatin1(choice.icon)},
                            {u"tint"_s, QString::fromLatin1(choice.tint)}};
    }
    return rows;
}

QString PostPrivacyController::title() const
{
    return core::LocalizedLabels::textIn(kPrivacyLabels, "title", languageCode_);
}

QString PostPrivacyController::done() const
{
    return core::LocalizedLabels::textIn(kPrivacyLabels, "done", languageCode_);
}

void PostPrivacyController::choose(const QString& value)
{
    // The comparison is exact and case-sensitive, so "public" is ignored. Choosing "PUBLIC" on a
    // fresh controller is known but already selected, and sends no signal.
    const bool known = std::any_of(std::begin(kChoices), std::end(kChoices),
                                   [&](const Choice& choice) { return value == QLatin1String(choice.value); });
    if (!known || selected_ == value)
        return;
    selected_ = value;
    Q_EMIT selectedChanged();
}

} // namespace tessaly::features::social
