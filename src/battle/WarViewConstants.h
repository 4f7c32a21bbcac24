#pragma once
// Where the battle places things along the view axis and how long and how large its shown effects
// are. The battle computes world positions with these depths and hands the timings to the
// presentation hooks; the presentation reads them, it never defines its own. Values only.
#include <cstdint>

namespace battle {

struct WarViewConstants {
    // Presentation timings and sizes; durations in seconds.
    static constexpr int32_t MAX_VERT_COUNT_FOR_MESH = 65000;
    static constexpr float INPUT_CONFIRM_EFFECT_DURATION = 0.6f;
    static constexpr float INPUT_CONFIRM_EFFECT_SCALE = 4.0f;
    static constexpr float UNIT_ATK_EFFECT_DEFAULT_LIVE = 0.5f;
    static constexpr float UNIT_ATK_EFFECT_DEFAULT_SCALE_X = 3.2f;
    static constexpr float UNIT_ATK_EFFECT_DEFAULT_SCALE_Y = 0.8f;
    static constexpr float LIVE_BAR_DANGER_FATOR = 0.32f;
    static constexpr float UI_NUM_DISPLAY_ANIM_INTERVAL = 0.4f;
    static constexpr int32_t UI_NUM_DISPLAY_ANIM_MAX_FRAMES = 10;

    // Depth along the view axis; smaller is nearer the camera and drawn over larger.
    static constexpr float WAR_TUTORIAL_EFFECT_POS_Z = 56.5f;
    static constexpr float INPUT_CONFIRM_EFFECT_POS_Z = 57.0f;
    static constexpr float FORM_PARTICLE_POS_Z = 57.1f;
    static constexpr float FORMATION_DISMISS_EFFECT_POS_Z = 57.3f;
    static constexpr float NORMAL_ATK_EFFECT_PARTICLES_POS_Z = 57.4f;
    static constexpr float BULLET_POS_Z = 57.55f;
    static constexpr float BULLET_BOOM_POS_Z = 57.6f;
    static constexpr float WARBASE_WORLD_POS_Z = 57.65f;
    static constexpr float TROOP_WORLD_POS_Z = 57.7f;
    static constexpr float TROOP_FLEE_POS_Z = 57.75f;
    static constexpr float CMD_LIVE_BAR_WORLD_POS_Z = 57.82f;
    static constexpr float CMD_BG_WORLD_POS_Z = 57.83f;
    static constexpr float TARGET_LINE_WORLD_POS_Z = 57.85f;
    static constexpr float UNIT_BG_WORLD_POS_Z = 57.9f;
    static constexpr float FORMATION_WORLD_POS_Z = 57.95f;
    static constexpr float TROOPS_DEAD_PARTICLES_POS_Z = 59.0f;
    static constexpr float WARSCENE_ENV_MAT_POS_Z = 59.9f;
    static constexpr float WARSCENE_BASE_POS_Z = 60.0f;
};

}  // namespace battle
