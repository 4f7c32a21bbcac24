#pragma once
// Connects the presentation to the battle: puts the particle manager (effects and shape-change
// effects), the colour registry, the unit animation manager, the commander overlays, the
// tutorial markers and the bullet effects into the battle's hook slots, and registers the presentation's
// component kinds for templates. The sound hook is the audio controller's own business (it plugs itself in
// while it exists); the battle camera is handed to the battlefield by the war lifecycle. Called once at
// start-up, before the first battle loads; Uninstall puts the silent defaults back. Main thread
// only.
namespace presentation {

class PresentationHooks {
public:
    static void Install();
    static void Uninstall();
    // The cameras, the audio controller and the small UI behaviours by their class names;
    // repeated calls do nothing more.
    static void RegisterComponentTypes();
};

}  // namespace presentation
