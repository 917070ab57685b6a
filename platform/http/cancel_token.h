#pragma once

#include <QObject>

namespace tessaly::platform::http {

// Shared between a caller and the requests it may want to abort.
class CancelToken : public QObject {
    Q_OBJECT
public:
    bool isCancelled() const { return cancelled_; }
    void cancel()
    {
        if (cancelled_)
            return;
        cancelled_ = true;
        emit cancelled();
    }

signals:
    void cancelled();

private:
    bool cancelled_ = false;
};

} // namespace tessaly::platform::http
