#pragma once
#include "toolframe/ToolWindow.h"

class QPushButton;

// Gauss-Krüger zone questions: 6° and 3° zone numbers of a longitude, their
// central meridians, and the natural easting in a national unified easting.
class ZoneChangeWindow : public ToolWindow {
    Q_OBJECT
public:
    ZoneChangeWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
    void OnLongitudeToZone6Clicked();
    void OnZone6ToMeridianClicked();
    void OnLongitudeToZone3Clicked();
    void OnZone3ToMeridianClicked();
    void OnNationalToNaturalClicked();
    void OnNationalToNaturalMouseMoved();

    static constexpr int FirstNationalRow = 19, LastNationalRow = 26;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Blocks 1-4: one input, one result with its range check.
    void ComputeBlock(int block);
    // The easting with its false easting in a national y typed in (row, 1);
    // nullopt, after a message naming the cell, when the text is not one.
    std::optional<double> NationalEasting(int row, const QString& text);

    QPushButton* buttons_[5] = {};
};
