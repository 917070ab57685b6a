#pragma once

#include <QString>
#include <optional>

namespace tessaly::core {

struct MatrixProfile;

// A row of the contact list.
struct ContactEntry {
    QString userId;
    QString displayName;
    std::optional<QString> avatarUrl;
    // The account cannot be reached; the row shows dimmed.
    bool isInactive = false;
    // The name folded for searching.
    QString searchKey;

    static ContactEntry fromProfile(const MatrixProfile& profile);
    bool operator==(const ContactEntry&) const = default;
};

} // namespace tessaly::core
