#pragma once

#include <QString>

namespace tessaly::core {

class L10n;

// One inline text in the four interface languages.
struct FourLanguageText {
    const char* vi;
    const char* en;
    const char* km;
    const char* zh;

    // Chinese, Vietnamese or Khmer by the label set's language; English for any other.
    QString in(const L10n& l10n) const;
};

} // namespace tessaly::core
