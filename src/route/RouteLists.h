#pragma once
// The program-wide lists of the route tools. ProgramState holds one of each;
// the computes refill them on every run and the figure commands read them.
// Lists that are numbered from 1 keep entry k at index k - 1.

#include "route/AlignmentElement.h"

#include <QStringList>
#include <vector>

// StraightSectionWindow::stakeArrays: one entry per stake of the last run.
struct StraightStakeArrays {
    std::vector<double> chainages;
    std::vector<double> centreX;
    std::vector<double> centreY;
    std::vector<double> leftOffsets;
    std::vector<double> rightOffsets;
};

// CompositeCurveWindow::stakeArrays and the rows of the two note rows.
struct CompositeCurveLists {
    QStringList stakeTexts;                     // filled by the figure
    std::vector<double> transitionChainages;    // ZH and the whole transition stakes
    std::vector<double> transitionDeflections;  // their forward deflections, degrees
    std::vector<double> arcChainages;           // HY and the whole arc stakes
    double radius = 0;                          // R of the last compute
    double transitionLength = 0;                // L0 of the last compute
    int forwardNoteRow = 0;
    int reverseNoteRow = 0;
};

struct ArbitraryCurvePoint {
    double east = 0;
    double north = 0;
};

// ArbitraryCurveResultList: the rows a run of the alignment compute appends
// after the earlier runs, and the points of the last figure.
struct ArbitraryCurveResultList {
    std::vector<ArbitraryCurvePoint> points = std::vector<ArbitraryCurvePoint>(1);
    QStringList chainageTexts;
    int nextRow = 0;
};
