/*
 * Makes tutorial markers that outlive their own destruction: the list keeps each one with its
 * creation arguments, and the live total comes from their destroy counts.
 */
#include "support/RecordingCommandItemHooks.h"

namespace testsupport {

battle::ITutorialMarker* RecordingTutorialMarkers::CreateTutorialMarker(std::string_view templatePath,
                                                                        const platform::Vec3& worldPos,
                                                                        const platform::Quat& rotation) {
    auto marker = std::make_unique<RecordingTutorialMarker>();
    marker->templatePath = std::string(templatePath);
    marker->worldPos = worldPos;
    marker->rotation = rotation;
    markers.push_back(std::move(marker));
    // Read back from the list, since the move emptied `marker`; the pointer stays valid as the
    // list grows.
    return markers.back().get();
}

int32_t RecordingTutorialMarkers::LiveCount() const {
    int32_t live = 0;
    for (const auto& marker : markers)
        if (marker->destroyCount == 0) ++live;
    return live;
}

}  // namespace testsupport
