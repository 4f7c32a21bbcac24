#pragma once
// The wire keys of the battle's command notifications and lockstep tick messages, in one place:
// the command codec (WarCommandCodec), the tick messages' encoders and the tests that read
// notifications use these and no literal; only the tests of the codec and of the notification
// container spell them out, to pin the format. Changing one changes the recorded and the network
// format.
namespace battle {

struct GameStrings {
    // A command notification.
    static constexpr const char* ITEM_KEY_ITEM_ID = "i";
    static constexpr const char* ITEM_KEY_ACTION_TYPE = "t";
    static constexpr const char* ITEM_KEY_ROW = "r";
    static constexpr const char* ITEM_KEY_COL = "e";
    static constexpr const char* ITEM_KEY_INDEX = "f";
    static constexpr const char* ITEM_KEY_ENEMY = "1";

    // The local tick message.
    static constexpr const char* NETWORK_KEY_ITEM_INFOS = "8";
    static constexpr const char* NETWORK_KEY_TICKS = "9";
    static constexpr const char* NETWORK_KEY_FPS = "d";
    static constexpr const char* NETWORK_KEY_VALIDATE = "v";

    // The server's tick message.
    static constexpr const char* NETWORK_KEY_FIRST_TICK = "a";
    static constexpr const char* NETWORK_KEY_TICK_INFOS = "c";
    static constexpr const char* NETWORK_KEY_TICK_INTERVAL_MS = "b";
};

}  // namespace battle
