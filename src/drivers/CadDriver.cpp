/*
 * Drives a running or newly started CAD application through automation objects. It finds or starts
 * the application by release, reaches its active document, model space and utility, and adds
 * lines, polylines, circles, arcs and texts to the model space. Each link reaches the others
 * through driver_, so when no object is passed in, a model-space call goes from the writer to the
 * document link and on to the application link. An empty AutomationObject is the failure value
 * handed back through every step, and many failures show a message on the Ui first. With no
 * version given, releases 16 and 17 are probed in that order.
 */
#include "drivers/CadDriver.h"

#include "platform/Numbers.h"
#include "platform/Ui.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// A ProgID is this prefix followed by a release, such as 16 or 17.
const QString ProgIdPrefix = QStringLiteral("Autocad.Application.");
const QString ReleaseIndependentProgId = QStringLiteral("Autocad.Application");
const QStringList KnownReleases = {QStringLiteral("16"), QStringLiteral("17")};
constexpr double MinimisedWindowState = 2;

// Every message here uses the Ok code and an empty title.
void Say(Ui& ui, const QString& text)
{
    ui.Message(text, MessageCode::Ok, QString());
}

// The release part of a version text: its first two characters.
QString ReleaseOf(const QString& version)
{
    // A version text such as 17.1 gives the release 17; a text shorter than two characters comes
    // back whole.
    return version.left(2);
}

std::vector<double> Coordinates(const std::vector<CadPoint>& points, bool withZ)
{
    // Three slots per point covers both the planar and the 3D layout.
    std::vector<double> values;
    values.reserve(points.size() * 3);
    for (const CadPoint& p : points) {
        values.push_back(p.x);
        values.push_back(p.y);
        if (withZ)
            values.push_back(p.z);
    }
    return values;
}

}  // namespace

AutomationVariant CadPointVariant(const CadPoint& point)
{
    return AutomationVariant::DoubleArray({point.x, point.y, point.z});
}

// --- CadDocumentLink --------------------------------------------------------

AutomationObject CadDocumentLink::GetActiveDocument(Ui& ui, std::optional<AutomationObject> application) const
{
    // An object passed in is used as it is; only without one is the running application looked up,
    // which may show its own message.
    const AutomationObject app = application ? *application : driver_.application.GetRunningApplication(ui);
    if (app.IsEmpty())
        return AutomationObject();
    return app.Get("ActiveDocument").ToObject();
}

// --- CadApplicationLink -----------------------------------------------------

AutomationObject CadApplicationLink::GetRunningApplication(Ui& ui, std::optional<QString> version) const
{
    // With a version, only that release is attached, and if it is not running the message asks for
    // that version.
    if (version) {
        if (GetRunningVersion(version).isEmpty()) {
            Say(ui, QStringLiteral("请先运行相应版本的CAD程序！"));
            return AutomationObject();
        }
        return AutomationRegistry::Attach(ProgIdPrefix + *version);
    }
    const QString probe = GetRunningVersion();
    if (probe.isEmpty()) {
        Say(ui, QStringLiteral("请先运行CAD程序！"));
        return AutomationObject();
    }
    // The release comes from the version the running application reports, so a running 17.x is
    // attached through release 17.
    AutomationObject app = AutomationRegistry::Attach(ProgIdPrefix + ReleaseOf(probe));
    if (app.IsEmpty())
        Say(ui, QStringLiteral("程序出错！"));
    return app;
}

QString CadApplicationLink::GetRunningVersion(std::optional<QString> version) const
{
    // Probes each release in order and returns the first answering application's Version text; an
    // empty text means none answered.
    const QStringList releases = version ? QStringList{*version} : KnownReleases;
    for (const QString& release : releases) {
        const AutomationObject app = AutomationRegistry::Attach(ProgIdPrefix + release);
        if (!app.IsEmpty())
            return app.Get("Version").ToText();
    }
    return QString();
}

