/*
 * Serves the drawing program's ProgIds in process: it keeps the drawing's entities in memory, and
 * on ZoomExtents it writes them as a DXF file into an output folder, then may open that file on
 * the desktop. DrawingProgram holds one RunningDrawing, which its DrawingDocument, the document's
 * model space and every DrawingEntity handed out all share. Adding, counting, fetching by Item and
 * deleting therefore act on the same vector. Register maps each ProgId to a factory that returns
 * the single running instance, creating and recording it on first use. WriteDrawing tracks the
 * file it wrote by path and content digest, and rewrites that file in place until the user changes
 * it.
 */
#include "drivers/standins/DrawingProgram.h"

#include "drivers/standins/StandinFiles.h"
#include "platform/Numbers.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

struct RunningDrawing {
    // Kept in the order added. The indices used by DrawingEntity and Item point into this vector.
    std::vector<DxfEntity> entities;
};

namespace {

const QString ClassId = QStringLiteral("DrawingProgram");
const QStringList ProgIds = {QStringLiteral("Autocad.Application.16"), QStringLiteral("Autocad.Application")};
const QString VersionText = QStringLiteral("16.2");

struct OutputSettings {
    QString folder;
    bool openingAllowed = false;
};

OutputSettings& Output()
{
    // A function-local static, so the folder and the opening switch are shared by every instance
    // and can be set before any drawing is written.
    static OutputSettings settings;
    return settings;
}

std::optional<double> NumberArg(const AutomationVariant& v)
{
    bool finite = false;
    const double value = v.ToDouble(&finite);
    // Both the variant's type and the conversion flag must pass, so a non-numeric variant is
    // refused even if it converts.
    if (!v.IsNumber() || !finite)
        return std::nullopt;
    return value;
}

std::optional<double> PositiveArg(const AutomationVariant& v)
{
    const auto n = NumberArg(v);
    // Zero, negative or non-numeric values become nullopt, so a circle, arc or text given such a
    // radius or height is refused.
    return n && *n > 0 ? n : std::nullopt;
}

bool AllFinite(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double d) { return std::isfinite(d); });
}

std::optional<DxfPoint> PointArg(const AutomationVariant& v)
{
    const std::vector<double>& c = v.ToDoubleArray();
    // Exactly three finite coordinates are required. Anything else refuses the whole Add.
    if (c.size() != 3 || !AllFinite(c))
        return std::nullopt;
    return DxfPoint{c[0], c[1], c[2]};
}

// Vertices from a flat array of `dimensions` values per point; at least one
// (a table of one stake draws its polyline as a single point).
std::optional<std::vector<DxfPoint>> VerticesArg(const AutomationVariant& v, size_t dimensions)
{
    const std::vector<double>& c = v.ToDoubleArray();
    // Example: with 2 dimensions, [0,0, 5,0, 5,5] gives three points with z 0. An empty array, an
    // odd leftover count or any non-finite value is refused.
    if (c.empty() || c.size() % dimensions != 0 || !AllFinite(c))
        return std::nullopt;
    std::vector<DxfPoint> points;
    for (size_t i = 0; i < c.size(); i += dimensions)
        points.push_back({c[i], c[i + 1], dimensions == 3 ? c[i + 2] : 0});
    return points;
}

double DegreesInTurn(double radians)
{
    // fmod keeps the sign of its first argument, so −π/2 gives −90, which is shifted to 270. 5π
    // gives 900 mod 360 = 180. Results lie in [0, 360).
    const double degrees = std::fmod(radians * 180 / Pi, 360.0);
    return degrees < 0 ? degrees + 360 : degrees;
}

// An entity of the drawing, as an Add method or the model space's Item
// hands it back; Delete takes it out of the drawing.
class DrawingEntity : public AutomationServer {
public:
    DrawingEntity(std::shared_ptr<RunningDrawing> drawing, size_t index)
        : drawing_(std::move(drawing)), index_(index) {}

