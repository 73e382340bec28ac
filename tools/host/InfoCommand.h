#pragma once

#include "HostOptions.h"

// Prints what a host learns on loading the plug-in: identity, buses, latency, tail, programs, parameters.
int runInfoCommand (const HostOptions& options);
