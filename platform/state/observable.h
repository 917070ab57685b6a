#pragma once

#include <QObject>

namespace tessaly::platform {

// Base of every state holder: announces that its value was replaced.
class Observable : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

// A state holder for one value that is replaced whole on every change.
template <class T>
class ObservableValue : public Observable {
public:
    explicit ObservableValue(T initial = T{}, QObject* parent = nullptr)
        : Observable(parent), value_(std::move(initial)) {}

    const T& value() const { return value_; }

    // Announces only real changes.
    void set(T next)
    {
        if (next == value_)
            return;
        value_ = std::move(next);
        Q_EMIT changed();
    }

private:
    T value_;
};

} // namespace tessaly::platform
