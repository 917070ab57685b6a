#pragma once

#include <QObject>
#include <memory>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

class ClientBoundSessionBase : public QObject {
    Q_OBJECT
public:
    // Moves on every bind to another client and every reset.
    int revision() const { return revision_; }

Q_SIGNALS:
    void changed();

protected:
    void advance()
    {
        ++revision_;
        Q_EMIT changed();
    }

private:
    int revision_ = 0;
};

// Holds one repository for the current client; readers follow the revision
// so they never keep a repository of an earlier client.
template <class Repository>
class ClientBoundSession : public ClientBoundSessionBase {
public:
    Repository* repository() const { return repository_.get(); }

    Repository& bind(platform::matrix::MatrixClient& client)
    {
        if (!repository_ || client_ != &client) {
            repository_ = std::make_unique<Repository>(client);
            client_ = &client;
            advance();
        }
        return *repository_;
    }

    void reset()
    {
        repository_.reset();
        client_ = nullptr;
        advance();
    }

private:
    std::unique_ptr<Repository> repository_;
    platform::matrix::MatrixClient* client_ = nullptr;
};

} // namespace tessaly::core
