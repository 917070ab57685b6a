#pragma once

#include <QRegularExpression>
#include <QString>
#include <functional>

namespace tessaly::widgets {

// The case-blind match most rich-text patterns ask for.
inline constexpr auto kAnyCase = QRegularExpression::CaseInsensitiveOption;

// `text` with every match of `pattern` replaced by what `make` builds from it.
QString replaceEach(const QString& text, const QRegularExpression& pattern,
                    const std::function<QString(const QRegularExpressionMatch&)>& make);

} // namespace tessaly::widgets
