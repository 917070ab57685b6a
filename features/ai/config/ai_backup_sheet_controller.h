/*
 * Holds the fields of one open backup sheet for QML, apart from the draft's list of backups, so
 * typing here changes nothing there. Both exits only emit signals: AIConfigController reads
 * sheet(), existing() and index() while handling confirmed, then schedules this object's deletion.
 * On closed it reads none of them, and the typed text is dropped.
 */
#pragma once

#include "features/ai/config/ai_config_draft.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::ai {

// The open backup sheet: adds a backup, or edits the one at its index.
class AIBackupSheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by AIConfigController")
    Q_PROPERTY(bool editing READ editing CONSTANT)
    Q_PROPERTY(QString provider READ provider WRITE changeProvider NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString apiKey READ apiKey WRITE setApiKey NOTIFY changed)
    Q_PROPERTY(QString baseUrl READ baseUrl WRITE setBaseUrl NOTIFY changed)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY changed)
    Q_PROPERTY(QString keyLabel READ keyLabel NOTIFY changed)
    Q_PROPERTY(QString keyHint READ keyHint NOTIFY changed)

public:
    // The caller passes both values to edit a backup and neither to add one; openBackupSheet keeps
    // them paired.
    AIBackupSheetController(std::optional<core::AIProviderBackup> existing, std::optional<qsizetype> index,
                            QObject* parent);

    // Exposed as CONSTANT, so existing_ must keep having or lacking a value for the object's whole
    // life.
    bool editing() const { return existing_.has_value(); }
    QString provider() const { return core::providerName(sheet_.provider); }
    void changeProvider(const QString& name);
    QString name() const { return sheet_.name; }
    void setName(const QString& text);
    QString apiKey() const { return sheet_.apiKey; }
    void setApiKey(const QString& text);
    QString baseUrl() const { return sheet_.baseUrl; }
    void setBaseUrl(const QString& text);
    QString model() const { return sheet_.model; }
    void setModel(const QString& text);
    QString keyLabel() const;
    QString keyHint() const;

    // The reference points into this object, so a caller has to finish with it before the deferred
    // deletion runs.
    const AIBackupSheet& sheet() const { return sheet_; }
    const std::optional<core::AIProviderBackup>& existing() const { return existing_; }
    std::optional<qsizetype> index() const { return index_; }

    Q_INVOKABLE void confirm() { Q_EMIT confirmed(); }
    Q_INVOKABLE void close() { Q_EMIT closed(); }

Q_SIGNALS:
    void changed();
    void confirmed();
    void closed();

private:
    void setField(QString AIBackupSheet::*field, const QString& text);

    std::optional<core::AIProviderBackup> existing_;
    std::optional<qsizetype> index_;
    AIBackupSheet sheet_;
};

} // namespace tessaly::features::ai
