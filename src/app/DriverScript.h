#pragma once
// A script that drives the real game without a person (`--script FILE`, and the session that
// `--autoplay` plays): a JSON list of steps, each an object with "step" naming what to do:
//   {"step": "tap", "path": "UIRoot/UICamera/ContentRoot/UIWarResult/Panel/QuitBtn"}   a widget
//   {"step": "tapCell", "row": 17, "col": 20}                                    a battlefield cell
//   {"step": "tapFormation", "id": 0}             the formation of command item 0, at its commander
//   {"step": "type", "text": "名字"}               text committed into the selected field
//   {"step": "compose", "text": "ming"}           the input method's composition ("" ends it)
//   {"step": "key", "key": "Return"}              a key press: "Return", "Backspace", "Escape"
//   {"step": "wait", "frames": 30}
//   {"step": "waitUntil", "window": "UIWarResult" | "scene": "War" | "warState": "WAR_PLAYING",
//    "frames": 3600}                              the condition, or a failure after that many frames
//   {"step": "screenshot", "file": "shot.png"}
//   {"step": "dump", "file": "state.json"}        the state as JSON (stdout without "file")
//   {"step": "retakeScreen"}                      the screens folder's last picture and state taken
//                                                 again, once the screen has settled (counters up)
// Parsing refuses an unknown step, a missing or mistyped field and an unknown key with a
// message naming the step's position. A plain value; any thread.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

struct DriverStep {
    enum class Kind {
        TAP,
        TAP_CELL,
        TAP_FORMATION,
        TYPE,
        COMPOSE,
        KEY,
        WAIT,
        WAIT_UNTIL,
        SCREENSHOT,
        DUMP,
        RETAKE_SCREEN
    };
    // The keys a "key" step presses, by name, with their SDL keycodes.
    static constexpr std::pair<std::string_view, int32_t> KEYS[] = {
        {"Return", 13}, {"Backspace", 8}, {"Escape", 27}};
    enum class Condition { NONE, WINDOW, SCENE, WAR_STATE };
    static constexpr int32_t DEFAULT_WAIT_LIMIT = 3600;

    Kind kind = Kind::WAIT;
    int32_t index = 0;  // position in the script, from 0, for messages
    std::string path;   // tap: object path; screenshot and dump: file ("" = stdout for dump)
    int32_t row = 0;
    int32_t col = 0;
    int32_t id = 0;
    int32_t frames = 0;  // wait: frames to run; waitUntil: the limit
    int32_t key = 0;     // key: the SDL keycode
    Condition condition = Condition::NONE;
    std::string value;  // waitUntil: the window, scene or war state awaited; type, compose: the text

    // "step 3 (tapCell)".
    std::string Where() const;
};

class DriverScript {
public:
    // Throws std::runtime_error with "<source>: step N: ..." for anything it cannot take.
    static std::vector<DriverStep> Parse(std::string_view json, const std::string& source);
    static std::vector<DriverStep> Load(const std::filesystem::path& file);
    static std::string_view KindName(DriverStep::Kind kind);
};

}  // namespace app
