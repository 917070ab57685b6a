#pragma once

#include <QObject>
#include <map>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {

class MatrixClient;
struct SyncChanges;

// Who is typing in each room, as the client's syncs last said; forgotten
// when the session ends.
class RoomTyping : public QObject {
    Q_OBJECT
public:
    // The client's own, made with the client.
    static RoomTyping& of(MatrixClient& client);

    const std::vector<std::string>& usersTyping(const std::string& roomId) const;

Q_SIGNALS:
    void changed(const std::string& roomId);

private:
    explicit RoomTyping(MatrixClient& client);
    void receive(const SyncChanges& changes);
    void clear();

    std::map<std::string, std::vector<std::string>> typing_;
};

} // namespace tessaly::platform::matrix
