#pragma once
// The drawing-program driver: four stateless link classes that find or start
// the drawing program through the automation layer, reach the active
// drawing's model space and add entities to it. Each operation resolves what
// it needs anew; a failed step shows its message and hands an empty object
// on, so the steps after it add nothing. Optional arguments are
// std::optional: nullopt is "not given", which differs from a given empty
// object. Every object returned is a new reference the caller owns.

#include "platform/Automation.h"

#include <QString>
#include <optional>
#include <vector>

class Ui;
struct CadDriver;

// A point in drawing units (metres).
struct CadPoint {
    double x = 0;
    double y = 0;
    double z = 0;
};

// A point as the drawing program takes it: an array of three doubles.
AutomationVariant CadPointVariant(const CadPoint& point);

class CadDocumentLink {
public:
    explicit CadDocumentLink(const CadDriver& driver) : driver_(driver) {}
    AutomationObject GetActiveDocument(Ui& ui, std::optional<AutomationObject> application = std::nullopt) const;

private:
    const CadDriver& driver_;
};

class CadApplicationLink {
public:
    explicit CadApplicationLink(const CadDriver& driver) : driver_(driver) {}
    AutomationObject GetRunningApplication(Ui& ui, std::optional<QString> version = std::nullopt) const;
    QString GetRunningVersion(std::optional<QString> version = std::nullopt) const;
    AutomationObject ConnectOrStart(Ui& ui, std::optional<QString> version, std::optional<bool> visible,
                                    bool start) const;
    AutomationObject CreateApplication(Ui& ui, std::optional<QString> version = std::nullopt) const;
    void ZoomExtents(std::optional<AutomationObject> application = std::nullopt) const;

private:
    const CadDriver& driver_;
};

class CadModelSpaceWriter {
public:
    explicit CadModelSpaceWriter(const CadDriver& driver) : driver_(driver) {}
    AutomationObject AddLightWeightPolyline(Ui& ui, const std::vector<CadPoint>& points,
                                            std::optional<AutomationObject> modelSpace = std::nullopt) const;
    AutomationObject GetModelSpace(Ui& ui, std::optional<AutomationObject> document = std::nullopt) const;
    AutomationObject AddPolyline(Ui& ui, const std::vector<CadPoint>& points,
                                 std::optional<AutomationObject> modelSpace = std::nullopt) const;
    AutomationObject AddCircle(Ui& ui, std::optional<AutomationVariant> centre, double radius,
                               std::optional<AutomationObject> modelSpace = std::nullopt) const;
    AutomationObject AddLine(Ui& ui, const CadPoint& start, const CadPoint& end,
                             std::optional<AutomationObject> modelSpace = std::nullopt) const;
    // Angles in radians, counter-clockwise from the drawing's x axis.
    AutomationObject AddArc(Ui& ui, std::optional<CadPoint> centre, double radius, double startAngle,
                            double endAngle, std::optional<AutomationObject> modelSpace = std::nullopt) const;
    AutomationObject AddText(Ui& ui, const QString& text, std::optional<CadPoint> point, double height,
                             std::optional<AutomationObject> modelSpace = std::nullopt) const;
    // Deletes the last count entities of the active drawing's model space,
    // last first: how a drawing cancelled part way takes back what it added.
    void DeleteLast(Ui& ui, int count) const;

private:
    // The given model space, or the active drawing's when none was given.
    AutomationObject Resolve(Ui& ui, const std::optional<AutomationObject>& modelSpace) const;
    // Shows the radius message and returns false for a radius of zero or less.
    bool RadiusAccepted(Ui& ui, double radius) const;

    const CadDriver& driver_;
};

class CadUtilityLink {
public:
    explicit CadUtilityLink(const CadDriver& driver) : driver_(driver) {}
    AutomationObject GetUtility(Ui& ui) const;
    // An empty variant when no utility can be reached.
    AutomationVariant PointToVariant(Ui& ui, const CadPoint& point) const;

private:
    const CadDriver& driver_;
};

// The four driver objects. They carry no data; each reaches the others
// through this record, so a copy binds its own links anew.
struct CadDriver {
    CadDriver() : document(*this), application(*this), modelSpace(*this), utility(*this) {}
    CadDriver(const CadDriver&) : CadDriver() {}
    CadDriver& operator=(const CadDriver&) { return *this; }

    CadDocumentLink document;
    CadApplicationLink application;
    CadModelSpaceWriter modelSpace;
    CadUtilityLink utility;
};

// The program-wide automation-object slots: the only one any command uses
// holds the drawing program from the first drawing command until the
// program ends.
struct CadObjectSlots {
    // Storing a new application releases the one held before.
    AutomationObject application;

    void ReleaseAll() { application.Release(); }
};
