/*
 * Turns one set of wall facts into the about rows and into two short Vietnamese summaries.
 * Identity fields are read through text(), which makes a missing key and a blank value look the
 * same, and the append helpers then choose between the value, a placeholder and no row. As a rule
 * the own wall shows its gaps so the owner sees what to fill in, while another user's wall leaves
 * them out. No state is kept between calls, so the output depends on the arguments alone.
 */
#include "features/profile/wall/wall_about_rows.h"

#include "core/utils/contact_field_values.h"

namespace tessaly::features::profile {
namespace {

using core::ContactFieldValues;

const QString kNotUpdated = QStringLiteral("Chưa cập nhật");

// Placeholder rows rely on the default kind: a missing phone number is added as "info", not as
// "phone", so it does not pass for a real value of that kind.
QVariantMap row(const QString& label, const QString& value, const QString& kind = QStringLiteral("info"))
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}, {QStringLiteral("kind"), kind}};
}

// A key that is absent gives an invalid QVariant, whose string is empty, so callers need only
// isEmpty() to cover absent, empty and whitespace-only fields.
QString text(const WallAboutFacts& facts, const char* key)
{
    return facts.identity.value(QString::fromLatin1(key)).toString().trimmed();
}

// One row per value, numbered from 1 when there are several; the own wall
// shows the label with the placeholder when there is none.
void appendValues(QVariantList& rows, const WallAboutFacts& facts, const QString& label, const QStringList& values,
                  const QString& kind)
{
    if (values.isEmpty()) {
        if (facts.ownWall)
            rows.append(row(label, kNotUpdated));
        return;
    }
    // One phone number keeps the plain label "Số điện thoại"; two become "Số điện thoại 1" and "Số
    // điện thoại 2". The index is zero-based, hence the + 1.
    for (qsizetype i = 0; i < values.size(); ++i)
        rows.append(row(values.size() == 1 ? label : label + u' ' + QString::number(i + 1), values[i], kind));
}

// Shown when the value is there, or on the own wall with the placeholder.
void appendKnown(QVariantList& rows, const WallAboutFacts& facts, const QString& label, const QString& value)
{
    if (!value.isEmpty() || facts.ownWall)
        rows.append(row(label, value.isEmpty() ? kNotUpdated : value));
}

} // namespace

QVariantList wallAboutRows(const WallAboutFacts& facts, bool card)
{
    QVariantList rows;
    const QString cleanName = text(facts, "cleanName");
    // The name row is added on each wall, with no placeholder: a blank "cleanName" falls back to
    // the display name as it stands.
    rows.append(row(QStringLiteral("Họ và tên"), cleanName.isEmpty() ? facts.displayName : cleanName));
    appendKnown(rows, facts, QStringLiteral("Mã nhân viên"), text(facts, "empCode"));
    appendKnown(rows, facts, QStringLiteral("Công ty"), text(facts, "companyName"));
    // The raw department decides whether the row appears, but the text shown comes from the
    // separate "department" key. The row is built directly, not through appendKnown, so
    // kNotUpdated is not put in here.
    if (!text(facts, "rawDepartment").isEmpty() || facts.ownWall)
        rows.append(row(QStringLiteral("Đơn vị / Phòng ban"), text(facts, "department")));
    const QString jobTitle = text(facts, "jobTitle");
    // The notes stand in for a blank job title. When both are blank, appendKnown receives an empty
    // string and treats the position as missing.
    appendKnown(rows, facts, QStringLiteral("Chức vụ / Vị trí"), jobTitle.isEmpty() ? text(facts, "notes") : jobTitle);
    appendKnown(rows, facts, QStringLiteral("Ngày sinh"), text(facts, "birthday"));
    // Unlike the fields around it, the website gets no placeholder, so an empty one is left out
    // even on the own wall.
    if (const QString website = text(facts, "website"); !website.isEmpty())
        rows.append(row(QStringLiteral("Website / Liên kết"), website));
    appendValues(rows, facts, QStringLiteral("Số điện thoại"), ContactFieldValues::parseMultiValues(text(facts, "phone")),
                 QStringLiteral("phone"));
    appendValues(rows, facts, QStringLiteral("Email"), ContactFieldValues::parseMultiValues(text(facts, "email")),
                 QStringLiteral("email"));
    // Addresses go through their own parser, not the one shared by phone and email.
    appendValues(rows, facts, QStringLiteral("Địa chỉ / Nơi làm việc"),
                 ContactFieldValues::parseMultiAddresses(text(facts, "address")), QStringLiteral("address"));
    if (!facts.workStatus.isEmpty())
        rows.append(row(QStringLiteral("Trạng thái làm việc"), facts.workStatus));
    // The two layouts share the rows above and part here. The presence and server rows are added
    // in both without a check, so an empty string still gives a row.
    if (card) {
        rows.append(row(QStringLiteral("Trạng thái hoạt động"), facts.presenceLabel));
        rows.append(row(QStringLiteral("Máy chủ Matrix"), facts.matrixServer));
        return rows;
    }
    rows.append(row(QStringLiteral("Máy chủ Matrix"), facts.matrixServer));
    rows.append(row(QStringLiteral("Bảo mật mã hóa"), QStringLiteral("Mã hóa đầu cuối E2EE Megolm đa thiết bị")));
    rows.append(row(QStringLiteral("Trạng thái hoạt động"), facts.presenceLabel));
    return rows;
}

QString wallAboutOverview(const WallAboutFacts& facts, int postCount, int sharedGroupCount)
{
    // The code is put in brackets only when there is one: the name "An" with the code "12" reads
    // "An (12)".
    const QString code = text(facts, "empCode");
    QStringList lines{QStringLiteral("• Nhân sự: ") + facts.displayName + u' '
                          + (code.isEmpty() ? QString() : u'(' + code + u')'),
                      QStringLiteral("• Đơn vị: ") + text(facts, "department")};
    if (!facts.workStatus.isEmpty())
        lines.append(QStringLiteral("• Trạng thái làm việc: ") + facts.workStatus);
    lines.append(QStringLiteral("• Hoạt động: ") + QString::number(postCount) + QStringLiteral(" bài viết công khai • ")
                 + QString::number(sharedGroupCount) + QStringLiteral(" nhóm làm việc chung"));
    lines.append(QStringLiteral("• Trạng thái trực tuyến: ") + facts.presenceLabel);
    return lines.join(u'\n');
}

QString wallOverviewParagraph(const WallAboutFacts& facts, int postCount, int sharedGroupCount)
{
    const QString opening = QStringLiteral("Nhân sự ") + text(facts, "cleanName") + QStringLiteral(" thuộc đơn vị ")
        + text(facts, "department") + QStringLiteral(". ");
    // The own wall ends with a fixed sentence and uses neither count; they matter only for another
    // user's wall.
    if (facts.ownWall)
        return opening + QStringLiteral("Sẵn sàng kết nối và chia sẻ thông tin nội bộ.");
    return opening + QStringLiteral("Đang có ") + QString::number(sharedGroupCount)
        + QStringLiteral(" nhóm làm việc chung và ") + QString::number(postCount)
        + QStringLiteral(" bài viết công khai trên Tessaly.");
}

} // namespace tessaly::features::profile
