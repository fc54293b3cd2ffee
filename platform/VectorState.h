#pragma once
// Code that ran before (the window system's, Qt's own) can leave the upper halves of the CPU's AVX
// registers in use; every SSE instruction of a long numeric loop then pays for it (a million-row
// conversion ran four times slower). Call this once before such a loop.

namespace platform {

void ClearVectorState();

} // namespace platform