AutomationObject CadApplicationLink::ConnectOrStart(Ui& ui, std::optional<QString> version,
                                                    std::optional<bool> visible, bool start) const
{
    // A running application is preferred and attached by its reported release; one is started only
    // when none runs and start is true.
    const QString probe = GetRunningVersion(version);
    AutomationObject app;
    if (!probe.isEmpty()) {
        app = GetRunningApplication(ui, ReleaseOf(probe));
        if (app.IsEmpty())
            Say(ui, QStringLiteral("连接CAD程序失败！"));
    } else if (start) {
        // A version passed in is cut to its release before creating.
        app = CreateApplication(ui, version ? std::optional<QString>(ReleaseOf(*version)) : std::nullopt);
        if (app.IsEmpty())
            Say(ui, QStringLiteral("运行CAD程序失败！"));
    } else {
        Say(ui, QStringLiteral("请先运行CAD程序！"));
    }
    if (!app.IsEmpty())
        app.Set("visible", visible.value_or(true));
    return app;
}

AutomationObject CadApplicationLink::CreateApplication(Ui& ui, std::optional<QString> version) const
{
    if (version) {
        AutomationObject app = AutomationRegistry::Create(ProgIdPrefix + *version);
        if (app.IsEmpty())
            Say(ui, QStringLiteral("您的系统未安装相应版本的AUTOCAD软件！"));
        return app;
    }
    // Without a version, the first release that can be created is used, 16 before 17.
    for (const QString& release : KnownReleases) {
        AutomationObject app = AutomationRegistry::Create(ProgIdPrefix + release);
        if (!app.IsEmpty())
            return app;
    }
    Say(ui, QStringLiteral("您的系统未安装AUTOCAD软件！"));
    return AutomationObject();
}

void CadApplicationLink::ZoomExtents(std::optional<AutomationObject> application) const
{
    const AutomationObject app = application ? *application : AutomationRegistry::Attach(ReleaseIndependentProgId);
    if (app.IsEmpty())
        return;
    // Zooming is skipped only while the window state equals the minimised value, within Tolerance;
    // any other state zooms.
    if (std::fabs(app.Get("WindowState").ToDouble() - MinimisedWindowState) > Tolerance)
        app.Call("ZoomExtents");
}

// --- CadModelSpaceWriter ----------------------------------------------------

AutomationObject CadModelSpaceWriter::Resolve(Ui& ui, const std::optional<AutomationObject>& modelSpace) const
{
    return modelSpace ? *modelSpace : GetModelSpace(ui);
}

// Zero and negative radii fail here with the message, as well as NaN.
bool CadModelSpaceWriter::RadiusAccepted(Ui& ui, double radius) const
{
    // A NaN radius is no radius either.
    if (radius > Tolerance)
        return true;
    Say(ui, QStringLiteral("数据错误，不允许半径小于或等于0！"));
    return false;
}

AutomationObject CadModelSpaceWriter::AddLightWeightPolyline(Ui& ui, const std::vector<CadPoint>& points,
                                                             std::optional<AutomationObject> modelSpace) const
{
    const AutomationObject space = Resolve(ui, modelSpace);
    if (space.IsEmpty())
        return AutomationObject();
    // A lightweight polyline is planar: its vertices are x, y pairs.
    return space.Call("AddLightWeightPolyline", {AutomationVariant::DoubleArray(Coordinates(points, false))})
        .ToObject();
}

AutomationObject CadModelSpaceWriter::GetModelSpace(Ui& ui, std::optional<AutomationObject> document) const
{
    const AutomationObject doc = document ? *document : driver_.document.GetActiveDocument(ui);
    if (doc.IsEmpty())
        return AutomationObject();
    return doc.Get("ModelSpace").ToObject();
}

AutomationObject CadModelSpaceWriter::AddPolyline(Ui& ui, const std::vector<CadPoint>& points,
                                                  std::optional<AutomationObject> modelSpace) const
{
    const AutomationObject space = Resolve(ui, modelSpace);
    if (space.IsEmpty())
        return AutomationObject();
    // AddPolyline takes x, y, z triples, unlike the planar pairs above.
    return space.Call("AddPolyline", {AutomationVariant::DoubleArray(Coordinates(points, true))}).ToObject();
}

