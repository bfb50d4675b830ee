#pragma once
// The processor's vector register state around Qt's painting.

// Qt 6.4's image fills leave the upper halves of the AVX registers in use.
// Until they are cleared, every SSE instruction of our code pays a
// transition penalty (sines and cosines run about twenty times slower), so
// work that follows painting clears them first. Does nothing on processors
// without AVX.
void ClearUpperVectorState();
