/*
 * Ties a fixed table of texts, one row for each key with its translations in the order vi, en, km,
 * zh, to a type QML can create. The constructor only hands the table to the LocalizedLabels base;
 * no language is chosen here.
 */
#include "features/contacts/screens/contacts_screen_labels.h"

namespace tessaly::features::contacts {
namespace {

// vi, en, km, zh
const core::LocalizedLabel kContactsLabels[] = {
    {"title", {"Danh bạ", "Contacts", "ទំនាក់ទំនង", "联系人"}},
    {"addFriend", {"Thêm bạn", "Add friend", "បន្ថែមមិត្តភក្តិ", "添加好友"}},
    {"createGroup", {"Tạo nhóm mới", "Create new group", "បង្កើតក្រុមថ្មី", "新建群组"}},
    {"qrCode", {"Mã QR", "QR Code", "កូដ QR", "二维码"}},
    {"tabDirect", {"Trò chuyện 1-1", "Direct Messages", "ការសន្ទនាផ្ទាល់ខ្លួន", "私聊会话"}},
    {"tabContacts", {"Danh bạ", "Company Directory", "បញ្ជីទំនាក់ទំនងក្រុមហ៊ុន", "企业通讯录"}},
    {"tabGroups", {"Nhóm chat", "Group Chats", "ក្រុមជជែក", "群聊"}},
};

} // namespace

ContactsScreenLabels::ContactsScreenLabels(QObject* parent) : LocalizedLabels(kContactsLabels, parent) {}

} // namespace tessaly::features::contacts
