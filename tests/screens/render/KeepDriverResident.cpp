// The platform render tests' guard against Mesa's driver unloading (see there): sanitised runs
// of these tests then report only leaks that are really ours.
#include "platform/render/KeepDriverResident.cpp"
