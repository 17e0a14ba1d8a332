#pragma once

namespace karuvel {

// Starts the editor; the result is the process's exit status.
int RunKaruvel(int argc, char** argv);

}  // namespace karuvel
