#pragma once
#include "toolframe/ToolWindow.h"

class QLabel;
class QPushButton;

// Site-grid coordinates to survey coordinates and back, each row with its own
// origin (a, b) and axis azimuth α.
class CoordinateConversionWindow : public ToolWindow {
    Q_OBJECT
public:
    CoordinateConversionWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
    void OnSiteToGeodeticClicked();
    void OnGeodeticToSiteClicked();

    static constexpr int FirstSiteRow = 3, LastSiteRow = 16;
    static constexpr int FirstSurveyRow = 19, LastSurveyRow = 51;
    static constexpr int FigureWidth = 394, FigureHeight = 357;

private:
    QLabel* figure_ = nullptr;          // "图片框1"
    QPushButton* siteToSurvey_ = nullptr;   // "按钮1"
    QPushButton* surveyToSite_ = nullptr;   // "按钮2"
};
