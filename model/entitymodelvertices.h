#pragma once

// Lets the bridge read an element's vertices through the drawing model (ReadElements of the
// element's handle) where the CAD's own members give none. Called once at start-up.
void InstallEntityModelVertexReader();
