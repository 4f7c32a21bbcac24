#pragma once
// Stand-in presentation tables until the art pipeline bakes real ones: a tiny generated atlas for
// every troop kind on both sides and every commander kind, and an effect sheet with frames for
// every clip, on top of the built effect table. Loaded once per process; repeated calls only
// reload the effect table. Main thread only.
namespace testsupport {

void LoadPresentationTables();

}  // namespace testsupport
