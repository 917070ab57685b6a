// The other side of the two-client call tests: the app's session, room
// service and call manager in a process of their own, with the engine's test
// media. Driven by one JSON command a line on standard input; each is
// answered with one line {"ok": true, ...} or {"ok": false, "error": "..."}.
//
// register(url, user, password) -> user_id; join(room_id) once the room is ours;
// prepare; auto_answer(video) every later call; call(room_id, user, video) -> call_id once it rings; answer(video);
// reject; hangup(reason); mute; camera; forget (the states seen so far);
// await_state(state) -> reached and the status; frames(count) -> received, frames,
// width, height; picture(dark) -> received once the peer's picture is dark
// (or lit); remote_audio -> received once the peer's microphone
// arrived; status -> state, muted, camera_off, video, call_id, states;
// call_rows(room_id, count) -> rows of body and is_me; diag -> the VOIP-DIAG
// lines; app_log -> every log line with its details; debug_lines -> the
// console's diagnostic lines, one text; quit.
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/room_sessions.h"
#include "core/services/app_log_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/voip/veska_call_state.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/core/voip/call_endpoint.h"
#include "tests/support/next_signal.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <iostream>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

using namespace tessaly;
using core::VeskaCallState;
using Json = nlohmann::json;

core::MatrixService& session() { return core::MatrixService::instance(); }
core::MatrixRoomService& rooms() { return core::MatrixRoomService::instance(session()); }

// A missing key gives an empty text. A value of another type throws, which serve() turns into a
// failed answer.
QString text(const Json& command, const char* key) { return QString::fromStdString(command.value(key, "")); }

// Tries the values from idle to rejected, so these two must stay the first and last of the
// enumeration and the values between them without gaps. A state placed after rejected would not be
// found by name.
std::optional<VeskaCallState> stateNamed(const QString& name)
{
    for (int value = int(VeskaCallState::idle); value <= int(VeskaCallState::rejected); ++value)
        if (core::stateName(VeskaCallState(value)) == name)
            return VeskaCallState(value);
    return std::nullopt;
}

