#include "platform/matrix/crypto/bounded_json.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;
using Members = Json::object_t::Container;

// Builds the document from the parser's events, skipping every container past
// the limit before it is built and dropping what must go with it: the
// outermost list item on its path, or the document. nlohmann's own filtering
// parser searches the parent at each closing object and its objects search
// their keys at each member: both quadratic in a list or object of a peer's.
class BoundedBuilder {
public:
    explicit BoundedBuilder(TooDeep tooDeep) : tooDeep_(tooDeep) {}

    bool null() { return value(nullptr); }
    bool boolean(bool flag) { return value(flag); }
    bool number_integer(Json::number_integer_t number) { return value(number); }
    bool number_unsigned(Json::number_unsigned_t number) { return value(number); }
    bool number_float(Json::number_float_t number, const std::string&) { return value(number); }
    bool string(std::string& text) { return value(std::move(text)); }
    bool binary(Json::binary_t& bytes) { return value(std::move(bytes)); }
    bool key(std::string& name)
    {
        key_ = std::move(name);
        return true;
    }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    Json take() { return std::move(root_); }

private:
    struct Open {
        Json* node;
        // The members by key, once an object has enough of them to be worth it.
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
    };
    static constexpr std::size_t kIndexedMembers = 16;

    bool value(Json item)
    {
        if (skipped_ == 0)
            place(std::move(item));
        return true;
    }

    bool open(Json container)
    {
        if (skipped_ > 0) {
            ++skipped_;
            return true;
        }
        const int depth = static_cast<int>(open_.size());
        if (depth >= kMaxJsonDepth) {
            markTooDeep(depth);
            skipped_ = 1;
            return !rejected_;
        }
        open_.push_back({place(std::move(container)), nullptr});
        return true;
    }

    bool close()
    {
        if (skipped_ > 0) {
            --skipped_;
            return true;
        }
        const int depth = static_cast<int>(open_.size()) - 1;
        open_.pop_back();
        if (depth == dropDepth_) {
            dropDepth_ = -1;
            open_.back().node->get_ref<Json::array_t&>().pop_back();
        }
        return true;
    }

    // Like nlohmann's own parser, a repeated key keeps its place and takes the later value.
    Json* place(Json item)
    {
        if (open_.empty()) {
            root_ = std::move(item);
            return &root_;
        }
        Open& parent = open_.back();
        if (parent.node->is_array()) {
            auto& items = parent.node->get_ref<Json::array_t&>();
            items.push_back(std::move(item));
            return &items.back();
        }
        auto& members = static_cast<Members&>(parent.node->get_ref<Json::object_t&>());
        if (!parent.index && members.size() >= kIndexedMembers) {
            parent.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
            for (std::size_t i = 0; i < members.size(); ++i)
                parent.index->emplace(members[i].first, i);
        }
        std::size_t at = members.size();
        if (parent.index) {
            if (const auto found = parent.index->find(key_); found != parent.index->end())
                at = found->second;
            else
                parent.index->emplace(key_, at);
        } else {
            at = static_cast<std::size_t>(
                std::find_if(members.begin(), members.end(), [&](const auto& member) { return member.first == key_; })
                - members.begin());
        }
        if (at == members.size())
            members.emplace_back(std::move(key_), std::move(item));
        else
            members[at].second = std::move(item);
        return &members[at].second;
    }

    void markTooDeep(int depth)
    {
        if (rejected_ || dropDepth_ >= 0)
            return;
        const auto list = std::find_if(open_.begin(), open_.end(), [](const Open& o) { return o.node->is_array(); });
        const int itemDepth = static_cast<int>(list - open_.begin()) + 1;
        if (tooDeep_ == TooDeep::rejectDocument || list == open_.end())
            rejected_ = true;
        else if (itemDepth < depth) // an item at the limit is skipped already
            dropDepth_ = itemDepth;
    }

    TooDeep tooDeep_;
    Json root_;
    std::vector<Open> open_;
    std::string key_;
    // Levels of a skipped container still open.
    int skipped_ = 0;
    int dropDepth_ = -1;
    bool rejected_ = false;
};

} // namespace

Json parseBoundedJson(std::string_view text, TooDeep tooDeep)
{
    BoundedBuilder builder(tooDeep);
    if (!Json::sax_parse(text.begin(), text.end(), &builder))
        return Json(Json::value_t::discarded);
    return builder.take();
}

} // namespace tessaly::platform::matrix::crypto
