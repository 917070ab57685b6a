/*
 * Turns a display name, a user id and a loaded contact map into the row and section lists that QML
 * shows. Nothing is cached: each read of rows or sections resolves a new record through record(),
 * and changed() tells QML to read both again. Two constant tables fix the order, labels and icons,
 * and their keys have to match those that resolveOwnContactRecord() appends.
 */
#include "features/profile/models/contact_summary.h"

#include "core/utils/contact_field_values.h"
#include "features/profile/models/contact_information.h"

#include <QColor>

namespace tessaly::features::profile {
namespace {

using core::ContactFieldValues;

// Keys and icons are plain ASCII, while labels are UTF-8 and need fromUtf8() to keep their
// accents. The key "matrixName" is not in the record and is handled in rows(). Any other key the
// record lacks reads as empty, so an optional row with a mistyped key would silently vanish.
struct ItemRow {
    const char* key;
    const char* label;
    const char* icon;
    bool optional;
};

// Optional rows are left out when their value is empty.
constexpr ItemRow kItemRows[] = {
    {"matrixName", "Tên hiển thị Matrix", "account_circle", false},
    {"fullName", "Họ và tên", "person", false},
    {"employeeCode", "Mã nhân viên", "contact_page_outlined", false},
    {"companyName", "Công ty", "business_center", false},
    {"department", "Đơn vị / Phòng ban", "groups", false},
    {"jobTitle", "Chức vụ / Vị trí", "business_center", false},
    {"birthday", "Ngày sinh", "cake", false},
    {"workStatus", "Trạng thái làm việc", "task_alt", true},
    {"bio", "Tiểu sử / Giới thiệu", "info_outline", true},
    {"website", "Website / Liên kết", "language", true},
};

// The accent is 0xAARRGGBB, and the leading FF makes it opaque. The kind doubles as the record key
// of the section's values.
struct Section {
    const char* kind;
    const char* caption;
    const char* emptyLabel;
    QRgb accent;
};

constexpr Section kSections[] = {
    {"phone", "SỐ ĐIỆN THOẠI LIÊN HỆ", "Số điện thoại", 0xFF10B981},
    {"email", "ĐỊA CHỈ EMAIL", "Địa chỉ Email", 0xFF0D9488},
    {"address", "ĐỊA CHỈ / NƠI LÀM VIỆC", "Địa chỉ / Nơi làm việc", 0xFFEA580C},
};

} // namespace

ContactSummary::ContactSummary(QObject* parent) : QObject(parent) {}

QString ContactSummary::placeholder()
{
    return QStringLiteral("Chưa cập nhật");
}

ContactRecord ContactSummary::record() const
{
    // The user id is needed twice, to read the service's data and to derive the homeserver.
    return resolveOwnContactRecord(readContactSources(contactMapOf(loaded_), userId_), displayName_, userId_);
}

QVariantList ContactSummary::rows() const
{
    // One record serves the whole loop, so that all rows show the same state of the service.
    const ContactRecord record = this->record();
    QVariantList rows;
    for (const ItemRow& row : kItemRows) {
        const QString key = QString::fromLatin1(row.key);
        // The record already falls back to the display name and to the notes.
        const QString value = key == QLatin1String("matrixName") ? displayName_ : record.value(key);
        // An empty bio drops its row, while an empty birthday keeps it with the placeholder flag
        // set.
        if (row.optional && value.isEmpty())
            continue;
        // The flag is also set when the value is literally the "Chưa cập nhật" text, so stored
        // placeholder text looks the same as a missing value.
        rows.append(QVariantMap{{QStringLiteral("key"), key},
                                {QStringLiteral("label"), QString::fromUtf8(row.label)},
                                {QStringLiteral("icon"), QString::fromLatin1(row.icon)},
                                {QStringLiteral("value"), value},
                                {QStringLiteral("placeholder"), value.isEmpty() || value == placeholder()}});
    }
    return rows;
}

QVariantList ContactSummary::sections() const
{
    const ContactRecord record = this->record();
    QVariantList sections;
    for (const Section& section : kSections) {
        const QString kind = QString::fromLatin1(section.kind);
        const QStringList values = kind == QLatin1String("address")
                                       ? ContactFieldValues::parseMultiAddresses(record.value(kind))
                                       : ContactFieldValues::parseMultiValues(record.value(kind));
        QString caption = QString::fromUtf8(section.caption);
        // The count appears from two values on: two phones give a caption ending in " (2)", a
        // single one leaves it bare.
        if (values.size() >= 2)
            caption += QStringLiteral(" (%1)").arg(values.size());
        // A section without values is still added, with an empty list, and its emptyLabel names
        // the row to show instead.
        sections.append(QVariantMap{{QStringLiteral("kind"), kind},
                                    {QStringLiteral("caption"), caption},
                                    {QStringLiteral("accent"), QColor::fromRgba(section.accent)},
                                    {QStringLiteral("values"), values},
                                    {QStringLiteral("emptyLabel"), QString::fromUtf8(section.emptyLabel)}});
    }
    return sections;
}

} // namespace tessaly::features::profile
