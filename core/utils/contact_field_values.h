#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly::core {

// Multi-valued contact fields (phone, e-mail, address) kept as one text:
// splitting one into its values and merging several without repeats.
struct ContactFieldValues {
    static QStringList parseMultiValues(const std::optional<QString>& text);
    static QStringList parseMultiAddresses(const std::optional<QString>& text);
    // A number written with a leading 0 and the same one with +84 count as one.
    static QString mergeMultiPhones(const QStringList& fields);
    static QString mergeMultiEmails(const QStringList& fields);
    static QString mergeMultiAddresses(const QStringList& fields);

    static QString cleanPhoneForDirectCall(const QString& phone);
    static QString cleanPhoneForWhatsApp(const QString& phone);
    static QString cleanPhoneForRegionalMessenger(const QString& phone);
};

} // namespace tessaly::core
