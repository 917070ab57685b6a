#include "platform/matrix/crypto/bounded_json.h"

#include <algorithm>
#include <vector>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;
using Event = Json::parse_event_t;

// Skips every container past the limit before it is built, and marks what
// must go with it: the outermost list item on its path, or the document.
class DepthGuard {
public:
    explicit DepthGuard(TooDeep tooDeep) : tooDeep_(tooDeep) {}

    bool operator()(int depth, Event event, const Json&)
    {
        const bool opens = event == Event::object_start || event == Event::array_start;
        if (opens && depth >= kMaxJsonDepth) {
            markTooDeep(depth);
            return false;
        }
        if (opens) {
            arrayAt_.resize(static_cast<std::size_t>(depth));
            arrayAt_.push_back(event == Event::array_start);
        }
        const bool closes = event == Event::object_end || event == Event::array_end;
        if (closes && depth == dropDepth_) {
            dropDepth_ = -1;
            return false;
        }
        return true;
    }

    bool rejected() const { return rejected_; }

private:
    void markTooDeep(int depth)
    {
        if (rejected_ || dropDepth_ >= 0)
            return;
        const auto path = arrayAt_.begin() + std::min<std::ptrdiff_t>(depth, std::ssize(arrayAt_));
        const auto list = std::find(arrayAt_.begin(), path, true);
        const int itemDepth = static_cast<int>(list - arrayAt_.begin()) + 1;
        if (tooDeep_ == TooDeep::rejectDocument || list == path)
            rejected_ = true;
        else if (itemDepth < depth) // an item at the limit is skipped already
            dropDepth_ = itemDepth;
    }

    TooDeep tooDeep_;
    std::vector<bool> arrayAt_;
    int dropDepth_ = -1;
    bool rejected_ = false;
};

} // namespace

Json parseBoundedJson(std::string_view text, TooDeep tooDeep)
{
    DepthGuard guard(tooDeep);
    Json parsed = Json::parse(text.begin(), text.end(), std::ref(guard), /*allow_exceptions=*/false);
    return guard.rejected() ? Json(Json::value_t::discarded) : parsed;
}

} // namespace tessaly::platform::matrix::crypto
