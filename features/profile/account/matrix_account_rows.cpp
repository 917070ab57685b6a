/*
 * Builds the account rows from plain inputs, without asking the client itself. One label table
 * serves the rows, their fallback texts and the texts of the surrounding card and sheet, looked up
 * by role and language. matrixAccountRows pairs each key and icon with a value, fills in
 * fallbacks, drops the pairs whose value is still empty and attaches the label last. The device
 * count is worked out apart, because it has two possible sources.
 */
#include "features/profile/account/matrix_account_rows.h"

#include "core/l10n/localized_labels.h"

namespace tessaly::features::profile {
namespace {

// vi, en, km, zh
const core::LocalizedLabel kAccountLabels[] = {
    {"userId", {"Định danh Matrix ID", "Matrix ID", "អត្តសញ្ញាណ Matrix ID", "Matrix ID 标识"}},
    {"displayName",
     {"Tên hiển thị trên Matrix Server", "Display name on the Matrix server", "ឈ្មោះបង្ហាញលើម៉ាស៊ីនមេ Matrix",
      "Matrix 服务器上的显示名称"}},
    {"homeserver", {"Máy chủ Homeserver", "Homeserver", "ម៉ាស៊ីនមេ Homeserver", "主服务器"}},
    {"deviceId",
     {"Mã phiên thiết bị hiện tại (Device ID)", "Current session device (Device ID)",
      "លេខសម័យឧបករណ៍បច្ចុប្បន្ន (Device ID)", "当前会话设备 (Device ID)"}},
    {"devices", {"Thiết bị E2EE trên tài khoản", "E2EE devices on the account", "ឧបករណ៍ E2EE លើគណនី", "账户上的 E2EE 设备"}},
    {"serverRole", {"Vai trò trên Matrix Server", "Role on the Matrix server", "តួនាទីលើម៉ាស៊ីនមេ Matrix", "Matrix 服务器上的角色"}},
    {"userType", {"Loại tài khoản Matrix", "Matrix account type", "ប្រភេទគណនី Matrix", "Matrix 账户类型"}},
    {"accountStatus", {"Trạng thái tài khoản", "Account status", "ស្ថានភាពគណនី", "账户状态"}},
    {"externalIds",
     {"Liên kết định danh SSO / OIDC", "SSO / OIDC identity links", "តំណអត្តសញ្ញាណ SSO / OIDC", "SSO / OIDC 身份关联"}},
    {"createdAt", {"Ngày khởi tạo trên Server", "Created on the server", "ថ្ងៃបង្កើតលើម៉ាស៊ីនមេ", "在服务器上的创建日期"}},
    {"timezone", {"Múi giờ (Timezone)", "Time zone", "តំបន់ពេលវេលា (Timezone)", "时区"}},
    {"encryption", {"Bảo mật mã hóa đầu cuối", "End-to-end encryption", "ការអ៊ិនគ្រីបពីចុងដល់ចុង", "端到端加密"}},
    {"extraServerFields",
     {"Trường mở rộng từ Matrix Server", "Extra fields from the Matrix server", "វាលបន្ថែមពីម៉ាស៊ីនមេ Matrix",
      "来自 Matrix 服务器的扩展字段"}},
    {"noUserId", {"Chưa xác định", "Not determined", "មិនទាន់កំណត់", "未确定"}},
    {"noDisplayName", {"Chưa đặt tên hiển thị", "No display name set", "មិនទាន់កំណត់ឈ្មោះបង្ហាញ", "未设置显示名称"}},
    {"noDeviceId", {"Hiện tại", "Current", "បច្ចុប្បន្ន", "当前"}},
    {"activeAccount", {"Đang hoạt động", "Active", "កំពុងសកម្ម", "活跃"}},
    {"devicesSuffix", {" thiết bị đã đăng ký khóa", " devices with registered keys", " ឧបករណ៍បានចុះឈ្មោះសោ", " 台设备已注册密钥"}},
    {"copyTip", {"Sao chép Matrix ID", "Copy Matrix ID", "ចម្លង Matrix ID", "复制 Matrix ID"}},
    {"copied", {"Đã sao chép Matrix ID: ", "Matrix ID copied: ", "បានចម្លង Matrix ID៖ ", "已复制 Matrix ID："}},
    {"cardTitle",
     {"Thông tin Tài khoản & Máy chủ Matrix", "Matrix account & server", "ព័ត៌មានគណនី និងម៉ាស៊ីនមេ Matrix",
      "Matrix 账户与服务器信息"}},
    {"manageDevices", {"Quản lý thiết bị", "Manage devices", "គ្រប់គ្រងឧបករណ៍", "管理设备"}},
    {"sheetTitle", {"Tài khoản & Máy chủ Matrix", "Matrix account & server", "គណនី និងម៉ាស៊ីនមេ Matrix", "Matrix 账户与服务器"}},
    {"sheetSubtitle",
     {"Thông tin định danh, phiên thiết bị và dữ liệu gốc từ Matrix Server",
      "Identity, device sessions and source data from the Matrix server",
      "ព័ត៌មានអត្តសញ្ញាណ សម័យឧបករណ៍ និងទិន្នន័យដើមពីម៉ាស៊ីនមេ Matrix", "来自 Matrix 服务器的身份、设备会话和原始数据"}},
    {"sheetHeading",
     {"Thông số Matrix Server & Bảo mật E2EE", "Matrix server & E2EE security", "ប៉ារ៉ាម៉ែត្រម៉ាស៊ីនមេ Matrix និងសុវត្ថិភាព E2EE",
      "Matrix 服务器参数与 E2EE 安全"}},
    {"manageSessions",
     {"Quản lý phiên & Thiết bị đăng nhập", "Manage sessions & signed-in devices", "គ្រប់គ្រងសម័យ និងឧបករណ៍ចូល",
      "管理会话与登录设备"}},
};

// The scheme the client speaks; not a server fact.
const QString kEncryptionScheme = QStringLiteral("E2EE Olm / Megolm đa thiết bị");

// The key names the row in the result and is also the role its label is looked up by, so it must
// match an entry of kAccountLabels.
struct RowSpec {
    const char* key;
    const char* icon;
};

} // namespace

// The whole table goes in, row labels as well as card and sheet texts; MatrixAccountFacts takes
// its "copied" text from the result.
QVariantMap matrixAccountTexts(const QString& languageCode)
{
    return core::LocalizedLabels::textsIn(kAccountLabels, languageCode);
}

// Gives the count alone, without its suffix; an empty result means that the devices row is left
// out.
QString matrixAccountDeviceCount(const MatrixAccountInputs& inputs)
{
    // The map's text wins when it is not blank and is used without being parsed: " 3 " gives "3"
    // even when the client counts 5, and "0" still makes a row.
    if (const QString mapped = inputs.resolved.value(QStringLiteral("devicesCount")).trimmed(); !mapped.isEmpty())
        return mapped;
    // The client's count stands only for a known user and above zero: with an id, 2 gives "2",
    // while 0 means unknown and gives no text.
    if (inputs.userId.isEmpty() || inputs.clientDeviceCount <= 0)
        return {};
    return QString::number(inputs.clientDeviceCount);
}

QList<MatrixAccountRow> matrixAccountRows(const MatrixAccountInputs& inputs)
{
    const auto text = [&](const char* role) { return core::LocalizedLabels::textIn(kAccountLabels, role, inputs.languageCode); };
    // Trimmed, so a value of spaces counts as missing and is replaced or left out like an empty
    // one.
    const auto mapped = [&](const char* key) { return inputs.resolved.value(QString::fromLatin1(key)).trimmed(); };
    const auto orElse = [](const QString& value, const QString& fallback) { return value.isEmpty() ? fallback : value; };
    // Worked out first so that an empty count also holds back the suffix, which alone would keep
    // the row. With a count of 2 in English the value reads "2 devices with registered keys".
    const QString deviceCount = matrixAccountDeviceCount(inputs);

    // Rows with an empty value are left out; the always-present ones carry a fallback.
    const std::pair<RowSpec, QString> rows[] = {
        {{"userId", "alternate_email"}, orElse(inputs.userId, text("noUserId"))},
        {{"displayName", "contact_page_outlined"}, orElse(inputs.displayName.trimmed(), text("noDisplayName"))},
        {{"homeserver", "dns"}, orElse(mapped("homeserver"), inputs.defaultHomeserverHost.trimmed())},
        {{"deviceId", "phonelink_lock"}, orElse(inputs.deviceId, text("noDeviceId"))},
        {{"devices", "devices"}, deviceCount.isEmpty() ? QString() : deviceCount + text("devicesSuffix")},
        {{"serverRole", "shield"}, mapped("serverRole")},
        {{"userType", "group"}, mapped("userType")},
        {{"accountStatus", "verified_user"}, orElse(mapped("accountStatus"), text("activeAccount"))},
        {{"externalIds", "link"}, mapped("externalIds")},
        {{"createdAt", "event"}, mapped("createdAt")},
        {{"timezone", "schedule"}, mapped("timezone")},
        {{"encryption", "enhanced_encryption"}, kEncryptionScheme},
        {{"extraServerFields", "text_snippet"}, mapped("extraServerFields")},
    };
    QList<MatrixAccountRow> result;
    // The array's order is the order of the result. A fallback can be empty itself: the homeserver
    // row is dropped when there is neither a mapped value nor a default host.
    for (const auto& [spec, value] : rows) {
        if (value.isEmpty())
            continue;
        const QString key = QString::fromLatin1(spec.key);
        // The value shown may be the fallback text, so copying depends on the id in the inputs and
        // not on the value.
        result.append({key, QString::fromLatin1(spec.icon), text(spec.key), value,
                       key == QLatin1String("userId") && !inputs.userId.isEmpty()});
    }
    return result;
}

} // namespace tessaly::features::profile
