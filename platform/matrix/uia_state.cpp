/*
 * Turns the JSON body of an auth challenge into a UiaState and works out which stages can come
 * next. parse() is strict about the flows and the completed list, but leaves out a session, params
 * or errcode of the wrong type. The stage queries compute their result from flows and completed on
 * each call, and nextStage() and describe() both build on nextStages().
 */
#include "platform/matrix/uia_state.h"

#include "platform/matrix/matrix_error.h"

#include <algorithm>

namespace tessaly::platform::matrix {
namespace {

std::vector<std::string> stringList(const nlohmann::ordered_json& value, const char* what)
{
    if (!value.is_array())
        throw MatrixError::malformed(std::string(what) + " is not a list");
    std::vector<std::string> out;
    for (const auto& item : value) {
        if (!item.is_string())
            throw MatrixError::malformed(std::string(what) + " holds a non-string");
        out.push_back(item.get<std::string>());
    }
    return out;
}

} // namespace

UiaState UiaState::parse(const nlohmann::ordered_json& body)
{
    // The contains() check must come first: operator[] on a const JSON object needs the key to
    // exist.
    if (!body.is_object() || !body.contains("flows") || !body["flows"].is_array())
        throw MatrixError::malformed("auth answer without flows");
    UiaState state;
    for (const auto& flow : body["flows"]) {
        if (!flow.is_object() || !flow.contains("stages"))
            throw MatrixError::malformed("auth flow without stages");
        state.flows.push_back(stringList(flow["stages"], "stages"));
    }
    if (body.contains("completed"))
        state.completed = stringList(body["completed"], "completed");
    if (body.contains("session") && body["session"].is_string())
        state.session = body["session"].get<std::string>();
    if (body.contains("params") && body["params"].is_object())
        state.params = body["params"];
    if (body.contains("errcode") && body["errcode"].is_string())
        state.errcode = body["errcode"].get<std::string>();
    return state;
}

std::optional<std::string> UiaState::nextStage() const
{
    const std::vector<std::string> stages = nextStages();
    if (stages.empty())
        return std::nullopt;
    return stages.front();
}

// With flows [a, b], [a, c] and [b, c], completed [a] gives b and c. With nothing completed, all
// three flows fit and give a, a and b, so the result is a and b.
std::vector<std::string> UiaState::nextStages() const
{
    std::vector<std::string> stages;
    for (const auto& flow : flows) {
        // The size test runs first: it keeps std::equal within the flow and guarantees that the
        // index below exists. A finished flow is skipped as well.
        if (flow.size() <= completed.size() || !std::equal(completed.begin(), completed.end(), flow.begin()))
            continue;
        const std::string& next = flow[completed.size()];
        if (std::find(stages.begin(), stages.end(), next) == stages.end())
            stages.push_back(next);
    }
    return stages;
}

std::string UiaState::describe() const
{
    std::string stages;
    // The separator goes before each stage but the first, while the text is still empty.
    for (const std::string& stage : nextStages())
        stages += (stages.empty() ? "" : ", ") + stage;
    return "The server asks for authentication (" + stages + ")";
}

} // namespace tessaly::platform::matrix
