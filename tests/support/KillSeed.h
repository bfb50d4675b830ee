#pragma once
// The seed of a test's random kill moments: LANHE_KILL_SEED when set, so
// that a failure can be replayed, else a new one. It is printed either way.

#include <QRandomGenerator>
#include <QtGlobal>

#include <iostream>

inline quint32 KillSeed()
{
    bool given = false;
    const quint32 asked = qgetenv("LANHE_KILL_SEED").toUInt(&given);
    const quint32 seed = given ? asked : QRandomGenerator::global()->generate();
    std::cout << "[   SEED   ] LANHE_KILL_SEED=" << seed << std::endl;
    return seed;
}
