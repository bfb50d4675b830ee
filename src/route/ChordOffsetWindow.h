#pragma once
#include "toolframe/ToolWindow.h"

class QLabel;
class QPushButton;

// Chord offsets of a small circular arc: the half chord divided into N equal
// spacings, with the offset from the chord to the arc at each division point.
class ChordOffsetWindow : public ToolWindow {
    Q_OBJECT
public:
    ChordOffsetWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
    void OnComputeClicked();

    static constexpr int FigureWidth = 707;
    static constexpr int FigureHeight = 517;
    // Division point i stands in row i + 3, spacing in column 3, offset in 4.
    static constexpr int FirstResultRow = 3;

private:
    QWidget* figureFrame_;   // "画板1"
    QLabel* figure_;         // "图片框1"
    QPushButton* compute_;   // "按钮1"
};
