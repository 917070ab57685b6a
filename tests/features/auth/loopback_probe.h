#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QMap>
#include <QUrl>

namespace tessaly::testing {

// What a plain HTTP/1.1 client got back from a local listener.
struct ProbeReply {
    bool connected = false;
    int status = 0;
    // Header names in lower case.
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;
};

// Sends "GET <path and query of url>" on a fresh connection and reads until
// the server closes it.
QCoro::Task<ProbeReply> probe(QUrl url);

// The raw request text of probe(), for tests that write it themselves.
QByteArray probeRequest(const QUrl& url);
ProbeReply parseReply(const QByteArray& raw);

// True when nothing listens on the port any more.
bool connectionRefused(quint16 port);

} // namespace tessaly::testing
