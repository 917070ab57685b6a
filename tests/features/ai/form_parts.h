/*
 * Splits the body of a recorded multipart request at its boundary, so that a test can check the
 * headers and the content of a part separately.
 */
#pragma once

#include "tests/core/ai/ai_provider_stand_in.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

namespace tessaly::testing {

struct FormPart {
    QByteArray headers;
    QByteArray content;
};

// The parts of a multipart body, in order.
inline QList<FormPart> formParts(const StandInRequest& request)
{
    const QByteArray type = request.header("Content-Type").value_or(QByteArray());
    const QByteArray marker = "boundary=";
    EXPECT_TRUE(type.startsWith("multipart/form-data; ")) << type.toStdString();
    // The boundary runs to the end of the header value, so it must be the last parameter and
    // unquoted.
    const QByteArray delimiter = "--" + type.mid(type.indexOf(marker) + marker.size());
    QList<FormPart> parts;
    qsizetype at = request.body.indexOf(delimiter);
    while (at >= 0) {
        const qsizetype start = at + delimiter.size();
        // Two dashes right after the delimiter mark the end of the body.
        if (request.body.mid(start, 2) == "--")
            break;
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, start);
        const QByteArray part = request.body.mid(start + 2, next - start - 2);
        const qsizetype split = part.indexOf("\r\n\r\n");
        parts.append({part.left(split), part.mid(split + 4)});
        // Steps over the line break, so that at points to the delimiter itself again.
        at = next < 0 ? -1 : next + 2;
    }
    return parts;
}

} // namespace tessaly::testing
