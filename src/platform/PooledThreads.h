#pragma once
// Qt's image conversions and smooth scaling split large images over the
// global thread pool and wait for every part. The pool starts its threads
// on demand and never looks at whether one started: a thread that could not
// be made (no address space left for its stack) keeps its part for ever, and
// the caller, the GUI thread, waits for ever, at exit too.

// Keeps the pool to one thread, starts it now, while there is room for it,
// and keeps it, so the pool never has to start another. False when it
// could not be started: the program cannot run safely then.
bool StartPooledThreads();
