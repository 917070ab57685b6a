#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

namespace tessaly::core {

// Announces each change of a user's read-receipt switch.
class ReadReceiptPrivacyChanges : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // The user id given to setEnabled, or nothing.
    void changed(const std::optional<QString>& userId);
};

// Per-user switch for public read receipts, on unless the user turned it
// off, and off while the preferences file cannot be read; cached after the
// first read and on every change.
class ReadReceiptPrivacy {
public:
    ReadReceiptPrivacy() = delete;

    static bool isEnabled(const std::optional<QString>& userId);
    // Whether a receipt may be public; never without a user.
    static bool resolveSendPublic(const std::optional<QString>& userId);
    // The cache alone; the preferences store is not read.
    static std::optional<bool> cachedValue(const std::optional<QString>& userId);
    // Takes effect at once for the process even when storing it fails.
    static void setEnabled(bool enabled, const std::optional<QString>& userId);
    static void clearCache();
    static ReadReceiptPrivacyChanges& changes();

private:
    static QString keyForUser(const std::optional<QString>& userId);
    static QHash<QString, bool>& cache();
};

} // namespace tessaly::core
