/*
 * Produces a repeatable stream of malformed timeline items for exercising code that reads events.
 * next() builds an event, sometimes with a decrypted form beside it, and fills its JSON from
 * value(), which recurses through content() and itself until a depth limit. The choices are drawn
 * through pick() from one generator, so adding, removing or moving a draw changes what a given
 * seed produces from there on.
 */
#pragma once

#include "platform/matrix/timeline.h"

#include <QtGlobal>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace tessaly::testing {

// Random and hostile event JSON from a fixed seed: wrong member types, huge
// texts, deep nesting, missing members, and the markers the projection reads.
class HostileEvents {
public:
    explicit HostileEvents(unsigned seed) : random_(seed) {}

    platform::matrix::TimelineItem next(int index)
    {
        platform::matrix::TimelineItem item;
        item.event = event(index);
        // One item in four also has a decrypted form. It is drawn afresh from the same index, so
        // its type, sender and content can contradict the outer event.
        if (pick(4) == 0) {
            platform::matrix::DecryptedEvent clear;
            // Fills only the StoredEvent base; the members that DecryptedEvent adds keep their
            // defaults.
            static_cast<platform::matrix::StoredEvent&>(clear) = event(index);
            item.decrypted = std::move(clear);
        }
        item.status = platform::matrix::TimelineItem::Status(pick(4));
        return item;
    }

    // Gives 0 to n - 1, so n must be at least 1. A test of pick(n) == 0 holds about once in n
    // draws.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    platform::matrix::StoredEvent event(int index)
    {
        static const char* const types[] = {"m.room.message", "m.room.encrypted", "m.sticker", "m.reaction",
                                            "m.room.member", "m.room.encryption", "m.room.name", "m.call.invite",
                                            "m.call.hangup", "m.call.answer", "app.social.post", "x.custom", ""};
        platform::matrix::StoredEvent out;
        // Ids repeat after 500 items: index 3 and index 503 both give "$e3". One in ten is empty.
        out.eventId = pick(10) == 0 ? std::string() : "$e" + std::to_string(index % 500);
        out.type = types[pick(int(std::size(types)))];
        out.sender = pick(5) == 0 ? std::string() : "@u" + std::to_string(pick(4)) + ":x";
        // Drawn without regard to the index, so timestamps do not rise along the stream, and about
        // one in six is negative.
        out.originServerTs = pick(6) == 0 ? -1 : pick(100000);
        // A member event has its state key set without a draw; about one in six of the others gets
        // one too, which makes a state event of a type that may not be one.
        if (out.type == "m.room.member" || pick(6) == 0)
            out.stateKey = out.sender;
        // About one event in eight has any value as its content, which need not be an object.
        out.content = pick(8) == 0 ? value(0) : content();
        // The three outcomes are about equally likely: structured data, null, or any value at all.
        out.unsignedData = pick(3) == 0 ? unsignedData() : (pick(2) ? nlohmann::ordered_json() : value(0));
        return out;
    }

    // A value of any JSON type, hostile where it can be.
    nlohmann::ordered_json anyValue() { return value(0); }

private:
    nlohmann::ordered_json content(int depth = 0)
    {
        static const char* const keys[] = {"msgtype", "body", "formatted_body", "url", "file", "info", "filename",
                                           "m.relates_to", "m.new_content", "type", "poll", "call_id", "offer",
                                           "org.matrix.msc1767.audio", "org.matrix.msc3245.voice", "error",
                                           "error_message", "membership", "displayname", "avatar_url", "key",
                                           "org.matrix.msc1767.file", "im.veska.social.post"};
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        // Each key is present about one time in three, so members that belong together often
        // appear without each other.
        for (const char* key : keys)
            if (pick(3) == 0)
                out[key] = value(depth + 1);
        return out;
    }

    nlohmann::ordered_json unsignedData()
    {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        if (pick(2))
            out["redacted_because"] = value(0);
        if (pick(2)) {
            nlohmann::ordered_json thread = nlohmann::ordered_json::object();
            thread["count"] = value(0);
            thread["latest_event"] = value(0);
            out["m.relations"]["m.thread"] = std::move(thread);
        }
        if (pick(2))
            out["prev_content"] = value(0);
        return out;
    }

    nlohmann::ordered_json value(int depth)
    {
        // Beyond depth 3 only cases 0 to 8 can be drawn, and none of them calls value() again,
        // which is what ends the recursion. A list opened at depth 3 still gets its entries, but
        // those are drawn at depth 4 and open no further list or object.
        switch (pick(depth > 3 ? 9 : 12)) {
        case 0: return nullptr;
        case 1: return pick(2) == 0;
        // The extremes of both integer kinds; the unsigned one does not fit a signed 64-bit
        // integer.
        case 2: return pick(2) ? nlohmann::ordered_json(std::numeric_limits<qint64>::min()) : nlohmann::ordered_json(std::numeric_limits<quint64>::max());
        case 3: return pick(2) ? nlohmann::ordered_json(1e308) : nlohmann::ordered_json(-0.5);
        // One character repeated, 0 to 39 times or, once in sixty, 100000 times. The literal has
        // ten characters, so pick(10) stays within it and never reaches the terminator.
        case 4: return std::string(size_t(pick(60) == 0 ? 100000 : pick(40)), "a<@>{}\n$:/"[pick(10)]);
        case 5: return marker();
        case 6: return "mxc://" + std::string(pick(2) ? "../" : "hs/") + std::to_string(pick(100));
        // This nesting is built in a loop and is not bound by the depth limit: 20 arrays, or 2000
        // once in ten.
        case 7: return deep(pick(10) == 0 ? 2000 : 20);
        case 8: return "m." + std::string(pick(2) ? "image" : "bad.encrypted");
        case 9: {
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            list.push_back(value(depth + 1));
            list.push_back(value(depth + 1));
            return list;
        }
        case 10: {
            nlohmann::ordered_json relation{{"rel_type", marker()}};
            for (const char* key : {"event_id", "key", "m.in_reply_to", "url", "w"})
                relation[key] = value(depth + 1);
            return relation;
        }
        default: return content(depth + 1);
        }
    }

    std::string marker()
    {
        // The poll close text lacks its final brace and so does not parse as JSON, while the other
        // tagged texts parse but carry unexpected members.
        static const char* const markers[] = {
            "📊 [POLL_DATA]: {\"type\":\"poll\",\"poll\":{\"options\":[{\"id\":7}]}}", "🗳️ [POLL_VOTE]: {\"poll_id\":1,\"selected_options\":[{}]}",
            "🔒 [POLL_CLOSE]: {\"type\":\"poll_close\"", "[TASK_DATA]: {\"type\":\"task\",\"task\":{\"notes\":[1]}}",
            "📋 [TASK_UPDATE]: {\"note\":{\"id\":[]},\"status\":5}", "m.thread", "m.replace", "m.in_reply_to",
            "<mx-reply><blockquote>", "> quote\n", "In reply to <@", "{\"type\":\"poll_vote\"}"};
        return markers[pick(int(std::size(markers)))];
    }

    // Built by moves: an initializer list would copy the whole depth each level.
    static nlohmann::ordered_json deep(int levels)
    {
        nlohmann::ordered_json out = "đáy";
        for (int i = 0; i < levels; ++i) {
            // Each pass puts the value so far into a new array, so deep(2) gives an array holding
            // an array holding the text, and deep(0) the text alone.
            nlohmann::ordered_json wrapper = nlohmann::ordered_json::array();
            wrapper.push_back(std::move(out));
            out = std::move(wrapper);
        }
        return out;
    }

    std::mt19937 random_;
};

} // namespace tessaly::testing
