/*
 * Lets a view edit one backup provider entry through an AIBackupSheet, either filled from an
 * existing entry or started blank. Edits are written into the sheet and followed by changed, so
 * that bound values, including the key label and hint that depend on the provider, are read again.
 */
#include "features/ai/config/ai_backup_sheet_controller.h"

namespace tessaly::features::ai {

using namespace Qt::StringLiterals;

// The sheet is built from the member because the parameter has already been moved from; this
// relies on existing_ being declared before sheet_.
AIBackupSheetController::AIBackupSheetController(std::optional<core::AIProviderBackup> existing,
                                                 std::optional<qsizetype> index, QObject* parent)
    : QObject(parent), existing_(std::move(existing)), index_(index),
      sheet_(existing_ ? AIBackupSheet::editing(*existing_) : AIBackupSheet::adding())
{
}

void AIBackupSheetController::changeProvider(const QString& name)
{
    // An empty name is ignored and leaves the current provider in place.
    if (name.isEmpty())
        return;
    sheet_.changeProvider(core::aiProviderFromName(name));
    Q_EMIT changed();
}

// The member pointer lets the four text setters share one comparison, so unchanged text emits
// nothing.
void AIBackupSheetController::setField(QString AIBackupSheet::*field, const QString& text)
{
    if (sheet_.*field == text)
        return;
    sheet_.*field = text;
    Q_EMIT changed();
}

void AIBackupSheetController::setName(const QString& text)
{
    setField(&AIBackupSheet::name, text);
}

void AIBackupSheetController::setApiKey(const QString& text)
{
    setField(&AIBackupSheet::apiKey, text);
}

void AIBackupSheetController::setBaseUrl(const QString& text)
{
    setField(&AIBackupSheet::baseUrl, text);
}

void AIBackupSheetController::setModel(const QString& text)
{
    setField(&AIBackupSheet::model, text);
}

QString AIBackupSheetController::keyLabel() const
{
    return sheet_.provider == core::AIProvider::system ? u"API Key (Được bảo vệ mặc định)"_s : u"API Key"_s;
}

QString AIBackupSheetController::keyHint() const
{
    return sheet_.provider == core::AIProvider::system ? u"Mặc định hệ thống"_s : u"Dán API Key dự phòng..."_s;
}

} // namespace tessaly::features::ai
