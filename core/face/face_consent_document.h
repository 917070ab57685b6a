#pragma once

#include <QString>

namespace tessaly::core {

// The face data agreement as Markdown, one line break at its end: the
// consent page renders it, the data and consents screen shows it as
// written. The operating company's legal name and the contact address come
// from the organisation settings.
QString faceConsentDocument();

} // namespace tessaly::core
