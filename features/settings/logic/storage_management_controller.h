#pragma once

#include "core/rooms/media/cache/media_cache_files.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::settings {

// The storage page: how much the signed-in account's media cache holds,
// split by the fixed shares, and the clearing of the caches.
class StorageManagementController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool clearing READ clearing NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString fileCountText READ fileCountText NOTIFY changed)
    Q_PROPERTY(QString imageText READ imageText NOTIFY changed)
    Q_PROPERTY(QString videoText READ videoText NOTIFY changed)
    Q_PROPERTY(QString attachmentText READ attachmentText NOTIFY changed)

public:
    explicit StorageManagementController(QObject* parent = nullptr);

    // Megabytes of 1,048,576 bytes: "0.0 MB" below 0.1, gigabytes with two
    // decimals from 1024, else one decimal.
    static QString formatMB(double megabytes);
    static QString formatBytes(qint64 bytes);

    bool loading() const { return loading_; }
    bool clearing() const { return clearing_; }
    QString totalText() const { return formatBytes(stats_.totalBytes); }
    QString fileCountText() const;
    QString imageText() const { return formatBytes(stats_.imageBytes); }
    QString videoText() const { return formatBytes(stats_.videoBytes); }
    QString attachmentText() const { return formatBytes(stats_.attachmentBytes); }

    Q_INVOKABLE void reload();
    // Nothing while a clear runs.
    Q_INVOKABLE void clearCache();

Q_SIGNALS:
    void changed();
    // The caches were cleared and the figures read again.
    void cleared();

private:
    QCoro::Task<void> loadStats();
    QCoro::Task<void> runClear();

    core::MediaCacheStats stats_;
    bool loading_ = true;
    bool clearing_ = false;
};

} // namespace tessaly::features::settings
