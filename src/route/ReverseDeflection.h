#pragma once
// The reverse deflection of the setting-out tables: 360° less the forward
// deflection as the table writes it (to the tenth of a second), so that the
// forward and reverse texts always add up to 360°0′0″.

#include "toolframe/DmsText.h"

DmsParts ReverseDeflection(const DmsParts& forward);