// Turns standard input into calls on the session and the call endpoint. readInput collects bytes,
// serve cuts them into lines and writes one answer for each, and handle does the work, leaving to
// handleNow what needs no waiting. Everything runs on the event loop, so calls and syncs go on
// while a command waits.
class CallPeer {
public:
    CallPeer() : input_(STDIN_FILENO, QSocketNotifier::Read)
    {
        QObject::connect(&input_, &QSocketNotifier::activated, &input_, [this] { readInput(); });
    }

private:
    // A read may bring part of a line or several lines, so the bytes are gathered in buffer_ and
    // cut up elsewhere. While a command is being served nothing new is started: the running loop
    // looks at the buffer again after each answer.
    void readInput()
    {
        char chunk[4096];
        const ssize_t read = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (read <= 0) {
            // End of input stays readable, so without this the notifier would keep firing.
            // Quitting here also ends the program when its driver goes away without sending quit.
            input_.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        buffer_.append(chunk, qsizetype(read));
        if (!serving_)
            core::spawn(serve());
    }

    // One command at a time, in the order they came.
    QCoro::Task<void> serve()
    {
        // Set before the first wait, so that bytes arriving while a command is suspended do not
        // start a second loop that would mix up the order of the answers.
        serving_ = true;
        qsizetype end;
        // The buffer is searched afresh each time, because it may have grown during the wait. From
        // "a\nb\nc" the first two commands are served, and "c" stays until its line end comes.
        while ((end = buffer_.indexOf('\n')) >= 0) {
            const QByteArray line = buffer_.left(end);
            buffer_.remove(0, end + 1);
            std::string answer;
            // Covers parsing as well as the command itself, so a bad line costs only its own
            // failed answer and the loop goes on with the next.
            try {
                Json command = Json::parse(line.toStdString());
                QCoro::Task<Json> handling = handle(std::move(command));
                Json result = co_await std::move(handling);
                answer = succeeded(std::move(result));
            } catch (const std::exception& error) {
                answer = failed(error.what());
            }
            // The flush matters: the driver waits for this line before it goes on.
            std::cout << answer << std::endl;
            // Looked at after the answer is written, so quit is acknowledged before the program
            // ends. Lines behind it in the buffer are not served.
            if (quitting_) {
                QCoreApplication::quit();
                break;
            }
        }
        serving_ = false;
    }

    // The result has to be an object, as a key is added to it; commands with nothing to tell
    // return an empty object, not an array.
    static std::string succeeded(Json result)
    {
        result["ok"] = true;
        return result.dump();
    }
    static std::string failed(const char* error) { return Json{{"ok", false}, {"error", error}}.dump(); }

    // The gate for all that needs the endpoint. Some commands call it just for the exception,
    // before they use endpoint_ directly.
    core::CallManager& manager()
    {
        if (!endpoint_)
            throw std::runtime_error("prepare first");
        return endpoint_->manager();
    }

    // Reads everything from the manager at the moment of the call, so the answer to a command that
    // has just acted shows the state right after it, which may not be the final one.
    Json status()
    {
        core::CallManager& calls = manager();
        return {{"state", core::stateName(calls.callState()).toStdString()},
                {"muted", calls.isMuted()},
                {"camera_off", calls.isCameraOff()},
                {"video", calls.isVideoCall()},
                {"call_id", calls.currentCallId().value_or(QString()).toStdString()},
                {"states", states()}};
    }

    // Uses the endpoint without a check. Callers must have passed manager() first, as status()
    // does.
    Json states() const
    {
        Json names = Json::array();
        for (VeskaCallState state : endpoint_->states())
            names.push_back(core::stateName(state).toStdString());
        return names;
    }

    // Has the same precondition as states(): the commands call manager() before they get here.
    Json frames() const
    {
        const QSize size = endpoint_->remoteFrameSize();
        return {{"frames", endpoint_->remoteFrames()}, {"width", size.width()}, {"height", size.height()}};
    }

    static Json lines(const QStringList& texts)
    {
        Json lines = Json::array();
        for (const QString& line : texts)
            lines.push_back(line.toStdString());
        return {{"lines", lines}};
    }

    static Json rows(const std::vector<core::TimelineMessage>& found)
    {
        Json rows = Json::array();
        for (const core::TimelineMessage& row : found)
            rows.push_back({{"body", row.body.toStdString()}, {"is_me", row.isMe}});
        return {{"rows", rows}};
    }

    // Takes the answer by value and adds one flag to it, so a wait that ran out still gives a
    // successful answer with the flag false. The driver has to look at the flag and not only at
    // ok.
    static Json with(Json answer, const char* key, bool value)
    {
        answer[key] = value;
        return answer;
    }

    // The commands that answer at once; none for the others.
    std::optional<Json> handleNow(const Json& command)
    {
        const std::string name = command.value("command", "");
        if (name == "auto_answer") {
            // Answers every call as it rings, without a round trip to the driver.
            const bool video = command.value("video", true);
            // Stays connected for later calls too. It hangs on the manager that exists now, so it
            // needs prepare first. The answer is spawned because a signal handler cannot wait for
            // it.
            QObject::connect(&manager(), &core::CallManager::changed, &input_, [this, video] {
                if (manager().callState() == VeskaCallState::incoming)
                    core::spawn(manager().answerCall(video));
            });
            return Json::object();
        }
        if (name == "reject")
            manager().rejectCall();
        else if (name == "hangup")
            manager().hangUp(QString::fromStdString(command.value("reason", "user_hangup")));
        else if (name == "mute")
            manager().toggleMute();
        else if (name == "camera")
            manager().toggleCamera();
        else if (name == "forget") {
            manager();
            endpoint_->forgetStates();
        }
        // These act at once and report the status that results. A hangup can therefore still
        // answer "ended"; the driver waits for idle with await_state.
        if (name == "reject" || name == "hangup" || name == "mute" || name == "camera" || name == "forget"
            || name == "status")
            return status();
        if (name == "diag")
            return lines(core::voipDiagLines());
        if (name == "app_log") {
            QStringList texts;
            for (const core::LogEntry& entry : core::AppLogService::logs())
                texts.push_back(entry.message() + u' ' + entry.details().value_or(QString()));
            return lines(texts);
        }
        // Here "lines" holds a single string, while diag and app_log give an array under the same
        // key.
        if (name == "debug_lines")
            return Json{{"lines", debugLines_.lines().join(u'\n').toStdString()}};
        if (name == "quit") {
            // The endpoint goes while the event loop is still running. After this, commands that
            // need it would throw.
            endpoint_.reset();
            quitting_ = true;
            return Json::object();
        }
        // No value means that the name is not known here, not that it failed; handle() goes on
        // looking.
        return std::nullopt;
    }

    // Takes the command by value, so that it lives in the coroutine and is still there after a
    // wait.
    QCoro::Task<Json> handle(Json command)
    {
        if (std::optional<Json> answer = handleNow(command))
            co_return std::move(*answer);
        const std::string name = command.value("command", "");
        if (name == "register") {
            const QString url = text(command, "url");
            const QString user = text(command, "user");
            const QString password = text(command, "password");
            co_await session().initialize();
            co_await session().registerAccount(url, user, password);
            co_return userId();
        }
        if (name == "join") {
            const QString roomId = text(command, "room_id");
            const std::string room = roomId.toStdString();
            co_await session().client().api()->join(room);
            // The server's reply to the join comes before the room is known locally. The predicate
            // looks the room up anew on each check and wants our membership to read "join", since
            // an invited room may already be listed.
            const std::function<bool()> joined = [roomId] {
                const auto room = rooms().getRoomById(roomId);
                return room && room->membership() == "join";
            };
            const bool synced = co_await testing::holdsBy(&session().client(), &platform::matrix::MatrixClient::synced,
                                                          joined);
            // Fails the command here, so that the driver does not go on to prepare a call in a
            // room the session does not know.
            if (!synced)
                throw std::runtime_error("the joined room never came in a sync");
            co_return Json::object();
        }
        if (name == "prepare") {
            // A second prepare replaces the endpoint and with it the states recorded so far.
            endpoint_ = std::make_unique<core::CallEndpoint>(session().client(), rooms());
            co_await endpoint_->prepare();
            co_return Json::object();
        }
        if (name == "call") {
            const QString roomId = text(command, "room_id");
            const QString user = text(command, "user");
            // The call comes back once the start has finished, so the status below already carries
            // the call id. Without the key a video call is placed.
            if (command.value("video", true))
                co_await manager().startVideoCall(roomId, user);
            else
                co_await manager().startVoiceCall(roomId, user);
            co_return status();
        }
        if (name == "answer") {
            const bool video = command.value("video", true);
            co_await manager().answerCall(video);
            co_return status();
        }
        if (name == "await_state") {
            const std::optional<VeskaCallState> state = stateNamed(text(command, "state"));
            // An unknown name is refused at once; otherwise a typing error would look like a state
            // that was never reached.
            if (!state)
                throw std::invalid_argument("no such state");
            manager();
            const bool reached = co_await endpoint_->reaches(*state);
            co_return with(status(), "reached", reached);
        }
        if (name == "frames") {
            manager();
            const int count = command.value("count", 1);
            const bool received = co_await endpoint_->receivesFrames(count);
            co_return with(frames(), "received", received);
        }
        if (name == "picture") {
            manager();
            const bool dark = command.value("dark", true);
            const bool seen = co_await endpoint_->seesDarkPicture(dark);
            co_return with(frames(), "received", seen);
        }
        if (name == "remote_audio") {
            manager();
            const bool received = co_await endpoint_->receivesRemoteAudio();
            co_return with(status(), "received", received);
        }
        if (name == "call_rows") {
            manager();
            const QString roomId = text(command, "room_id");
            const int count = command.value("count", 1);
            const std::vector<core::TimelineMessage> found = co_await endpoint_->callRows(roomId, count);
            co_return rows(found);
        }
        // Reached when neither this function nor handleNow knows the name; serve() makes it a
        // failed answer.
        throw std::invalid_argument("unknown command " + name);
    }

    static Json userId() { return {{"user_id", session().client().userId().value_or("")}}; }

    QSocketNotifier input_;
    core::DebugConsoleCapture debugLines_;
    QByteArray buffer_;
    bool serving_ = false;
    bool quitting_ = false;
    // Null until prepare and again after quit.
    std::unique_ptr<core::CallEndpoint> endpoint_;
};

} // namespace

// The order counts: the notifier in CallPeer needs the application's event dispatcher, and the
// sandbox is set up before session() is first used. Destruction runs the other way, so the peer
// goes before the sandbox and the application.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    testing::SessionSandbox sandbox;
    core::RoomSessions::install(session());
    CallPeer peer;
    return app.exec();
}
