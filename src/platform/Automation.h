#pragma once
// Our own small automation client: object classes registered under ProgIDs,
// reference-counted objects that may be empty, properties (also ones that
// take arguments), methods called with variants, and variant arrays of
// doubles (type code 5) and of texts (a block of cells, row by row). The drivers talk to the drawing and spreadsheet
// programs only through this layer; the stand-ins in drivers/standins sit
// behind it.
//
// Client side:
//     AutomationObject app = AutomationRegistry::Attach("Autocad.Application.16");
//     if (app.IsEmpty()) app = AutomationRegistry::Create("Autocad.Application.16");
//     app.Set("visible", true);
//     QString version = app.Get("Version").ToText();
//     AutomationObject range = cells.Get("Range", {"a1"}).ToObject();
//     range.Set("Value", QString("K0+000"));
//     std::vector<AutomationVariant> args{AutomationVariant(), 5, 1.0, 2.0, 0.0};
//     utility.CallByRef("CreateTypedArray", args);   // args[0] now holds the array
//     app.Release();                                  // or let the handle go
//
// Server side (a stand-in program):
//     class Thing : public AutomationServer {
//         AutomationVariant GetProperty(const QString& name, const AutomationArgs& args) override
//         { if (AutomationNameIs(name, "Version")) return QString("16.2"); return AutomationServer::GetProperty(name, args); }
//     };
//     AutomationRegistry::Register("Thing.Application", "Thing",
//                                  [] { return AutomationObject(std::make_shared<Thing>()); });
//     AutomationRegistry::SetRunning("Thing", object);   // what Attach finds
//
// Names of properties and methods, and ProgIDs, compare without regard to
// case, as automation does. A failed get or call (empty object, unknown
// member, bad arguments) gives an error variant; a failed set returns false.
// Everything runs on the GUI thread; there are no locks.

#include <QString>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

class AutomationServer;
class AutomationVariant;

// A reference to an automation object, or empty. Copies add a reference;
// destroying or releasing a handle drops its reference.
class AutomationObject {
public:
    AutomationObject() = default;
    explicit AutomationObject(std::shared_ptr<AutomationServer> server);

    bool IsEmpty() const { return !server_; }
    // Drops this handle's reference; the handle is empty afterwards.
    void Release() { server_.reset(); }
    // References held on the object, this one included (0 when empty).
    long RefCount() const { return server_.use_count(); }

    AutomationVariant Get(const QString& property) const;
    AutomationVariant Get(const QString& property, const std::vector<AutomationVariant>& args) const;
    bool Set(const QString& property, const AutomationVariant& value) const;
    bool Set(const QString& property, const std::vector<AutomationVariant>& args,
             const AutomationVariant& value) const;
    AutomationVariant Call(const QString& method) const;
    AutomationVariant Call(const QString& method, const std::vector<AutomationVariant>& args) const;
    // Like Call, but the object may write results back into the arguments
    // (by-reference arguments).
    AutomationVariant CallByRef(const QString& method, std::vector<AutomationVariant>& args) const;

    AutomationServer* Server() const { return server_.get(); }
    bool operator==(const AutomationObject& other) const { return server_ == other.server_; }

private:
    std::shared_ptr<AutomationServer> server_;
};

// Variant type codes, numbered as automation numbers them.
namespace VariantTypeCode {
constexpr int Empty = 0;
constexpr int Int = 3;
constexpr int Double = 5;
constexpr int Text = 8;
constexpr int Object = 9;
constexpr int Error = 10;
constexpr int Bool = 11;
constexpr int Array = 0x2000;   // or-ed with the element type: Array | Double
}  // namespace VariantTypeCode

// A value handed to or returned by an automation object.
class AutomationVariant {
public:
    struct ErrorValue {
        bool operator==(const ErrorValue&) const = default;
    };

    AutomationVariant() = default;   // empty
    AutomationVariant(bool value) : value_(value) {}
    AutomationVariant(int value) : value_(value) {}
    AutomationVariant(double value) : value_(value) {}
    AutomationVariant(const QString& value) : value_(value) {}
    AutomationVariant(const char* value) : value_(QString::fromUtf8(value)) {}
    AutomationVariant(const AutomationObject& value) : value_(value) {}
    // A variant array of doubles (type code Array | Double).
    static AutomationVariant DoubleArray(std::vector<double> values);
    // A variant array of texts (type code Array | Text), row by row.
    static AutomationVariant TextArray(std::vector<QString> texts);
    // The result of a failed get or call.
    static AutomationVariant Error();

    int TypeCode() const;
    bool IsEmpty() const { return TypeCode() == VariantTypeCode::Empty; }
    bool IsError() const { return TypeCode() == VariantTypeCode::Error; }
    bool IsObject() const { return TypeCode() == VariantTypeCode::Object; }
    bool IsNumber() const;   // int or double

    // Conversions as automation coerces: numbers and bools to one another,
    // texts read as numbers (ok false when not a number), numbers written in
    // the general number-to-text form. Anything else converts to 0, false, "".
    double ToDouble(bool* ok = nullptr) const;
    int ToInt(bool* ok = nullptr) const;   // doubles rounded to nearest
    bool ToBool() const;
    QString ToText() const;
    // The object held, else an empty object.
    AutomationObject ToObject() const;
    // The doubles of an array variant, else an empty list.
    const std::vector<double>& ToDoubleArray() const;
    // The texts of a text array variant, else an empty list.
    const std::vector<QString>& ToTextArray() const;

    bool operator==(const AutomationVariant& other) const = default;

private:
    struct DoubleList {
        std::vector<double> values;
        bool operator==(const DoubleList&) const = default;
    };
    struct TextList {
        std::vector<QString> texts;
        bool operator==(const TextList&) const = default;
    };
    std::variant<std::monostate, bool, int, double, QString, AutomationObject, DoubleList, ErrorValue, TextList>
        value_;
};

using AutomationArgs = std::vector<AutomationVariant>;

// True when an automation member name matches, without regard to case.
bool AutomationNameIs(const QString& name, const char* expected);

// The object behind an AutomationObject. Unknown members fail by default.
class AutomationServer : public std::enable_shared_from_this<AutomationServer> {
public:
    virtual ~AutomationServer() = default;

    virtual AutomationVariant GetProperty(const QString& name, const AutomationArgs& args);
    virtual bool SetProperty(const QString& name, const AutomationArgs& args, const AutomationVariant& value);
    // args may be written back (by-reference arguments).
    virtual AutomationVariant CallMethod(const QString& name, AutomationArgs& args);

    // A new reference to this object (it must be owned by a shared_ptr).
    AutomationObject Self();
};

// The process-wide registry of object classes by ProgID and the table of
// running objects by class, as the system keeps them for every program.
class AutomationRegistry {
public:
    using Factory = std::function<AutomationObject()>;

    // Several ProgIDs may name one class (classId); registering a ProgID
    // again replaces its entry.
    static void Register(const QString& progId, const QString& classId, Factory create);
    static void Unregister(const QString& progId);
    static bool IsRegistered(const QString& progId);

    // A new object of the class, empty when the ProgID is not registered or
    // the class fails to create one.
    static AutomationObject Create(const QString& progId);
    // The running object of the ProgID's class, empty when the ProgID is not
    // registered or no object of its class is running.
    static AutomationObject Attach(const QString& progId);

    // Announces (or, with an empty object, revokes) the running object of a class.
    static void SetRunning(const QString& classId, const AutomationObject& object);
    static void RevokeRunning(const QString& classId) { SetRunning(classId, AutomationObject()); }
    static AutomationObject Running(const QString& classId);
};
