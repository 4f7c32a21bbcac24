/*
 * Turns JSON text into a checked list of DriverStep values. Load reads a file and hands its text
 * to Parse, which looks each step's name up in the Kinds table, refuses keys that row does not
 * list, and then pulls the typed fields out through a StepReader. Mistakes surface here as
 * std::runtime_error carrying the source and the step's position, before any step of the script
 * has run. The same table serves the name lookup, the list of known names in messages and
 * KindName, so they cannot drift apart.
 */
#include "app/DriverScript.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

namespace app {
namespace {

using Kind = DriverStep::Kind;

// One row of the step table. The names and keys are views, so they must point at string literals
// or other text that lives as long as the program.
struct KindInfo {
    Kind kind;
    std::string_view name;
    std::set<std::string_view> keys;  // besides "step"
};

// Built on the first call and kept until exit, so references and pointers into it stay valid. A
// new Kind needs a row here as well as a case in Parse: without the row its name is refused as
// unknown and KindName answers "?".
const std::vector<KindInfo>& Kinds() {
    static const std::vector<KindInfo> kinds{
        {Kind::TAP, "tap", {"path"}},
        {Kind::TAP_CELL, "tapCell", {"row", "col"}},
        {Kind::TAP_FORMATION, "tapFormation", {"id"}},
        {Kind::TYPE, "type", {"text"}},
        {Kind::COMPOSE, "compose", {"text"}},
        {Kind::KEY, "key", {"key"}},
        {Kind::WAIT, "wait", {"frames"}},
        {Kind::WAIT_UNTIL, "waitUntil", {"window", "scene", "warState", "frames"}},
        {Kind::SCREENSHOT, "screenshot", {"file"}},
        {Kind::DUMP, "dump", {"file"}},
        {Kind::RETAKE_SCREEN, "retakeScreen", {}},
    };
    return kinds;
}

std::string KindList() {
    std::string list;
    for (const auto& info : Kinds()) list += fmt::format("{}{}", list.empty() ? "" : ", ", info.name);
    return list;
}

// Reads the fields of one step and puts the step's position before every complaint, as in "a.json:
// step 3 (tapCell): needs "row"".
class StepReader {
public:
    StepReader(const nlohmann::json& node, std::string where) : node_(node), where_(std::move(where)) {}

