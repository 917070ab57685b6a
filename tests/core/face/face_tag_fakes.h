/*
 * Lets a face tag service run without a server or a recognition model. FakeFaceAccount holds the
 * shared state, so backends built over one account act like devices of the same user: what one
 * sends, redacts or leaves, the others see. Photos carry their own answer, because scriptedPhoto
 * writes the face count and the axis into the image and ScriptedFaceEngine reads them back.
 */
#pragma once

#include "core/face/face_directory_backend.h"
#include "core/face/face_directory_exception.h"
#include "core/face/face_engine.h"

#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <memory>

namespace tessaly::core::fakes {

// The directory room and the account data of one account, as every device
// of that account sees them.
struct FakeFaceAccount {
    // While false, room operations throw and consent writes return false, but joinedRoomId and
    // getAccountConsentMeta still answer.
    bool reachable = true;
    // Whether the account data takes writes while the room is reachable.
    bool accountDataWritable = true;
    bool joined = false;
    std::vector<FaceDirectoryEvent> events;
    std::set<QString> members;
    std::optional<nlohmann::ordered_json> consentMeta;
    // What reached the "server", in order: "send <type>", "redact <id>", "leave".
    QStringList calls;
    QDateTime now;
    // Grows in send alone, so events a test pushes straight into the list leave the first sent id
    // at "$e1".
    int nextEvent = 1;

    // Room operations call this before they change anything, so a failed call leaves the account
    // and its call log as they were.
    void requireReachable() const
    {
        if (!reachable)
            throw FaceDirectoryException(QStringLiteral("Không kết nối được phòng danh bạ."));
    }
};

inline const QString kFakeDirectoryRoom = QStringLiteral("!directory:hs1.example");

class FakeFaceBackend final : public FaceDirectoryBackend {
public:
    FakeFaceBackend(std::shared_ptr<FakeFaceAccount> account, QString userId)
        : account_(std::move(account))
        , userId_(std::move(userId))
    {
    }

    QCoro::Task<QString> joinOrCreate() override
    {
        account_->requireReachable();
        account_->joined = true;
        account_->members.insert(userId_);
        co_return kFakeDirectoryRoom;
    }
    // The flag belongs to the account, not to this backend, so when one device leaves, the others
    // are outside too.
    std::optional<QString> joinedRoomId() const override
    {
        return account_->joined ? std::optional<QString>(kFakeDirectoryRoom) : std::nullopt;
    }
    QCoro::Task<std::set<QString>> joinedMembers(QString) override
    {
        account_->requireReachable();
        // A copy: QCoro's Task moves from an lvalue that co_return names.
        std::set<QString> members = account_->members;
        co_return members;
    }
    QCoro::Task<std::vector<FaceDirectoryEvent>> loadEvents(QString) override
    {
        account_->requireReachable();
        std::vector<FaceDirectoryEvent> events = account_->events;
        co_return events;
    }
    QCoro::Task<std::optional<QString>> send(QString, QString type, nlohmann::ordered_json content) override
    {
        account_->requireReachable();
        const QString id = QStringLiteral("$e%1").arg(account_->nextEvent++);
        account_->events.push_back({.eventId = id, .type = type, .sender = userId_, .timestamp = account_->now,
                                    .content = std::move(content), .redacted = false});
        account_->calls << QStringLiteral("send ") + type;
        co_return id;
    }
    // The event stays in the list, marked and emptied, so tests can still find its id. An id that
    // matches nothing is logged all the same.
    QCoro::Task<void> redact(QString, QString eventId) override
    {
        account_->requireReachable();
        for (FaceDirectoryEvent& event : account_->events) {
            if (event.eventId == eventId) {
                event.redacted = true;
                event.content = nlohmann::ordered_json::object();
            }
        }
        account_->calls << QStringLiteral("redact ") + eventId;
        co_return;
    }
    QCoro::Task<void> leave(QString) override
    {
        account_->requireReachable();
        account_->joined = false;
        account_->members.erase(userId_);
        account_->calls << QStringLiteral("leave");
        co_return;
    }
    std::optional<nlohmann::ordered_json> getAccountConsentMeta() const override { return account_->consentMeta; }
    QCoro::Task<bool> setAccountConsentMeta(nlohmann::ordered_json record) override
    {
        // A refused write reports false instead of throwing and keeps the earlier record.
        if (!account_->reachable || !account_->accountDataWritable)
            co_return false;
        account_->consentMeta = std::move(record);
        co_return true;
    }

private:
    std::shared_ptr<FakeFaceAccount> account_;
    QString userId_;
};

// A picture for ScriptedFaceEngine: how many faces it holds and the axis of
// their unit vectors.
inline QImage scriptedPhoto(int faces, int axis = 0)
{
    QImage image(8, 8, QImage::Format_RGBA8888);
    image.fill(Qt::gray);
    image.setText(QStringLiteral("faces"), QString::number(faces));
    image.setText(QStringLiteral("axis"), QString::number(axis));
    return image;
}

// The axis must lie within 0 to 127. Equal axes have similarity 1 and different ones 0, so matches
// are clear-cut.
inline std::vector<float> unitVector(int axis)
{
    std::vector<float> vector(128, 0.0F);
    vector[static_cast<std::size_t>(axis)] = 1.0F;
    return vector;
}

// Finds what scriptedPhoto wrote into the picture.
class ScriptedFaceEngine final : public FaceEngine {
public:
    QCoro::Task<std::vector<DetectedFace>> detect(QImage image) override
    {
        // Shows how many photos were looked at before a failure stopped the work.
        ++detections;
        std::vector<DetectedFace> faces;
        // An image without the text reads as 0 faces.
        const int count = image.text(QStringLiteral("faces")).toInt();
        // Faces stand side by side: the one at index 3 has x 30.
        for (int i = 0; i < count; ++i)
            faces.push_back({.x = 10.0 * i, .y = 0, .width = 10, .height = 10, .landmarks = {}, .score = 0.9});
        co_return faces;
    }
    // The face is ignored, so all faces of one photo share a vector.
    QCoro::Task<std::vector<float>> embed(QImage image, DetectedFace) override
    {
        co_return unitVector(image.text(QStringLiteral("axis")).toInt());
    }
    int detections = 0;
};

} // namespace tessaly::core::fakes
