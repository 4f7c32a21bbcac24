#pragma once
// The presentation tables a rendered or presented battle needs, from the built resources: every
// animation group, the effect table and its sheet (the data build's stand-in art until the art
// pipeline bakes the real files). The atlases load once per process; repeated calls only reload
// the effect table and sheet. Main thread only; the troop and commander tables come first.
namespace testsupport {

void LoadPresentationTables();

}  // namespace testsupport
