#pragma once
// Registers the stand-in programs under the ProgIDs the drivers ask for, as
// installing them would. The program calls it once at start-up.

void RegisterStandinPrograms();