    AutomationVariant CallMethod(const QString& name, AutomationArgs& args) override
    {
        std::vector<DxfEntity>& entities = drawing_->entities;
        // Only Delete with no arguments is served, and only while the index is still inside the
        // vector.
        if (!AutomationNameIs(name, "Delete") || !args.empty() || index_ >= entities.size())
            return AutomationVariant::Error();
        // erase moves every later entity down one place, so indices held by other entity objects
        // shift. Deleting last first keeps the remaining indices in place.
        entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(index_));
        // SIZE_MAX fails the bounds check, so a second Delete returns an error.
        index_ = SIZE_MAX;   // deleted once
        return AutomationVariant();
    }

private:
    std::shared_ptr<RunningDrawing> drawing_;
    size_t index_;
};

class DrawingModelSpace : public AutomationServer {
public:
    explicit DrawingModelSpace(std::shared_ptr<RunningDrawing> drawing) : drawing_(std::move(drawing)) {}

    AutomationVariant GetProperty(const QString& name, const AutomationArgs& args) override
    {
        if (AutomationNameIs(name, "Count") && args.empty())
            return static_cast<int>(drawing_->entities.size());
        return AutomationVariant::Error();
    }

    AutomationVariant CallMethod(const QString& name, AutomationArgs& args) override
    {
        // Item takes a zero-based index below Count. Each call makes a new entity object over the
        // same drawing.
        if (AutomationNameIs(name, "Item") && args.size() == 1) {
            bool ok = false;
            const int index = args[0].ToInt(&ok);
            if (!ok || index < 0 || static_cast<size_t>(index) >= drawing_->entities.size())
                return AutomationVariant::Error();
            return AutomationObject(std::make_shared<DrawingEntity>(drawing_, static_cast<size_t>(index)));
        }
        // Any other name is tried as an Add. The new entity is appended, and the returned object
        // points at the last index.
        const std::optional<DxfEntity> entity = Entity(name, args);
        if (!entity)
            return AutomationVariant::Error();
        drawing_->entities.push_back(*entity);
        return AutomationObject(std::make_shared<DrawingEntity>(drawing_, drawing_->entities.size() - 1));
    }

private:
    // Each Add matches only its exact argument count. A name with a wrong count falls through to
    // nullopt, and the call returns an error. AddText also needs its first argument to be text.
    static std::optional<DxfEntity> Entity(const QString& name, const AutomationArgs& a)
    {
        if (AutomationNameIs(name, "AddLine") && a.size() == 2)
            return Line(PointArg(a[0]), PointArg(a[1]));
        if (AutomationNameIs(name, "AddCircle") && a.size() == 2)
            return Circle(PointArg(a[0]), PositiveArg(a[1]));
        if (AutomationNameIs(name, "AddArc") && a.size() == 4)
            return Arc(PointArg(a[0]), PositiveArg(a[1]), NumberArg(a[2]), NumberArg(a[3]));
        if (AutomationNameIs(name, "AddPolyline") && a.size() == 1)
            return Polyline(VerticesArg(a[0], 3));
        if (AutomationNameIs(name, "AddLightWeightPolyline") && a.size() == 1)
            return Polyline(VerticesArg(a[0], 2));
        if (AutomationNameIs(name, "AddText") && a.size() == 3 && a[0].TypeCode() == VariantTypeCode::Text)
            return Text(a[0].ToText(), PointArg(a[1]), PositiveArg(a[2]));
        return std::nullopt;
    }

