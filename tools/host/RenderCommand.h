#pragma once

#include "HostOptions.h"

// Plays a WAV file (or the built-in demo signal) through the plug-in block by block and writes the result.
int runRenderCommand (const HostOptions& options);
