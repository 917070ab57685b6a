#pragma once

#include <QDateTime>
#include <QString>

namespace tessaly::core {

// The clock text of message times.
class ChatClockFormat {
public:
    ChatClockFormat() = delete;

    // In local time: "08:05" in the 24-hour form, "8:05 AM" in the 12-hour one.
    static QString clock(const QDateTime& time, bool twelveHour);
    // The form the active account's chat preferences ask for, read at every call.
    static QString clockForActiveAccount(const QDateTime& time);
};

} // namespace tessaly::core