    static std::optional<DxfEntity> Line(std::optional<DxfPoint> start, std::optional<DxfPoint> end)
    {
        if (!start || !end)
            return std::nullopt;
        return DxfLine{*start, *end};
    }
    static std::optional<DxfEntity> Circle(std::optional<DxfPoint> centre, std::optional<double> radius)
    {
        if (!centre || !radius)
            return std::nullopt;
        return DxfCircle{*centre, *radius};
    }
    static std::optional<DxfEntity> Arc(std::optional<DxfPoint> centre, std::optional<double> radius,
                                        std::optional<double> start, std::optional<double> end)
    {
        if (!centre || !radius || !start || !end)
            return std::nullopt;
        // Angles arrive in radians and are stored in degrees within one turn.
        return DxfArc{*centre, *radius, DegreesInTurn(*start), DegreesInTurn(*end)};
    }
    static std::optional<DxfEntity> Polyline(std::optional<std::vector<DxfPoint>> vertices)
    {
        if (!vertices)
            return std::nullopt;
        return DxfPolyline{*vertices};
    }
    static std::optional<DxfEntity> Text(const QString& text, std::optional<DxfPoint> point,
                                         std::optional<double> height)
    {
        if (!point || !height)
            return std::nullopt;
        return DxfText{text, *point, *height};
    }

    std::shared_ptr<RunningDrawing> drawing_;
};

class DrawingUtility : public AutomationServer {
public:
    // CreateTypedArray(result, type, value1, value2, ...): result receives
    // the values as an array of the type; only doubles are offered.
    AutomationVariant CallMethod(const QString& name, AutomationArgs& args) override
    {
        // The type argument must be the Double code, and at least one value must follow the result
        // slot.
        if (!AutomationNameIs(name, "CreateTypedArray") || args.size() < 3 ||
            args[1].ToInt() != VariantTypeCode::Double)
            return AutomationVariant::Error();
        std::vector<double> values;
        for (size_t i = 2; i < args.size(); ++i) {
            // One non-numeric or non-finite value fails the whole call and leaves args[0] as it
            // was.
            const auto n = NumberArg(args[i]);
            if (!n)
                return AutomationVariant::Error();
            values.push_back(*n);
        }
        // The array is handed back through the first argument. The call itself returns an empty
        // variant.
        args[0] = AutomationVariant::DoubleArray(std::move(values));
        return AutomationVariant();
    }
};

class DrawingDocument : public AutomationServer {
public:
    // The model space and utility are made once, so every property read returns the same objects.
    explicit DrawingDocument(std::shared_ptr<RunningDrawing> drawing)
        : modelSpace_(std::make_shared<DrawingModelSpace>(std::move(drawing))),
          utility_(std::make_shared<DrawingUtility>())
    {
    }

    AutomationVariant GetProperty(const QString& name, const AutomationArgs& args) override
    {
        if (args.empty() && AutomationNameIs(name, "ModelSpace"))
            return modelSpace_;
        if (args.empty() && AutomationNameIs(name, "Utility"))
            return utility_;
        return AutomationVariant::Error();
    }

private:
    AutomationObject modelSpace_;
    AutomationObject utility_;
};

AutomationObject CreateOrFindInstance()
{
    // Every Create for either ProgId reaches the instance recorded under ClassId. A new one is
    // made and recorded only when none is running, and EndRunningInstance revokes the record.
    AutomationObject running = AutomationRegistry::Running(ClassId);
    if (running.IsEmpty()) {
        running = AutomationObject(std::make_shared<DrawingProgram>());
        AutomationRegistry::SetRunning(ClassId, running);
    }
    return running;
}

void ReportUnwritten(const QString& why)
{
    ShowStandinFailure(QStringLiteral("图形文件写入失败！\n%1").arg(why));
}

}  // namespace

DrawingProgram::DrawingProgram()
    : drawing_(std::make_shared<RunningDrawing>()), document_(std::make_shared<DrawingDocument>(drawing_))
{
}

DrawingProgram::~DrawingProgram() = default;

void DrawingProgram::Register()
{
    for (const QString& progId : ProgIds)
        AutomationRegistry::Register(progId, ClassId, CreateOrFindInstance);
}

void DrawingProgram::Unregister()
{
    for (const QString& progId : ProgIds)
        AutomationRegistry::Unregister(progId);
}

void DrawingProgram::EndRunningInstance()
{
    AutomationRegistry::RevokeRunning(ClassId);
}