    [[noreturn]] void Fail(const std::string& what) const { throw std::runtime_error(where_ + ": " + what); }
    bool Has(const char* key) const { return node_.contains(key); }
    // A number written as 30.0 is refused too, because the JSON library stores it as a float.
    int32_t Int(const char* key) const {
        if (!Has(key)) Fail(fmt::format("needs \"{}\"", key));
        const auto& v = node_.at(key);
        if (!v.is_number_integer()) Fail(fmt::format("\"{}\" must be an integer", key));
        return v.get<int32_t>();
    }
    // The required flag only governs a missing key, which then reads as "". A key that is present
    // must hold a non-empty text either way.
    std::string String(const char* key, bool required = true) const {
        if (!Has(key)) {
            if (required) Fail(fmt::format("needs \"{}\"", key));
            return {};
        }
        const auto& v = node_.at(key);
        if (!v.is_string() || v.get<std::string>().empty()) Fail(fmt::format("\"{}\" must be a text", key));
        return v.get<std::string>();
    }
    // A text that may be empty.
    std::string AnyString(const char* key) const {
        // The key itself is still required, so a forgotten "text" is not taken for an empty one.
        if (!Has(key)) Fail(fmt::format("needs \"{}\"", key));
        const auto& v = node_.at(key);
        if (!v.is_string()) Fail(fmt::format("\"{}\" must be a text", key));
        return v.get<std::string>();
    }

private:
    // Held by reference: the parsed document must outlive the reader, which in Parse lives for one
    // turn of the loop.
    const nlohmann::json& node_;
    std::string where_;
};

}  // namespace

std::string DriverStep::Where() const {
    return fmt::format("step {} ({})", index, DriverScript::KindName(kind));
}

// The view points into the static table and does not expire.
std::string_view DriverScript::KindName(Kind kind) {
    for (const auto& info : Kinds())
        if (info.kind == kind) return info.name;
    return "?";
}

// All or nothing: the first bad step throws and no steps are returned. An empty list is a valid
// script with no steps.
std::vector<DriverStep> DriverScript::Parse(std::string_view json, const std::string& source) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(fmt::format("{}: not JSON: {}", source, e.what()));
    }
    if (!root.is_array()) throw std::runtime_error(source + ": a script is a list of steps");
    std::vector<DriverStep> steps;
    for (size_t i = 0; i < root.size(); ++i) {
        const auto& node = root[i];
        const std::string where = fmt::format("{}: step {}", source, i);
        // The order matters: the const [] lookup may only be used once the node is known to be an
        // object that contains the key.
        if (!node.is_object() || !node.contains("step") || !node["step"].is_string())
            throw std::runtime_error(where + ": a step is an object with \"step\" naming it");
        const std::string name = node["step"].get<std::string>();
        const KindInfo* info = nullptr;
        for (const auto& k : Kinds())
            if (k.name == name) info = &k;
        if (info == nullptr)
            throw std::runtime_error(
                fmt::format("{}: unknown step \"{}\" (known: {})", where, name, KindList()));
        // Keys are checked per kind, so "row" on a tap is refused. A misspelt "frame" on waitUntil
        // would otherwise pass unnoticed and leave the default limit in force.
        for (const auto& [key, value] : node.items())
            if (key != "step" && info->keys.count(key) == 0)
                throw std::runtime_error(fmt::format("{} ({}): unknown key \"{}\"", where, name, key));

        StepReader in(node, fmt::format("{} ({})", where, name));
        DriverStep step;
        step.kind = info->kind;
        step.index = static_cast<int32_t>(i);
        // Fields a kind does not use keep the defaults from DriverStep.
        switch (step.kind) {
            case Kind::TAP:
                step.path = in.String("path");
                break;
            case Kind::TAP_CELL:
                step.row = in.Int("row");
                step.col = in.Int("col");
                break;
            case Kind::TAP_FORMATION:
                step.id = in.Int("id");
                break;
            case Kind::TYPE:
                step.value = in.String("text");
                break;
            case Kind::COMPOSE:
                step.value = in.AnyString("text");
                break;
            case Kind::KEY: {
                const std::string name = in.String("key");
                for (const auto& [known, code] : DriverStep::KEYS)
                    if (known == name) step.key = code;
                // Zero can stand for "not found" because none of the codes in KEYS is 0.
                if (step.key == 0)
                    in.Fail(fmt::format("unknown key \"{}\" (known: Return, Backspace, Escape)", name));
                break;
            }
            case Kind::WAIT:
                step.frames = in.Int("frames");
                // Zero is allowed here and makes the wait complete at its first look.
                if (step.frames < 0) in.Fail("\"frames\" must not be negative");
                break;
            case Kind::WAIT_UNTIL: {
                // Counts the conditions present: "window" together with "scene" gives 2, none
                // gives 0, and both are refused below, so a value overwritten by a second
                // condition is never used.
                int given = 0;
                for (auto [key, condition] : {std::pair{"window", DriverStep::Condition::WINDOW},
                                              std::pair{"scene", DriverStep::Condition::SCENE},
                                              std::pair{"warState", DriverStep::Condition::WAR_STATE}})
                    if (in.Has(key)) {
                        ++given;
                        step.condition = condition;
                        step.value = in.String(key);
                    }
                if (given != 1) in.Fail("needs exactly one of \"window\", \"scene\" and \"warState\"");
                step.frames = in.Has("frames") ? in.Int("frames") : DriverStep::DEFAULT_WAIT_LIMIT;
                if (step.frames <= 0) in.Fail("\"frames\" must be positive");
                break;
            }
            case Kind::SCREENSHOT:
                step.path = in.String("file");
                break;
            case Kind::DUMP:
                // Without "file" the path stays empty, which GameDriver::Dump takes as stdout.
                step.path = in.String("file", false);
                break;
            case Kind::RETAKE_SCREEN:
                break;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

// The path serves as the source name in Parse's messages. An empty file is refused there, since
// empty text is not JSON.
std::vector<DriverStep> DriverScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot read the script");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

}  // namespace app
