#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace tessaly::core {

// Readers of the loosely typed profile maps that many sources fill in.

// A text, a number or a flag as trimmed text; anything else as the empty text.
QString profileText(const QJsonValue& value);
// true, or the number 1.
bool profileFlag(const QJsonValue& value);
// "@", a localpart, ":" and a server: a Matrix id, not a person's name.
bool looksLikeMatrixId(const QString& text);
// The first of the keys whose value, as trimmed text, is not empty.
QString firstProfileText(const QJsonObject& map, std::initializer_list<const char*> keys,
                         bool rejectMatrixId = false);
// Every value under the keys: a text adds itself, a list each entry (an object
// entry its "address", else "value", else "url"); blank values are skipped.
void collectProfileStrings(const QJsonObject& map, std::initializer_list<const char*> keys, QStringList& into);

} // namespace tessaly::core
