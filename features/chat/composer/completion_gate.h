#pragma once

#include <QCoroTask>
#include <QObject>
#include <memory>

namespace tessaly::features::chat {

// Opens once; waiters share it, so it outlives whoever opened it.
class CompletionGate : public QObject {
    Q_OBJECT
public:
    static std::shared_ptr<CompletionGate> opened();

    bool isOpen() const { return open_; }
    void open();

    // Completes when the gate is open.
    static QCoro::Task<void> wait(std::shared_ptr<CompletionGate> gate);

Q_SIGNALS:
    void openedNow();

private:
    bool open_ = false;
};

} // namespace tessaly::features::chat
