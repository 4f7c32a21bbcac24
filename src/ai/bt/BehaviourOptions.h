#pragma once
// The description a behaviour tree is built from: a JSON object whose values are texts,
// integers (or texts holding a decimal integer), nested option maps or lists of option maps.
// The readers below refuse a value of the wrong kind with a DataError naming the key; an
// absent key is reported as absent, never guessed.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ai {

using BehaviourOptions = nlohmann::json;

// What a registry hands to a node as a context or a parameter object. Handlers downcast to
// the type their registry made; the tree itself never looks inside.
class BehaviourObject {
public:
    virtual ~BehaviourObject() = default;
};
using BehaviourObjectPtr = std::shared_ptr<BehaviourObject>;

namespace behaviour_options {

// Every construction error begins so, followed by where in the description it arose.
inline constexpr std::string_view ERROR_PREFIX = "behaviour tree: ";

// The value under `key`, or null when the map does not hold it.
const BehaviourOptions* Find(const BehaviourOptions& options, std::string_view key);
std::optional<std::string> String(const BehaviourOptions& options, std::string_view key);
// An integer or a text holding a decimal integer; `fallback` when the key is absent.
int32_t Int(const BehaviourOptions& options, std::string_view key, int32_t fallback);
// The nested map under `key`, or null when the key is absent or holds something else.
const BehaviourOptions* Map(const BehaviourOptions& options, std::string_view key);

[[noreturn]] void Fail(std::string_view key, std::string_view problem);

}  // namespace behaviour_options
}  // namespace ai
