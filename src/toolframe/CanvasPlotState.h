#pragma once
#include <QByteArray>
#include <vector>

// The one program-wide plot state behind every tool canvas. Values the
// original holds in single precision are floats here.
struct CanvasPlotState {
    struct Pivot {
        float vertical = 0;
        float horizontal = 0;
    };
    struct FitScratch {
        float maxVertical = 0;
        float maxHorizontal = 0;
        float candidates[4] = {0, 0, 0, 0};
        std::vector<float> ratios = std::vector<float>(4, 0.0f);
        float midHorizontal = 0;
        float midVertical = 0;
        float shiftHorizontal = 0;
        float shiftVertical = 0;
        float marginTop = 0;     // 0.95 H
        float marginRight = 0;   // 0.95 W
        float marginBottom = 0;  // 0.05 H
        int marginLeft = 0;      // trunc(0.05 W)
    };

    Pivot zoomCentre;
    float canvasWidth = 0;
    float canvasHeight = 0;
    float zoomStep = 0;
    std::vector<float> verticalList;
    std::vector<float> verticalCopy;
    std::vector<float> horizontalList;
    std::vector<float> horizontalCopy;
    std::vector<float> inputHorizontal;
    std::vector<float> inputVertical;
    FitScratch fitScratch;
    QByteArray lastPicture;
};
