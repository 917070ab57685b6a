/*
 * Supplies a table of video and viewer texts, keyed by role, to the shared label class, which does
 * the rest. Each row holds its texts in the order of the comment above the table; a new row must
 * follow it, or a language would show another one's text.
 */
#include "features/social/widgets/post_video_labels.h"

namespace tessaly::features::social {
namespace {

// vi, en, km, zh
const core::LocalizedLabel kPostVideoLabels[] = {
    {"videoLoading", {"Đang tải video...", "Loading video...", "កំពុងផ្ទុកវីដេអូ...", "正在加载视频..."}},
    {"videoFailed", {"Không thể phát video này", "This video cannot be played", "មិនអាចចាក់វីដេអូនេះបានទេ",
                     "无法播放此视频"}},
    {"videoRetry", {"Thử lại", "Try again", "ព្យាយាមម្តងទៀត", "重试"}},
    {"videoMute", {"Tắt tiếng", "Mute", "បិទសំឡេង", "静音"}},
    {"videoUnmute", {"Bật tiếng", "Unmute", "បើកសំឡេង", "取消静音"}},
    {"videoFullscreen", {"Toàn màn hình", "Full screen", "ពេញអេក្រង់", "全屏"}},
    {"viewerEmpty",
     {"Không có nội dung đa phương tiện để hiển thị", "There is no media to show", "គ្មានមាតិកាពហុព័ត៌មានដើម្បីបង្ហាញទេ",
      "没有可显示的媒体内容"}},
    {"viewerBack", {"Quay lại", "Back", "ត្រឡប់ក្រោយ", "返回"}},
};

} // namespace

// The table has static storage, so it outlives every object built on it.
PostVideoLabels::PostVideoLabels(QObject* parent) : core::LocalizedLabels(kPostVideoLabels, parent) {}

} // namespace tessaly::features::social
