#pragma once
// Registers the start-up behaviours with the template loader: "GameState", "AutoDestroy",
// "AutoHide" and "TapToHide". Called at start-up before any template is instantiated;
// repeating it is harmless.
namespace core {

void RegisterCoreComponents();

}  // namespace core
