#pragma once

#include "core/media/media_upload_mode.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::settings {

// The signed-in user's upload mode on the media upload page: loaded once,
// shown at once on a choice and stored afterwards.
class MediaUploadSettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The mode's stored name ("autoOptimize", "alwaysOptimize", "original").
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)

public:
    explicit MediaUploadSettingsController(QObject* parent = nullptr);

    QString mode() const;
    bool loading() const { return loading_; }

    // An unknown name is ignored.
    Q_INVOKABLE void selectMode(const QString& name);

Q_SIGNALS:
    void changed();

private:
    static QString signedInUserId();
    QCoro::Task<void> loadMode();

    core::MediaUploadMode mode_ = core::MediaUploadMode::autoOptimize;
    bool loading_ = true;
};

} // namespace tessaly::features::settings
