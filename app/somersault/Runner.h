// One run of the game: builds the engine from the options, loads the first scene and runs
// frames, headless at a fixed 1/60 s per frame (a run is a pure function of seed and input) or
// in a window at real time.
#pragma once
#include <string>

#include "app/somersault/Options.h"
#include "engine/core/Prefs.h"

namespace somersault {

// Returns the process exit code: 0 done, 1 a failed screenshot or a scene that failed to load
// during play, 2 bad input (one line on stderr names the problem).
int Run(const Options& options);

// The saved settings as one line of JSON, as --dump-prefs prints them.
std::string PrefsAsJsonText(const eng::Prefs& prefs);

}  // namespace somersault
