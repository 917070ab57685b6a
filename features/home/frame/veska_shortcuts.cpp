#include "features/home/frame/veska_shortcuts.h"

#include <QKeySequence>
#include <QStringList>
#include <algorithm>

namespace tessaly::features::home {
namespace {

using namespace Qt::StringLiterals;

const QString kNavigation = u"Điều hướng"_s;
const QString kComposing = u"Soạn thảo"_s;
const QString kPanels = u"Bảng điều khiển"_s;
const QString kMessages = u"Tin nhắn"_s;
const QString kHelp = u"Trợ giúp"_s;

// Ctrl on every platform.
constexpr int _primaryModifier = Qt::Key_Control;

// Modifiers come first, in this order; every other key ranks after them.
int modifierRank(int key)
{
    static const int order[] = {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt, Qt::Key_Meta};
    const auto* at = std::find(std::begin(order), std::end(order), key);
    return int(at - std::begin(order));
}

} // namespace

bool VeskaShortcut::_isModifier(int key)
{
    return modifierRank(key) < 4;
}

QString VeskaShortcut::_keyLabel(int key)
{
    static const std::pair<int, QString> labels[] = {
        {Qt::Key_Control, u"Ctrl"_s}, {Qt::Key_Meta, u"Win"_s},   {Qt::Key_Shift, u"Shift"_s},
        {Qt::Key_Alt, u"Alt"_s},      {Qt::Key_Escape, u"Esc"_s}, {Qt::Key_Return, u"Enter"_s},
        {Qt::Key_Enter, u"Enter"_s},  {Qt::Key_Up, u"↑"_s},       {Qt::Key_Down, u"↓"_s},
        {Qt::Key_Slash, u"/"_s},      {Qt::Key_Comma, u","_s},    {Qt::Key_Period, u"."_s},
    };
    for (const auto& [labelled, label] : labels)
        if (labelled == key)
            return label;
    return QKeySequence(key).toString(QKeySequence::PortableText).toUpper();
}

QString VeskaShortcut::displayKeys() const
{
    QList<int> sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](int left, int right) { return modifierRank(left) < modifierRank(right); });
    QStringList labels;
    for (int key : sorted)
        labels << _keyLabel(key);
    return labels.join(u" + "_s);
}

#define VESKA_SHORTCUT(entry, ...)                                                                                     \
    const VeskaShortcut& VeskaShortcuts::entry()                                                                       \
    {                                                                                                                  \
        static const VeskaShortcut shortcut{__VA_ARGS__};                                                              \
        return shortcut;                                                                                               \
    }

VESKA_SHORTCUT(focusSearch, u"focus_search"_s, u"Tìm kiếm nhanh"_s, u"Đặt con trỏ vào ô tìm kiếm cuộc trò chuyện"_s,
               kNavigation, {_primaryModifier, Qt::Key_K})
VESKA_SHORTCUT(focusComposer, u"focus_composer"_s, u"Soạn tin nhắn"_s, u"Đặt con trỏ vào khung soạn tin nhắn"_s,
               kComposing, {_primaryModifier, Qt::Key_Slash})
VESKA_SHORTCUT(nextRoom, u"next_room"_s, u"Phòng kế tiếp"_s, u"Chuyển xuống cuộc trò chuyện tiếp theo"_s, kNavigation,
               {Qt::Key_Alt, Qt::Key_Down})
VESKA_SHORTCUT(previousRoom, u"previous_room"_s, u"Phòng trước đó"_s, u"Chuyển lên cuộc trò chuyện phía trên"_s,
               kNavigation, {Qt::Key_Alt, Qt::Key_Up})
VESKA_SHORTCUT(newChat, u"new_chat"_s, u"Cuộc trò chuyện mới"_s, u"Mở danh bạ để bắt đầu trò chuyện mới"_s,
               kNavigation, {Qt::Key_Alt, Qt::Key_N})
VESKA_SHORTCUT(toggleRoomInfo, u"toggle_room_info"_s, u"Thông tin phòng"_s, u"Bật/tắt bảng thông tin phòng bên phải"_s,
               kPanels, {_primaryModifier, Qt::Key_I})