void DrawingProgram::SetOutputFolder(const QString& folder)
{
    Output().folder = folder;
}

QString DrawingProgram::OutputFolder()
{
    // With no folder set, files go to a fixed subfolder of the user's documents location.
    if (!Output().folder.isEmpty())
        return Output().folder;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("岚禾图形"));
}

void DrawingProgram::SetOpeningFilesAllowed(bool allowed)
{
    Output().openingAllowed = allowed;
}

AutomationVariant DrawingProgram::GetProperty(const QString& name, const AutomationArgs& args)
{
    // No property takes arguments.
    if (!args.empty())
        return AutomationVariant::Error();
    if (AutomationNameIs(name, "Version"))
        return VersionText;
    if (AutomationNameIs(name, "Visible"))
        return visible_;
    if (AutomationNameIs(name, "WindowState"))
        return windowState_;
    if (AutomationNameIs(name, "ActiveDocument"))
        return document_;
    return AutomationVariant::Error();
}

bool DrawingProgram::SetProperty(const QString& name, const AutomationArgs& args, const AutomationVariant& value)
{
    if (!args.empty())
        return false;
    if (AutomationNameIs(name, "Visible")) {
        visible_ = value.ToBool();
        return true;
    }
    if (AutomationNameIs(name, "WindowState")) {
        bool ok = false;
        const int state = value.ToInt(&ok);
        // Only states 1 to 3 are accepted. Any other value is refused and leaves the old state.
        if (!ok || state < 1 || state > 3)
            return false;
        windowState_ = state;
        return true;
    }
    return false;
}

AutomationVariant DrawingProgram::CallMethod(const QString& name, AutomationArgs& args)
{
    // ZoomExtents is what writes the drawing file. A failed write returns an error.
    if (AutomationNameIs(name, "ZoomExtents") && args.empty())
        return WriteDrawing() ? AutomationVariant() : AutomationVariant::Error();
    return AutomationVariant::Error();
}

bool DrawingProgram::WriteDrawing()
{
    // The file's digest differs from what was last written, so the user changed it. The next file
    // starts after the entities already written, and the path is forgotten so that a new file is
    // made.
    if (!filePath_.isEmpty() && FileDigest(filePath_) != written_) {
        // The file is the user's now: what it holds stays there.
        firstEntity_ = writtenCount_;
        filePath_.clear();
        opened_ = false;
    }
    const bool first = filePath_.isEmpty();
    // Entities deleted since may have taken the file's first ones.
    firstEntity_ = std::min(firstEntity_, drawing_->entities.size());
    writtenCount_ = std::min(writtenCount_, drawing_->entities.size());
    const std::vector<DxfEntity> entities(drawing_->entities.begin() + static_cast<std::ptrdiff_t>(firstEntity_),
                                          drawing_->entities.end());
    const QByteArray bytes = DxfFile(entities);
    QString why;
    if (first) {
        // SaveNewFile picks an unused name from the pattern in the output folder. An empty path
        // means failure, with the reason in why.
        filePath_ = SaveNewFile(OutputFolder(), QStringLiteral("Drawing%1.dxf"),
                                [&bytes](FileReplacement& file, QString*) { return file.Write(bytes); }, &why);
        if (filePath_.isEmpty()) {
            ReportUnwritten(why);
            return false;
        }
    } else if (!ReplaceFile(filePath_, bytes, &why)) {
        ReportUnwritten(QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(filePath_), why));
        return false;
    }
    // The digest and count are recorded only after a successful write. The next call compares
    // against them to detect user edits and to know what the file held.
    written_ = BytesDigest(bytes);
    writtenCount_ = drawing_->entities.size();
    if (first)
        NoteWrittenStandinFile(filePath_);
    // The file is opened on the desktop at most once per file, and only while the program is
    // visible and opening is allowed.
    if (visible_ && !opened_ && Output().openingAllowed) {
        opened_ = true;
        OpenOnDesktop(filePath_, QStringLiteral("图形"));
    }
    return true;
}
