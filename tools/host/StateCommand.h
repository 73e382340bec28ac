#pragma once

#include "HostOptions.h"

// Saves the plug-in's state as the host stores it in a session, restores one, or checks a restore-save round trip.
int runStateCommand (const HostOptions& options);
