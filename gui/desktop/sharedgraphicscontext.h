#pragma once

namespace orvedale {

// The engine draws through an OpenGL context shared with the window's. Qt makes that context
// when the application object starts, which costs a start-up without a browser page more than
// the whole window under X; so it is made here, just before the engine is first loaded, the way
// Qt would have made it, and dropped after the engine when the application ends.
void prepareSharedGraphicsContext();

} // namespace orvedale
