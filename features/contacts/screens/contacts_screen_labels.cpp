#include "features/contacts/screens/contacts_screen_labels.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/four_language_text.h"

namespace tessaly::features::contacts {
namespace {

struct ContactsLabel {
    const char* role;
    core::FourLanguageText text;
};

// vi, en, km, zh
const ContactsLabel kContactsLabels[] = {
    {"title", {"Danh bạ", "Contacts", "ទំនាក់ទំនង", "联系人"}},
    {"addFriend", {"Thêm bạn", "Add friend", "បន្ថែមមិត្តភក្តិ", "添加好友"}},
    {"createGroup", {"Tạo nhóm mới", "Create new group", "បង្កើតក្រុមថ្មី", "新建群组"}},
    {"qrCode", {"Mã QR", "QR Code", "កូដ QR", "二维码"}},
    {"tabDirect", {"Trò chuyện 1-1", "Direct Messages", "ការសន្ទនាផ្ទាល់ខ្លួន", "私聊会话"}},
    {"tabContacts", {"Danh bạ", "Company Directory", "បញ្ជីទំនាក់ទំនងក្រុមហ៊ុន", "企业通讯录"}},
    {"tabGroups", {"Nhóm chat", "Group Chats", "ក្រុមជជែក", "群聊"}},
};

} // namespace

QVariantMap ContactsScreenLabels::textsIn(const QString& languageCode)
{
    const auto l10n = core::lookupL10n(core::resolveL10nLanguage(languageCode));
    QVariantMap out;
    for (const ContactsLabel& label : kContactsLabels)
        out.insert(QString::fromLatin1(label.role), label.text.in(*l10n));
    return out;
}

void ContactsScreenLabels::setLanguageCode(const QString& code)
{
    if (code == languageCode_)
        return;
    languageCode_ = code;
    texts_ = textsIn(code);
    Q_EMIT changed();
}

} // namespace tessaly::features::contacts
