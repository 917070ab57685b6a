#pragma once

#include <QRegularExpression>
#include <QString>
#include <functional>

namespace tessaly::widgets {

// `text` with every match of `pattern` replaced by what `make` builds from it.
QString replaceEach(const QString& text, const QRegularExpression& pattern,
                    const std::function<QString(const QRegularExpressionMatch&)>& make);

} // namespace tessaly::widgets