AutomationObject CadModelSpaceWriter::AddCircle(Ui& ui, std::optional<AutomationVariant> centre, double radius,
                                                std::optional<AutomationObject> modelSpace) const
{
    const AutomationObject space = Resolve(ui, modelSpace);
    const AutomationVariant at = centre ? *centre : CadPointVariant(CadPoint());
    // The model space is resolved first, so its lookup messages come before the radius one; the
    // centre defaults to the origin.
    if (!RadiusAccepted(ui, radius) || space.IsEmpty())
        return AutomationObject();
    return space.Call("AddCircle", {at, radius}).ToObject();
}

AutomationObject CadModelSpaceWriter::AddLine(Ui& ui, const CadPoint& start, const CadPoint& end,
                                              std::optional<AutomationObject> modelSpace) const
{
    const AutomationObject space = Resolve(ui, modelSpace);
    // Both points are built through the document's utility, which looks up the active document
    // again for each point.
    const AutomationVariant from = driver_.utility.PointToVariant(ui, start);
    const AutomationVariant to = driver_.utility.PointToVariant(ui, end);
    if (space.IsEmpty())
        return AutomationObject();
    return space.Call("AddLine", {from, to}).ToObject();
}

AutomationObject CadModelSpaceWriter::AddArc(Ui& ui, std::optional<CadPoint> centre, double radius,
                                             double startAngle, double endAngle,
                                             std::optional<AutomationObject> modelSpace) const
{
    const AutomationObject space = Resolve(ui, modelSpace);
    const AutomationVariant at = CadPointVariant(centre.value_or(CadPoint()));
    if (!RadiusAccepted(ui, radius) || space.IsEmpty())
        return AutomationObject();
    return space.Call("AddArc", {at, radius, startAngle, endAngle}).ToObject();
}

AutomationObject CadModelSpaceWriter::AddText(Ui& ui, const QString& text, std::optional<CadPoint> point,
                                              double height, std::optional<AutomationObject> modelSpace) const
{
    const AutomationObject space = Resolve(ui, modelSpace);
    const AutomationVariant at = CadPointVariant(point.value_or(CadPoint()));
    if (space.IsEmpty())
        return AutomationObject();
    return space.Call("AddText", {text, at, height}).ToObject();
}

void CadModelSpaceWriter::DeleteLast(Ui& ui, int count) const
{
    const AutomationObject space = Resolve(ui, std::nullopt);
    if (space.IsEmpty())
        return;
    bool ok = false;
    // Without a readable count nothing is deleted.
    const int entities = space.Get("Count").ToInt(&ok);
    if (!ok)
        return;
    // Deleting from the highest index down keeps lower indices valid; with 10 entities and count 3
    // it deletes 9, 8 and 7, a count above the total stops at 0, and a count of 0 or less deletes
    // nothing.
    for (int i = entities - 1; i >= std::max(entities - count, 0); --i) {
        AutomationObject entity = space.Call("Item", {i}).ToObject();
        // An empty item stops the deletion, leaving any lower entities in place.
        if (entity.IsEmpty())
            return;
        entity.Call("Delete");
        entity.Release();
    }
}

// --- CadUtilityLink ---------------------------------------------------------

AutomationObject CadUtilityLink::GetUtility(Ui& ui) const
{
    const AutomationObject doc = driver_.document.GetActiveDocument(ui);
    if (doc.IsEmpty())
        return AutomationObject();
    return doc.Get("Utility").ToObject();
}

AutomationVariant CadUtilityLink::PointToVariant(Ui& ui, const CadPoint& point) const
{
    AutomationObject utility = GetUtility(ui);
    // Slot 0 receives the typed array by reference; the other arguments are the element type and
    // the three coordinates.
    AutomationArgs args{AutomationVariant(), VariantTypeCode::Double, point.x, point.y, point.z};
    utility.CallByRef("CreateTypedArray", args);
    utility.Release();
    // args[0] stays empty when no utility answered.
    return args[0];
}
