#pragma once

#include "HostOptions.h"

// Runs orvane_snapshot, built beside this host, which draws each editor page from the plug-in's code.
int runSnapshotCommand (const HostOptions& options);
