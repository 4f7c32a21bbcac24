/*
 * Gives tree nodes a shared three-way answer and pairs each node kind with the text that stands
 * for it, in a table published through the data namespace's enum lookup.
 */
#pragma once
// The result of every behaviour-tree step, and the node kinds an option map can name.
#include <cstdint>

#include "data/EnumNames.h"

namespace ai {

enum class BehaviourStatus : int32_t { SUCCESS = 0, RUNNING = 1, FAILED = 2 };

enum class BehaviourNodeType : int32_t {
    NORMAL = 0,
    SEQUENCE = 1,
    SELECTION = 2,
    PARALLEL = 3,
    LOOP = 4,
    PRIORITY_SELECTION = 5,
    PARALLEL_SELECTION = 6,
};

}  // namespace ai

namespace data {

// A kind added to the enum needs a row here as well, or it has no text.
inline constexpr EnumEntry<ai::BehaviourNodeType> kBehaviourNodeTypeNames[] = {
    {"NORMAL", ai::BehaviourNodeType::NORMAL},
    {"SEQUENCE", ai::BehaviourNodeType::SEQUENCE},
    {"SELECTION", ai::BehaviourNodeType::SELECTION},
    {"PARALLEL", ai::BehaviourNodeType::PARALLEL},
    {"LOOP", ai::BehaviourNodeType::LOOP},
    {"PRIORITY_SELECTION", ai::BehaviourNodeType::PRIORITY_SELECTION},
    {"PARALLEL_SELECTION", ai::BehaviourNodeType::PARALLEL_SELECTION},
};
// The table has static storage, so this span stays valid throughout the program.
template <>
inline constexpr std::span<const EnumEntry<ai::BehaviourNodeType>> kEnumEntries<ai::BehaviourNodeType> =
    kBehaviourNodeTypeNames;

}  // namespace data