VESKA_SHORTCUT(toggleThreads, u"toggle_threads"_s, u"Luồng thảo luận"_s, u"Bật/tắt bảng danh sách luồng (Threads)"_s,
               kPanels, {Qt::Key_Alt, Qt::Key_T})
VESKA_SHORTCUT(togglePinned, u"toggle_pinned"_s, u"Tin nhắn đã ghim"_s,
               u"Bật/tắt bảng tin nhắn đã ghim & đánh dấu sao"_s, kPanels, {Qt::Key_Alt, Qt::Key_P})
VESKA_SHORTCUT(openSettings, u"open_settings"_s, u"Cài đặt hệ thống"_s, u"Mở bảng cài đặt ứng dụng"_s, kNavigation,
               {_primaryModifier, Qt::Key_Comma})
VESKA_SHORTCUT(uploadFile, u"upload_file"_s, u"Đính kèm tệp"_s, u"Mở hộp thoại chọn tệp để gửi"_s, kComposing,
               {_primaryModifier, Qt::Key_U})
VESKA_SHORTCUT(startVoiceMessage, u"start_voice"_s, u"Ghi âm tin nhắn thoại"_s, u"Mở bảng ghi âm tin nhắn thoại"_s,
               kComposing, {Qt::Key_M, Qt::Key_Shift, _primaryModifier})
VESKA_SHORTCUT(snipWithApp, u"snip_with_app"_s, u"Chụp kèm cửa sổ Tessaly"_s,
               u"Chụp màn hình, kéo chọn vùng rồi gửi vào cuộc trò chuyện"_s, kComposing,
               {_primaryModifier, Qt::Key_Alt, Qt::Key_S})
VESKA_SHORTCUT(snipWithoutApp, u"snip_without_app"_s, u"Chụp KHÔNG kèm cửa sổ Tessaly"_s,
               u"Chọn cửa sổ/màn hình khác để chụp, kéo chọn vùng rồi gửi"_s, kComposing,
               {Qt::Key_A, Qt::Key_Alt, _primaryModifier})
VESKA_SHORTCUT(editLastMessage, u"edit_last"_s, u"Sửa tin cuối"_s, u"Chỉnh sửa tin nhắn văn bản gần nhất bạn đã gửi"_s,
               kMessages, {Qt::Key_Up})
VESKA_SHORTCUT(markRoomRead, u"mark_read"_s, u"Đánh dấu đã đọc"_s, u"Đánh dấu toàn bộ tin nhắn trong phòng là đã đọc"_s,
               kMessages, {Qt::Key_Escape})
VESKA_SHORTCUT(showHelp, u"show_help"_s, u"Danh sách phím tắt"_s, u"Hiển thị bảng hướng dẫn toàn bộ phím tắt"_s, kHelp,
               {Qt::Key_Slash, Qt::Key_Shift, _primaryModifier})

#undef VESKA_SHORTCUT

const QList<const VeskaShortcut*>& VeskaShortcuts::all()
{
    static const QList<const VeskaShortcut*> entries{
        &focusSearch(),   &focusComposer(),     &nextRoom(),     &previousRoom(),   &newChat(),
        &toggleRoomInfo(), &toggleThreads(),    &togglePinned(), &openSettings(),   &uploadFile(),
        &startVoiceMessage(), &snipWithApp(),   &snipWithoutApp(), &editLastMessage(), &markRoomRead()};
    return entries;
}

std::vector<std::pair<QString, QList<const VeskaShortcut*>>> VeskaShortcuts::grouped()
{
    std::vector<std::pair<QString, QList<const VeskaShortcut*>>> groups;
    for (const VeskaShortcut* entry : all()) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [entry](const auto& candidate) { return candidate.first == entry->group; });
        if (group == groups.end())
            group = groups.insert(groups.end(), {entry->group, {}});
        group->second << entry;
    }
    return groups;
}

} // namespace tessaly::features::home
